#pragma once

// How a block transfer or a program read-back ended. The routines also set
// LinkState::TransferFailed, which other routines read.
// clang-format off
enum class [[nodiscard]] TransferOutcome {
  Done,
  NoReply,          // the ECU did not answer a request in time
  CopiesDiffer,     // two copies of a block read did not agree
  ReadBackDiffers,  // what the ECU holds is not what was written
  NotKept,          // no restore point could be kept: nothing was sent
  NotSent,          // a command did not go out (port closed, device gone)
};
// clang-format on
