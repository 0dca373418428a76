#pragma once

#include <optional>
#include <vector>

#include "live/recording_file.h"

namespace live {

// A stretch of a recording's time, in seconds.
struct TimeWindow {
  double start = 0, end = 0;
  double span() const { return end - start; }
  friend bool operator==(const TimeWindow&, const TimeWindow&) = default;
};

// The narrowest window a zoom reaches.
inline constexpr double kShortestWindow = 1.0;

// The whole recording (a single line gets a window of kShortestWindow).
TimeWindow wholeWindow(const RecordingData& data);
// Zoomed by `factor` (below 1 zooms in) around time `anchor`, which keeps its
// place; kept inside `whole` and no narrower than kShortestWindow.
TimeWindow zoomed(TimeWindow window, double anchor, double factor, TimeWindow whole);
// Moved by `seconds`, kept inside `whole`.
TimeWindow panned(TimeWindow window, double seconds, TimeWindow whole);

// Time at pixel column x of a plot `width` pixels wide, and back.
double timeAt(TimeWindow window, int width, int x);
double columnOf(TimeWindow window, int width, double t);

// Round times to mark on a window's axis: multiples of 1, 2 or 5 times a
// power of ten, at most `most` of them, as many as that allows.
std::vector<double> axisTicks(TimeWindow window, int most);

// The value of a channel at time t, straight between the two lines around
// it; nothing outside the recording.
std::optional<double> valueAt(const std::vector<double>& time, const std::vector<double>& values,
                              double t);

// The value of the last line at or before time t (a state such as the fuel
// holds until the next line); nothing outside the recording.
std::optional<double> heldValueAt(const std::vector<double>& time,
                                  const std::vector<double>& values, double t);

// Stretches of time on petrol: from the first petrol line of a run to the
// line that ends it (the last run ends at the last line).
std::vector<TimeWindow> petrolSpans(const RecordingData& data);

// The smallest and largest value of a channel, widened to whole steps of a
// round number so the scale reads easily; a flat channel gets a band around it.
struct ValueRange {
  double low = 0, high = 1;
};
ValueRange valueRange(const std::vector<double>& values);

// The lines that draw a channel in a plot of width x height pixels: one
// segment between every two lines when they are few, else one vertical
// stroke per pixel column from its lowest to its highest value and a joint
// to the next column, so a repaint costs the plot's width, not the
// recording's length.
struct Segment {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  friend bool operator==(const Segment&, const Segment&) = default;
};
std::vector<Segment> plotSegments(const std::vector<double>& time,
                                  const std::vector<double>& values, TimeWindow window,
                                  ValueRange range, int width, int height);

}  // namespace live
