/*
 * Maps a recording's time onto a plot: windows that zoom and pan inside the whole recording,
 * conversion between time and pixel column, round axis ticks, values sampled at a time, petrol
 * stretches, a rounded value scale, and the segments that draw one channel. zoomed and panned both
 * finish in inside, so a window never leaves the whole recording or grows wider than it.
 * plotSegments places points with columnOf and a ValueRange, and the lookups use binary search, so
 * the times must be ascending, as the parser keeps them.
 */
#include "live/recording_view.h"

#include <algorithm>
#include <cmath>

namespace live {

TimeWindow wholeWindow(const RecordingData& data) {
  // With no lines the window is [0, kShortestWindow].
  if (data.time.empty()) return {0, kShortestWindow};
  const double start = data.time.front();
  // A single line at 5 s gives [5, 6], so the span is never zero.
  return {start, std::max(data.time.back(), start + kShortestWindow)};
}

namespace {

TimeWindow inside(TimeWindow window, TimeWindow whole) {
  // Example: whole [0, 10], window [8, 12]: span 4, start clamped from 8 to 6, giving [6, 10].
  const double span = std::min(window.span(), whole.span());
  const double start = std::clamp(window.start, whole.start, whole.end - span);
  return {start, start + span};
}

}  // namespace

TimeWindow zoomed(TimeWindow window, double anchor, double factor, TimeWindow whole) {
  // The lower limit is the whole span when that is shorter than kShortestWindow, so the clamp
  // never has its bounds reversed.
  const double span =
      std::clamp(window.span() * factor, std::min(kShortestWindow, whole.span()), whole.span());
  // The anchor keeps its share of the window. Example: window [0, 10], anchor 8, factor 0.5: span
  // 5, start 8 - 8 * 5 / 10 = 4, giving [4, 9], with 8 still at 80 percent.
  const double start = anchor - (anchor - window.start) * span / window.span();
  return inside({start, start + span}, whole);
}

TimeWindow panned(TimeWindow window, double seconds, TimeWindow whole) {
  return inside({window.start + seconds, window.end + seconds}, whole);
}

double timeAt(TimeWindow window, int width, int x) {
  // Column 0 is the start and column width - 1 the end; the max keeps a width of 1 from dividing
  // by zero.
  return window.start + window.span() * x / std::max(1, width - 1);
}

double columnOf(TimeWindow window, int width, double t) {
  return (t - window.start) / window.span() * std::max(1, width - 1);
}

std::vector<double> axisTicks(TimeWindow window, int most) {
  std::vector<double> ticks;
  // The negated test also rejects a NaN span.
  if (!(window.span() > 0) || most < 2) return ticks;
  // Example: span 7, most 5: raw 1.75, power 1, step 2, the first of 1, 2, 5 times power not below
  // raw.
  const double raw = window.span() / (most - 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * power;
  for (const double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) {
      step = m * power;
      break;
    }
  // Counted from whole steps, so no sum of steps drifts off the round value.
  for (double n = std::ceil(window.start / step - 1e-9); n * step <= window.end + step * 1e-9; ++n)
    ticks.push_back(n * step);
  return ticks;
}

namespace {

// The index of the last line at or before t, if t lies inside the recording.
std::optional<std::size_t> lineAt(const std::vector<double>& time, double t) {
  if (time.empty() || t < time.front() || t > time.back()) return std::nullopt;
  // upper_bound finds the first time after t; one before it is the last at or before t, and t at
  // or after the front keeps that from going below zero.
  return static_cast<std::size_t>(std::upper_bound(time.begin(), time.end(), t) - time.begin()) - 1;
}

}  // namespace

std::optional<double> heldValueAt(const std::vector<double>& time,
                                  const std::vector<double>& values, double t) {
  const std::optional<std::size_t> i = lineAt(time, t);
  if (!i) return std::nullopt;
  return values[*i];
}

std::optional<double> valueAt(const std::vector<double>& time, const std::vector<double>& values,
                              double t) {
  const std::optional<std::size_t> line = lineAt(time, t);
  if (!line) return std::nullopt;
  const std::size_t i = *line;
  // At the last line, or exactly on a line, the value is taken as it is.
  if (i + 1 >= time.size() || time[i] == t) return values[i];
  // Example: times 1 and 3, values 10 and 20, t = 2: share 0.5, value 15.
  const double share = (t - time[i]) / (time[i + 1] - time[i]);
  return values[i] + (values[i + 1] - values[i]) * share;
}

std::vector<TimeWindow> petrolSpans(const RecordingData& data) {
  std::vector<TimeWindow> spans;
  const std::vector<double>& fuel = data.values[kFuelChannel];
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Any nonzero fuel counts as petrol. A petrol line after a petrol line stretches the last span
    // to its time; after gas or at the start it opens a span of zero length.
    if (fuel[i] == 0) continue;
    const bool continues = i > 0 && fuel[i - 1] != 0;
    if (continues)
      spans.back().end = data.time[i];
    else
      spans.push_back({data.time[i], data.time[i]});
  }
  return spans;
}

ValueRange valueRange(const std::vector<double>& values) {
  if (values.empty()) return {};
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  double low = *lo, high = *hi;
  if (high == low) {
    // The band is at least 1, else a tenth of the value: a flat 50 becomes [45, 55].
    const double band = std::max(1.0, std::abs(low) * 0.1);
    low -= band;
    high += band;
  }
  // A round step for about four divisions. Example: low 3, high 47: raw 11, power 10, step 20,
  // range [0, 60].
  const double raw = (high - low) / 4;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power * 10;
  for (double m : {1.0, 2.0, 5.0})
    if (power * m >= raw) {
      step = power * m;
      break;
    }
  return {std::floor(low / step) * step, std::ceil(high / step) * step};
}

std::vector<Segment> plotSegments(const std::vector<double>& time,
                                  const std::vector<double>& values, TimeWindow window,
                                  ValueRange range, int width, int height) {
  std::vector<Segment> segments;
  // Fewer than two columns or rows leave no room to scale into.
  if (time.empty() || width < 2 || height < 2) return segments;
  // One line either side of the window, so the curve runs to the edges.
  const auto first = std::lower_bound(time.begin(), time.end(), window.start);
  const auto last = std::upper_bound(time.begin(), time.end(), window.end);
  // i0 is the line before the first one inside the window, i1 the first line after it, both
  // clamped to the recording.
  const std::size_t i0 =
      static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, first - time.begin() - 1));
  const std::size_t i1 = std::min<std::size_t>(time.size() - 1, last - time.begin());
  // Screen rows grow downward, so range.low lands on the bottom row, height - 1.
  const double scale = (height - 1) / (range.high - range.low);
  auto y = [&](double v) {
    return static_cast<int>(std::lround((height - 1) - (v - range.low) * scale));
  };
  auto x = [&](double t) {
    // Times far outside the window land just past the edges, at -1 or width, keeping the ints
    // small.
    return static_cast<int>(
        std::lround(std::clamp(columnOf(window, width, t), -1.0, double(width))));
  };
  // Up to two lines per column are drawn directly; a single line gives a segment of one point.
  if (i1 - i0 + 1 <= static_cast<std::size_t>(2 * width)) {
    for (std::size_t i = i0; i < i1; ++i)
      segments.push_back({x(time[i]), y(values[i]), x(time[i + 1]), y(values[i + 1])});
    if (i0 == i1) segments.push_back({x(time[i0]), y(values[i0]), x(time[i0]), y(values[i0])});
    return segments;
  }
  struct Column {
    int column;
    double low, high, first, last;
  };
  std::vector<Column> columns;
  // With ascending times, equal columns come in one run, so each column gets one entry.
  for (std::size_t i = i0; i <= i1; ++i) {
    const int c = x(time[i]);
    const double v = values[i];
    if (columns.empty() || columns.back().column != c) {
      columns.push_back({c, v, v, v, v});
      continue;
    }
    Column& col = columns.back();
    col.low = std::min(col.low, v);
    col.high = std::max(col.high, v);
    col.last = v;
  }
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const Column& col = columns[k];
    // The joint runs from the previous column's last value to this column's first, then the stroke
    // spans the column's lowest to highest value.
    if (k > 0)
      segments.push_back({columns[k - 1].column, y(columns[k - 1].last), col.column, y(col.first)});
    segments.push_back({col.column, y(col.high), col.column, y(col.low)});
  }
  return segments;
}

}  // namespace live
