#pragma once

// What the benchmarks that draw with Qt share: the offscreen platform, so no
// display is needed, and the median of their timings.
#include <benchmark/benchmark.h>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace offscreen {

// Runs the benchmarks under an `Application` (QGuiApplication to draw,
// QApplication for widgets) on the offscreen platform, after a line that
// says what the counters mean.
template <class Application>
int runBenchmarks(int argc, char** argv, const std::string& header) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::printf("%s\n", header.c_str());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace offscreen
