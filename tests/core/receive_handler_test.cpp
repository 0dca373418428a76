/*
 * Feeds scripted bytes to the tool's receive handler over a simulated COM2 and checks how it
 * frames replies. Each test sets the expected mode, length and pending echo in linkState, then
 * delivers bytes with enough loop time for them to arrive. It then reads the decoded frame, the
 * kept copies of configuration and table blocks, the bytes left in the input buffer, and the cycle
 * counters the fixture hooks into tool.link. Covered are echo skipping, bad marks and their pause,
 * replies that do not fit the mode, arrivals during a cycle, block copies shifted by stray bytes,
 * idle states, and a read-back counted in bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "link/frames.h"
#include "support/script_device.h"
#include "support/sim_fixture.h"

using namespace frames;

namespace {

// The tool's port on COM2 with a device that sends what the test says.
class ScriptedLine : public SimFixture {
 protected:
  // The device is attached and the port opened in the body, after every member is built; the cycle
  // hooks replace the tool's own, so only counts are taken.
  ScriptedLine() {
    port.attach(2, device);
    port.setPortNumber(2);
    EXPECT_TRUE(port.open());
    tool.link.liveCycle = [this] { ++liveCycles; };
    tool.link.calibrationCycle = [this] { ++calibrationCycles; };
  }
  // Declared ahead of goodFrames, but no frame can arrive before the body opens the port, so the
  // counter is set before the first increment.
  Connection counted = tool.link.goodFrame.connect([this] { ++goodFrames; });
  int goodFrames = 0;
  // Sets only what the handler reads to frame the next reply: the mode, the expected length and
  // whether a 3-byte echo comes first.
  void expectReply(std::uint8_t mode, int length, bool echo) {
    tool.linkState.CommMode = mode;
    tool.linkState.ExpectedLength = static_cast<std::int16_t>(length);
    tool.linkState.EchoPending = echo ? 1 : 0;
  }
  void deliver(const Bytes& bytes) {
    device.send(bytes);
    // The loop runs 1.1 ms per byte plus 5 ms, more than the 1.0417 ms per byte the pause test
    // measures, so every byte is in by the end.
    loop.runForMs(bytes.size() * 1.1 + 5);
  }

  ScriptDevice device;
  int liveCycles = 0;
  int calibrationCycles = 0;
};

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

TEST_F(ScriptedLine, FirstReplyWaitsForEchoCodeAndBody) {
  expectReply(kModeLive, 48, true);
  // 3 echo bytes and a 48-byte live reply make 51 bytes.
  const Bytes reply = concat({{0xAA, 0x37, 0x02}, liveReply(0x21)});
  deliver(Bytes(reply.begin(), reply.begin() + 50));
  EXPECT_EQ(port.inBufferCount(), 50);  // 50 < 48 + 3: nothing read yet
  EXPECT_EQ(goodFrames, 0);
  // The 51st byte completes the reply, and all of it is read at once.
  deliver({reply[50]});
  EXPECT_EQ(port.inBufferCount(), 0);
  EXPECT_EQ(goodFrames, 1);
  EXPECT_EQ(tool.frame.byte(1), 0x21);
  EXPECT_EQ(tool.frame.byte(47), 0x21);
  EXPECT_EQ(liveCycles, 1);
  EXPECT_TRUE(loop.pendingEvents() > 0);  // the watchdog was armed
  // The echo came once: the next frame of the stream is taken whole.
  deliver(liveReply(0x22));
  EXPECT_EQ(goodFrames, 2);
  EXPECT_EQ(tool.frame.byte(1), 0x22);
  EXPECT_TRUE(tool.forms.form1.Timer21.enabled());
}

TEST_F(ScriptedLine, LaterFramesWithoutEchoAreReadAtFortyEightBytes) {
  expectReply(kModeLive, 48, false);
  tool.linkState.PortStatusText = " found (COM2)";
  // No echo is pending, so each 48-byte reply is taken as soon as it is in.
  deliver(liveReply(0x01));
  deliver(liveReply(0x02));
  EXPECT_EQ(liveCycles, 2);
  EXPECT_EQ(tool.frame.byte(1), 0x02);
  // A taken live frame shows the status text in Text1[0] in green.
  EXPECT_EQ(tool.forms.form1.Text1[0].text(), " found (COM2)");
  EXPECT_EQ(tool.forms.form1.Text1[0].foreColor(), form::Color::palette(form::palette::kGreen));
}

TEST_F(ScriptedLine, EchoBytesAreSkippedWithoutAnyCheck) {
  expectReply(kModeLive, 48, true);
  // The three leading bytes are not the echo's values, yet they are skipped as the echo.
  deliver(concat({{0x01, 0x02, 0x03}, liveReply()}));
  EXPECT_EQ(liveCycles, 1);
}

TEST_F(ScriptedLine, CalibrationFrameFillsTwentyFiveBytesAndKeepsTheRest) {
  expectReply(kModeLive, 48, false);
  deliver(liveReply(0x07));
  expectReply(kModeCalibration, 26, false);
  Bytes calib = liveReply(0x09);
  calib.resize(26);
  deliver(calib);
  EXPECT_EQ(calibrationCycles, 1);
  // Byte 23 comes from the calibration reply, while byte 26 keeps the live frame's 0x07, beyond
  // what the calibration reply fills.
  EXPECT_EQ(tool.frame.byte(23), 0x09);
  EXPECT_EQ(tool.frame.byte(26), 0x07);
}

TEST_F(ScriptedLine, BadMarkPausesThenDiscardsAndRunsNoCycle) {
  struct Case {
    std::uint8_t mode;
    int length;
    double pauseMs;
  };
  // The pause after a bad mark is 100 ms for a live reply and 50 ms for a calibration reply.
  for (const Case& c : {Case{kModeLive, 48, 100}, Case{kModeCalibration, 26, 50}}) {
    expectReply(c.mode, c.length, false);
    Bytes bad = liveReply(0x33, false);
    bad.resize(c.length);
    device.send(bad);
    device.send({0x99, 0x98});  // arrives during the pause and is thrown away
    const double sent = loop.nowMs();
    double pauseEnd = 0;
    // Timer3's handler is wrapped to record when the pause ends, then runs the handler it
    // replaces.
    tool.forms.form1.Timer3.onTick = [&, prev = tool.forms.form1.Timer3.onTick] {
      pauseEnd = loop.nowMs();
      prev();
    };
    loop.runForMs(300);
    EXPECT_EQ(liveCycles + calibrationCycles, 0);
    EXPECT_EQ(port.inBufferCount(), 0);
    // The pause ends at the reply's line time plus the pause: 48 * 1.0417 + 100 = 150.0 ms for
    // live, and 26 * 1.0417 + 50 = 77.08 ms for calibration.
    EXPECT_NEAR(pauseEnd - sent, c.length * 1.0417 + c.pauseMs, 0.01);
    // Timer3 is left at 250 ms after the pause.
    EXPECT_EQ(tool.forms.form1.Timer3.interval(), 250);
    EXPECT_EQ(tool.frame.byte(24), 0x54);  // the fields hold the dropped frame
  }
}

TEST_F(ScriptedLine, ReplyCodeThatDoesNotFitTheModeIsDroppedOneBytePerEvent) {
  expectReply(kModeLive, 48, false);
  Bytes config(82, 0x10);
  config[0] = kConfigReply;
  // 82 bytes with a configuration code while a live reply is expected: arrivals 48 to 82 drop one
  // byte each, 35 in all, leaving 82 - 35 = 47.
  deliver(config);
  // Each arrival from the 48th on drops one byte from the head.
  EXPECT_EQ(port.inBufferCount(), 47);
  EXPECT_EQ(goodFrames, 0);
  EXPECT_EQ(liveCycles, 0);
}

TEST_F(ScriptedLine, BufferRunningDryInsideAReplyKeepsWhatWasStored) {
  expectReply(kModeLive, 48, false);
  // The live cycle's own wait empties the buffer of the frame after it.
  bool discardDuringWait = true;
  tool.link.liveCycle = [&] {
    ++liveCycles;
    if (discardDuringWait) {
      discardDuringWait = false;
      loop.waitWhile([&] { return port.inBufferCount() < 48; });
    }
  };
  deliver(liveReply(0x05));
  deliver(liveReply(0x06));
  EXPECT_EQ(liveCycles, 2);
}

TEST_F(ScriptedLine, ArrivalDuringTheHandlerIsServedAfterItReturns) {
  expectReply(kModeLive, 48, false);
  int depth = 0, deepest = 0;
  tool.link.liveCycle = [&] {
    ++liveCycles;
    // depth counts nested cycles, and deepest staying at 1 shows that the second frame was not
    // handled inside the first cycle's wait.
    deepest = std::max(deepest, ++depth);
    if (liveCycles == 1) loop.waitWhile([&] { return port.inBufferCount() < 48; });
    --depth;
  };
  // Both frames go in one send, so the second arrives while the first cycle waits.
  device.send(concat({liveReply(1), liveReply(2)}));
  loop.runForMs(200);
  EXPECT_EQ(liveCycles, 2);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(tool.frame.byte(1), 2);
}

TEST_F(ScriptedLine, ThirdConfigurationCopyIsReadAndThrownAway) {
  Bytes reply(82);
  reply[0] = kConfigReply;
  for (int copy = 1; copy <= 3; ++copy) {
    expectReply(kModeConfig, 82, false);
    // Byte i of each copy is copy * 10 + i, so CopyA[0] = 11 is copy 1's byte 1 and CopyB[80] =
    // 101 is copy 2's byte 81; the reply code at byte 0 is not stored.
    for (int i = 1; i < 82; ++i) reply[i] = static_cast<std::uint8_t>(copy * 10 + i);
    deliver(reply);
  }
  // After two copies the state stays at 2, and the third is read off the port without being kept.
  EXPECT_EQ(tool.linkState.ConfigReadState, 2);
  EXPECT_EQ(tool.linkState.ConfigCopyA[0], 11);
  EXPECT_EQ(tool.linkState.ConfigCopyB[80], 20 + 81);
  EXPECT_EQ(port.inBufferCount(), 0);
}

TEST_F(ScriptedLine, DataTableWordsAreHighTimesTwoFiftySixPlusLow) {
  expectReply(kModeTable, 85, true);
  // Echo, table reply code, then 42 pairs of low byte i and high byte 1, with 0xFF as the last
  // high byte: 85 bytes after the echo.
  Bytes reply{0xAA, 0x58, 0x02, kTableReply};
  for (int i = 0; i < 42; ++i) {
    reply.push_back(static_cast<std::uint8_t>(i));
    reply.push_back(static_cast<std::uint8_t>(i == 41 ? 0xFF : 1));
  }
  deliver(reply);
  EXPECT_EQ(tool.linkState.TableReadState, 1);
  // Word 0 is 1 * 256 + 0 = 256, and word 41 is 255 * 256 + 41 = 65321.
  EXPECT_EQ(tool.linkState.TableCopyA[0], 256);
  EXPECT_EQ(tool.linkState.TableCopyA[41], 0xFF * 256 + 41);
}

// Bytes ahead of a block's echo, or between the echo and the reply code,
// would shift every entry of the copy: the copy is dropped, so the transfer
// asks again instead of taking two equally shifted copies as agreeing.
TEST_F(ScriptedLine, ABlockCopyIsTakenOnlyRightBehindItsOwnEcho) {
  Bytes table{kTableReply};
  for (int i = 0; i < 84; ++i) table.push_back(static_cast<std::uint8_t>(i));
  struct Case {
    const char* what;
    Bytes ahead, echo, between;
  };
  const Case cases[] = {
      {"stray bytes first", {0x55, 0xE1, 0x00}, {0xAA, 0x58, 0x02}, {}},
      {"another request's echo", {}, {0xAA, 0x42, 0x02}, {}},
      {"a byte before the code", {}, {0xAA, 0x58, 0x02}, {0x00}},
  };
  for (const Case& c : cases) {
    // Input is discarded each round, so no case's bytes reach the next.
    port.discardInput();
    expectReply(kModeTable, 85, true);
    deliver(concat({c.ahead, c.echo, c.between, table}));
    EXPECT_EQ(tool.linkState.TableReadState, 0) << c.what;
  }
  port.discardInput();
  expectReply(kModeTable, 85, true);
  // The same table right behind its own echo is taken: word 1 is bytes 2 and 3, so 3 * 256 + 2.
  deliver(concat({{0xAA, 0x58, 0x02}, table}));
  EXPECT_EQ(tool.linkState.TableReadState, 1);
  EXPECT_EQ(tool.linkState.TableCopyA[1], 3 * 256 + 2);
}

TEST_F(ScriptedLine, PortIsLeftAloneWhilePausedDetectingOrIgnoring) {
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  for (const Case& c : {Case{"paused", [&] { tool.linkState.ReceivePaused = 1; }},
                        Case{"detecting", [&] { tool.linkState.DetectionActive = 1; }},
                        Case{"stopped", [&] { tool.linkState.CommMode = kModeStopped; }},
                        Case{"start-up", [&] { tool.linkState.CommMode = kModeStartup; }}}) {
    port.discardInput();
    expectReply(kModeLive, 48, false);
    // Both flags are cleared each round, so only the case's own setting is in force.
    tool.linkState.ReceivePaused = 0;
    tool.linkState.DetectionActive = 0;
    c.set();
    deliver(liveReply());
    // All 48 bytes stay in the buffer: the handler read nothing.
    EXPECT_EQ(port.inBufferCount(), 48) << c.what;
    EXPECT_EQ(liveCycles, 0) << c.what;
  }
}

TEST_F(ScriptedLine, NoProgramNoticeIsShownOnceAndSelectsTheToolsGroup) {
  // Entry 61 is given a known text so that the shown notice can be matched.
  tool.lang.MessageTable[61] = "no program";
  auto& f = tool.forms.form1;
  for (int request = 1; request <= 2; ++request) {
    expectReply(kModeLive, 48, true);
    Bytes reply = concat({{0xAA, 0x37, 0x02, kNoProgramReply}, Bytes(47, 0)});
    // The no-program reply comes twice, and the notice must appear only the first time.
    deliver(reply);
  }
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "no program");
  // Besides the single notice, the handler sets task code 23 and menu group 5 and sets the
  // buttons' states and colours checked below.
  EXPECT_EQ(tool.shared.TaskCode, 23.0f);
  EXPECT_EQ(tool.app.MenuGroup, 5);
  EXPECT_EQ(tool.linkState.NoProgramNoticeShown, 1);
  EXPECT_FALSE(f.Command1.enabled());
  EXPECT_FALSE(f.Command2.enabled());
  EXPECT_FALSE(f.Command3.enabled());
  EXPECT_FALSE(f.Command12.enabled());
  EXPECT_TRUE(f.Command4.enabled());
  EXPECT_EQ(f.Command4.backColor(), form::Color::rgb(0xC0, 0xFF, 0xC0));
  EXPECT_EQ(f.Command12.backColor(), form::Color::rgb(0x33, 0x33, 0x99));
  EXPECT_EQ(f.Command1.backColor(), form::Color::buttonFace());
  EXPECT_TRUE(f.Command18.visible());
  EXPECT_TRUE(f.Command20.visible());
  EXPECT_FALSE(f.Command16.visible());
}

// The read-back is counted in bytes, so however the port groups them the
// comparison runs once, after the 24003rd byte, with every byte on file.
class ReadBackBursts : public ScriptedLine, public ::testing::WithParamInterface<int> {};

TEST_P(ReadBackBursts, EndsAfterTheLastByteWhateverTheBursts) {
  // Each instance reads the port in bursts of the parameter's size, from 1 to 4096 bytes.
  port.setBurstSize(GetParam());
  int comparisons = 0;
  tool.link.readBackComplete = [&] { ++comparisons; };
  const auto dump = files.scratchDir / "dump.txt";
  // Start-up mode, in which the idle test shows live replies are ignored, so only the read-back
  // takes the bytes.
  tool.linkState.CommMode = kModeStartup;
  tool.link.startReadBack(std::make_unique<FieldWriter>(dump));
  Bytes program(ecu_link::Link::kReadBackBytes);
  // Values cycle through 0 to 250, so the dump's first lines are 0, 1 and 2.
  for (std::size_t i = 0; i < program.size(); ++i) program[i] = static_cast<std::uint8_t>(i % 251);

  // 963 + 960 = 1923 bytes are sent first: the read-back is under way at progress 4, and no
  // comparison has run.
  device.send(Bytes(program.begin(), program.begin() + 963 + 960));
  loop.runForMs(2100);
  EXPECT_EQ(tool.forms.form2.ProgressBar1.value(), 4);
  EXPECT_EQ(comparisons, 0);
  device.send(Bytes(program.begin() + 963 + 960, program.end()));
  // Ten stray bytes follow the 24003; they must not enter the read-back or cause a second
  // comparison.
  device.send(Bytes(10, 0xAB));  // anything after the read-back is not part of it
  loop.runForMs(25'000);

  EXPECT_EQ(comparisons, 1);
  EXPECT_EQ(tool.link.readBackBytes().size(),
            static_cast<std::size_t>(ecu_link::Link::kReadBackBytes));
  // The bar stands at 50 once the read-back ends.
  EXPECT_EQ(tool.forms.form2.ProgressBar1.value(), 50);
  std::ifstream in(dump, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The dump holds one line per byte, each ending in \r\n.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), ecu_link::Link::kReadBackBytes);
  EXPECT_EQ(text.substr(0, 9), "0\r\n1\r\n2\r\n");
}

INSTANTIATE_TEST_SUITE_P(Bursts, ReadBackBursts, ::testing::Values(1, 16, 64, 4096));
