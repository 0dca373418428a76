#pragma once

#include <array>
#include <cstdint>
#include <string>

// Receive and transfer state of the ECU link.
struct LinkState {
  // Which reply the receive handler serves: 3 live data, 4 configuration
  // block, 5 calibration live data, 51 data table; 1 and 0 ignore the port.
  std::uint8_t CommMode = 1;
  std::int16_t ExpectedLength = 0;
  std::uint8_t EchoPending = 0;
  std::uint8_t ReceivePaused = 0;
  std::uint8_t DetectionActive = 0;
  std::uint8_t DumpActive = 0;
  // Bytes of a program read-back received so far, echo included.
  int DumpReceived = 0;
  std::uint8_t ReplySeen = 0;
  std::array<std::uint8_t, 3> EchoBytes{};
  std::uint8_t ReplyCode = 0;
  std::uint8_t NoProgramNoticeShown = 0;
  // The ECU on the port answered with its no-program code: it has no program
  // and can only be reflashed.
  std::uint8_t EcuWithoutProgram = 0;
  // 1 once the update's opening (A3 A3 A3) went out: the ECU's program area
  // is erased; whoever runs the update puts it back to 0 at its end.
  std::uint8_t ProgramErased = 0;
  std::string PortStatusText;
  std::uint8_t ConfigReadState = 0;
  std::uint8_t TableReadState = 0;
  std::array<double, 81> ConfigCopyA{}, ConfigCopyB{};
  std::array<double, 42> TableCopyA{}, TableCopyB{};
  std::uint8_t PauseFlag = 0;
  std::uint8_t TransferFailed = 0;
  std::uint8_t ReplyTimedOut = 0;
  std::int16_t ProgressMark = 0;
  // Set before a paced wait, cleared by the next tick of Timer22.
  std::uint8_t PaceFlag = 0;
};
