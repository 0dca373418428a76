// CPU the simulated ECU of --simulate costs while it streams live frames
// through its pseudo-terminal, with a reader on the tool's side that only
// takes the bytes: the share of one core over a fixed stretch of real time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>

#include "ecusim/ecu_simulator.h"
#include "link/frames.h"
#include "platform/qt/pty_device_line.h"

namespace {

constexpr int kStretchMs = 5'000;

double processCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void BM_SimulatedEcuStreaming(benchmark::State& state) {
  ecusim::EcuSimulator ecu;
  ecu.keepAliveTimeout = 1LL << 60;  // keep streaming without keep-alives
  platform::qt::PtyDeviceLine line;
  if (!line.open(ecu)) {
    state.SkipWithError(line.errorText().c_str());
    return;
  }
  const int tool = ::open(line.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  long received = 0;
  QSocketNotifier notifier(tool, QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
    char buffer[256];
    for (ssize_t n; (n = ::read(tool, buffer, sizeof buffer)) > 0;) received += n;
  });
  for (std::uint8_t b : frames::kStartLive) ::write(tool, &b, 1);

  for (auto _ : state) {
    received = 0;
    const double start = processCpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(kStretchMs, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = processCpuSeconds() - start;
    state.SetIterationTime(cpu);
    state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / (kStretchMs / 1000.0);
    state.counters["live_frames"] = static_cast<double>(received) / 48.0;
  }
  ::close(tool);
}

}  // namespace

BENCHMARK(BM_SimulatedEcuStreaming)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::printf(
      "CPU of the process over %d s of real time while the simulated ECU streams through "
      "its pseudo-terminal\n",
      kStretchMs / 1000);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
