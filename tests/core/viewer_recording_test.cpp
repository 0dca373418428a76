/*
 * Checks the recording viewer's core. parseRecording and readRecording turn a recording's text
 * into per-line times and per-channel values, together with the first problem found. The view
 * functions then work on those arrays: valueAt reads a channel at a cursor time, petrolSpans finds
 * the runs to shade, and zoomed, panned, timeAt and columnOf map between a time window and pixel
 * columns. plotSegments reduces a channel to line segments for a plot width, and axisTicks picks
 * round tick times. Each test builds its input in memory, or writes one temporary file through
 * Recording, so no state is shared between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "live/recording.h"
#include "live/recording_file.h"
#include "live/recording_view.h"

namespace {

using ProblemKind = live::RecordingProblem::Kind;

// The fuel words passed to the parser as petrol: a line whose fuel item is one of them gets 1 in
// the fuel channel, and any other word gets 0.
const std::vector<std::string> kPetrol{"PETROL", "BENZIN"};

const std::string kHeader =
    "\"Time\",\"RPM\",\"Tonb.\",\"Tong.\",\"MAP\",\"P1\",\"DeltaP\",\"Lambda\","
    "\"Watertemp.\",\"Gastemp\",\"Vbatt.\",\"Comm.\"\r\n";

// A data line as the data page writes it: clock, RPM, nine values, fuel, %.
std::string line(double t, const std::string& rpm = "800", const std::string& fuel = "GAS") {
  // Thirteen items: the time through formatFileNumber, the RPM, nine fixed readings, the quoted
  // fuel word and a trailing 4. Any case with fewer or more items is an ItemCount problem.
  return formatFileNumber(t) + "," + rpm + ",2.5,3.1,350,1200,850,0.45,82,35,13.8,\"" + fuel +
         "\",4\r\n";
}

}  // namespace

TEST(RecordingFile, GoodAndBadFilesShowEveryLineThatReadsAndNameTheFirstBadOne) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t lines;
    ProblemKind kind;
    int badLine;
  };
  const Case cases[] = {
      {"a recording", kHeader + line(0.2) + line(0.4) + line(0.6), 3, ProblemKind::None, 0},
      {"header only", kHeader, 0, ProblemKind::NoLines, 0},
      {"one line", kHeader + line(0.2), 1, ProblemKind::None, 0},
      {"empty file", "", 0, ProblemKind::NoLines, 0},
      {"a cut last line", kHeader + line(0.2) + line(0.4) + "0.6,812,2.", 2, ProblemKind::ItemCount,
       4},
      {"twelve items on a line",
       kHeader + "0.2,800,2.5,3.1,350,1200,850,0.45,82,35,13.8,4\r\n" + line(0.4), 1,
       ProblemKind::ItemCount, 2},
      {"a comma decimal separator",
       kHeader + "0,2;800;2,5;3,1;350;1200;850;0,45;82;35;13,8;\"GAS\";4\r\n" + line(0.4), 1,
       ProblemKind::ItemCount, 2},
      {"text where a number belongs",
       kHeader + line(0.2) + "0.4,800,2.5,3.1,abc,1200,850,0.45,82,35,13.8,\"GAS\",4\r\n" +
           line(0.6) + "0.8,800,2.5,3.1,350,1200,850,0.45,82,35,13.8,\"GAS\",\"x\"\r\n",
       2, ProblemKind::NotANumber, 3},
      {"a wrong header", "\"Zeit\",\"Drehzahl\"\r\n" + line(0.2) + line(0.4), 2,
       ProblemKind::Header, 1},
      {"a clock going back", kHeader + line(0.2) + line(0.6) + line(0.4) + line(0.8), 3,
       ProblemKind::TimeOrder, 4},
      {"lines without a header", line(0.2) + line(0.4), 2, ProblemKind::None, 0},
      {"an empty line between", kHeader + line(0.2) + "\r\n" + line(0.4), 2, ProblemKind::ItemCount,
       3},
  };
  for (const Case& c : cases) {
    const live::RecordingData data = live::parseRecording(c.text, kPetrol);
    EXPECT_EQ(data.size(), c.lines) << c.what;
    EXPECT_EQ(data.problem.kind, c.kind) << c.what;
    EXPECT_EQ(data.problem.line, c.badLine) << c.what;
    // Every channel must hold exactly as many values as there are times, even after bad lines were
    // dropped, because the view functions index all channels with the same line number.
    for (const auto& channel : data.values) EXPECT_EQ(channel.size(), data.size()) << c.what;
  }
}

// The same three readings go through two paths and must parse alike. One path is a file written by
// Recording. The other is text built from recordingHeader and recordingLine with bare quoting and
// LF line ends.
TEST(RecordingFile, ReadsWhatTheDataPageAndTheCommandLineWrite) {
  live::LiveReading r;
  r.Valid = true;
  r.EngineOff = true;
  r.RecordedRpm = std::nullopt;
  r.PetrolMs[0] = 2.5;
  r.GasMs = 3.25;
  r.MapMbar = 351.0;
  r.GasPressureMbar = 1204.0;
  r.DeltaPMbar = 853.0;
  r.LambdaVolts = 0.45;
  r.WaterTempC = 82.0;
  r.GasTempC = 35.0;
  r.BatteryVolts = 13.8;
  r.CorrectionMean = -4.5;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "viewer_recording_test.dta";
  live::Recording recording;
  ASSERT_TRUE(recording.start(file));
  std::string csv = formatLine(live::recordingHeader(), TextQuoting::Bare) + "\n";
  for (int i = 1; i <= 3; ++i) {
    // The clock is a float, so 0.2f comes back only to about 1e-6 of 0.2; the time check allows
    // for that.
    const float clock = 0.2f * i;
    r.FuelWord = i == 2 ? " BENZIN " : "GAS";
    if (i == 3) r.RecordedRpm = 2000.0;
    ASSERT_TRUE(recording.write(clock, r));
    csv += formatLine(live::recordingLine(clock, r), TextQuoting::Bare) + "\n";
  }
  ASSERT_TRUE(recording.close());

  for (const live::RecordingData& data :
       {live::readRecording(file, kPetrol), live::parseRecording(csv, kPetrol)}) {
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data.problem.kind, ProblemKind::None);
    EXPECT_NEAR(data.time[0], 0.2, 1e-6);
    EXPECT_EQ(data.values[live::kRpmChannel], (std::vector<double>{0, 0, 2000}));
    EXPECT_EQ(data.values[live::kFuelChannel], (std::vector<double>{0, 1, 0}));
    // Channel 3 is MAP, following the header order after Time: RPM, Tonb., Tong., MAP.
    EXPECT_EQ(data.values[3][1], 351.0);
    EXPECT_EQ(data.values[live::kCorrectionChannel][2], -4.5);
  }
  std::filesystem::remove(file);
  // Once the file is removed, reading it reports Unreadable rather than an empty recording.
  EXPECT_EQ(live::readRecording(file, kPetrol).problem.kind, ProblemKind::Unreadable);
}

TEST(RecordingView, TheCursorReadsTheRecordedValueAndInterpolatesBetweenLines) {
  const std::vector<double> time{0.2, 0.4, 0.6, 1.0};
  const std::vector<double> map{300, 500, 400, 800};
  struct Case {
    double t;
    std::optional<double> value;
  };
  for (const Case& c :
       {Case{0.2, 300.0}, Case{0.4, 500.0}, Case{1.0, 800.0}, Case{0.3, 400.0}, Case{0.45, 475.0},
        Case{0.7, 500.0}, Case{0.1, std::nullopt}, Case{1.01, std::nullopt}}) {
    const std::optional<double> v = live::valueAt(time, map, c.t);
    ASSERT_EQ(v.has_value(), c.value.has_value()) << c.t;
    if (v) {
      EXPECT_NEAR(*v, *c.value, 1e-9) << c.t;
    }
  }
}

TEST(RecordingView, PetrolShadingSpansExactlyThePetrolLines) {
  std::string text = kHeader;
  const char* fuel[] = {"GAS",    "GAS", "PETROL", "PETROL", "PETROL", "GAS",
                        "BENZIN", "GAS", "GAS",    "PETROL", "PETROL"};
  // Line i gets time 0.2 * (i + 1), so the petrol words at indices 2–4, 6 and 9–10 fall at
  // 0.6–1.0, 1.4 and 2.0–2.2.
  for (int i = 0; i < 11; ++i) text += line(0.2 * (i + 1), "800", fuel[i]);
  const live::RecordingData data = live::parseRecording(text, kPetrol);
  const std::vector<live::TimeWindow> spans = live::petrolSpans(data);
  ASSERT_EQ(spans.size(), 3u);
  // A span runs from its first petrol line's time to its last, not on to the next gas line. A lone
  // petrol line, such as BENZIN at 1.4, gives a span of zero width.
  const double expected[3][2] = {{0.6, 1.0}, {1.4, 1.4}, {2.0, 2.2}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(spans[k].start, expected[k][0], 1e-9) << k;
    EXPECT_NEAR(spans[k].end, expected[k][1], 1e-9) << k;
  }
  // A recording with no petrol line yields no spans.
  EXPECT_TRUE(live::petrolSpans(live::parseRecording(kHeader + line(0.2), kPetrol)).empty());
}

// Zooming by 0.5 about time 25 in [0, 100] gives a width of 50, and 25 stays a quarter of the way
// in: start 25 − 0.25 × 50 = 12.5, end 62.5. Zooming out by 4 would give a width of 200, so it is
// clamped to the whole recording. Zooming by 1e-6 is stopped at kShortestWindow. Panning keeps the
// width of 50 but stops at either end of the recording. With 101 columns there are 100 steps, so
// column 50 is the middle: 12.5 + 50 × 0.5 = 37.5, and columnOf maps that time back to 50.
TEST(RecordingView, ZoomKeepsTheTimeUnderThePointerAndPanStaysInsideTheRecording) {
  const live::TimeWindow whole{0, 100};
  const live::TimeWindow in = live::zoomed(whole, 25, 0.5, whole);
  EXPECT_DOUBLE_EQ(in.start, 12.5);
  EXPECT_DOUBLE_EQ(in.end, 62.5);
  EXPECT_EQ(live::zoomed(in, 25, 4, whole), whole);
  EXPECT_DOUBLE_EQ(live::zoomed(whole, 50, 1e-6, whole).span(), live::kShortestWindow);
  EXPECT_EQ(live::panned(in, 100, whole), (live::TimeWindow{50, 100}));
  EXPECT_EQ(live::panned(in, -100, whole), (live::TimeWindow{0, 50}));
  EXPECT_DOUBLE_EQ(live::timeAt(in, 101, 50), 37.5);
  EXPECT_DOUBLE_EQ(live::columnOf(in, 101, 37.5), 50);
}

// The recording has 18000 lines alternating 1000 and 3000. Drawn 800 columns wide, it must stay
// within two segments per column, however long the recording is.
TEST(RecordingView, APlotCostsItsWidthNotTheRecordingsLength) {
  std::vector<double> time, values;
  for (int i = 1; i <= 18000; ++i) {
    time.push_back(0.2 * i);
    values.push_back(i % 2 ? 1000 : 3000);
  }
  // valueRange gives the lowest and highest values, which set the plot's vertical scale.
  const live::ValueRange range = live::valueRange(values);
  EXPECT_EQ(range.low, 1000);
  EXPECT_EQ(range.high, 3000);
  const live::TimeWindow whole{time.front(), time.back()};
  const auto all = live::plotSegments(time, values, whole, range, 800, 101);
  EXPECT_LE(all.size(), 2u * 800);
  // Every column spans the channel's full swing.
  EXPECT_EQ(all[0], (live::Segment{0, 0, 0, 100}));

  // Zoomed in to three lines: a segment between each two, running to the edges.
  const auto few = live::plotSegments(time, values, {0.4, 0.8}, range, 101, 101);
  // The window [0.4, 0.8] at width 101 holds the lines at 0.4, 0.6 and 0.8, which fall on columns
  // 0, 50 and 100. The two middle segments join them: 3000 maps to 0 and 1000 to 100 on the
  // 101-pixel height. The first and last segments lead to the lines outside the window.
  ASSERT_EQ(few.size(), 4u);
  EXPECT_EQ(few[1], (live::Segment{0, 0, 50, 100}));
  EXPECT_EQ(few[2], (live::Segment{50, 100, 100, 0}));
}

// Ticks fall on multiples of a round step inside the window; for example, [12.34, 12.9] gets a
// step of 0.2, giving 12.4, 12.6 and 12.8. An empty window gives no ticks.
TEST(RecordingView, AxisTicksFallOnRoundTimes) {
  struct Case {
    live::TimeWindow window;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {{0, 2.2}, {0, 1, 2}},
      {{0.2, 2.2}, {0.5, 1, 1.5, 2}},
      {{49.95, 150.3}, {50, 100, 150}},
      {{0, 281.2}, {0, 100, 200}},
      {{12.34, 12.9}, {12.4, 12.6, 12.8}},
      {{0, 400}, {0, 100, 200, 300, 400}},
  };
  for (const Case& c : cases) {
    const std::vector<double> ticks = live::axisTicks(c.window, 5);
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.window.start << " " << c.window.end;
    for (std::size_t i = 0; i < ticks.size(); ++i)
      EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9) << c.window.start << " " << c.window.end;
  }
  EXPECT_TRUE(live::axisTicks({5, 5}, 5).empty());
}
