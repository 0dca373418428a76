// The recording viewer with the Qt widgets of the main window attached
// (offscreen platform): opening a one-hour recording (18,000 lines) and one
// zoom or pan with its repaint, in thread CPU time.
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "../live_bench_setup.h"
#include "common/numeric.h"
#include "live/recording.h"
#include "offscreen_bench.h"
#include "ui/windows.h"

namespace {

// With one line every 0.2 s, 18,000 lines reach 3600 s, an hour.
constexpr int kLines = 18'000;

// A drive of an hour: swinging values, a switch of fuel every five minutes.
std::filesystem::path writeRecording(const platform::FileLocations& files) {
  // The user folder sits under the rig's base folder, which the rig removes on destruction, so the
  // file goes with it.
  const auto file = files.userFilesDir / "hour.dta";
  // Fields set here stay the same on every line; the loop overwrites the rest.
  live::LiveReading r;
  r.Valid = true;
  r.GasTempC = 40.0;
  live::Recording recording;
  if (!recording.start(file)) throw std::runtime_error("cannot write " + file.string());
  // Counting from 1 makes the first time stamp 0.2 s and the last 3600.0 s.
  for (int i = 1; i <= kLines; ++i) {
    const double phase = i * 0.01;
    r.RecordedRpm = std::round(2500 + 1500 * std::sin(phase));
    r.PetrolMs[0] = 3 + std::sin(phase * 1.3);
    r.GasMs = 3.5 + std::cos(phase);
    r.MapMbar = 600 + 300 * std::sin(phase * 0.7);
    r.GasPressureMbar = 1600.0;
    r.DeltaPMbar = 1000 + 50 * std::sin(phase * 3);
    r.LambdaVolts = 0.45 + 0.4 * std::sin(phase * 11);
    r.WaterTempC = 88.0;
    r.BatteryVolts = 13.9;
    r.CorrectionMean = 5 * std::sin(phase * 0.3);
    r.FuelWord = (i / 1500) % 2 ? "GAZ" : "BENZIN";
    if (!recording.write(static_cast<float>(numeric::round(0.2 * i, 1)), r))
      throw std::runtime_error("cannot write " + file.string());
  }
  recording.close();
  return file;
}

// Members build in order: the rig, the form reference into it, the window on that form, then the
// recording. The constructor shows the window and the viewer frame and drains events so the first
// paint stays out of the timings.
struct ViewerRig {
  ViewerRig() {
    window.show();
    f.ViewerFrame.setVisible(true);
    QCoreApplication::processEvents();
  }
  livebench::Rig rig;
  form::Form1& f = rig.tool.forms.form1;
  ui::MainWindow window{f};
  std::filesystem::path file = writeRecording(rig.files);
};

// Every iteration opens the same file again; `lines` reports how many lines the page holds after
// the last open.
void BM_ViewerOpen(benchmark::State& state) {
  ViewerRig v;
  std::vector<double> ms;
  for (auto _ : state) {
    const double start = livebench::threadCpuSeconds();
    v.rig.tool.viewerPage.showFile(v.file);
    QCoreApplication::processEvents();
    const double took = livebench::threadCpuSeconds() - start;
    state.SetIterationTime(took);
    ms.push_back(took * 1000);
  }
  state.counters["open_ms"] = offscreen::median(ms);
  state.counters["lines"] = static_cast<double>(v.rig.tool.viewerPage.data().size());
}

void BM_ViewerFrame(benchmark::State& state) {
  ViewerRig v;
  // The file is opened before the loop, so only pointer handling and repaint are timed.
  v.rig.tool.viewerPage.showFile(v.file);
  QCoreApplication::processEvents();
  using Kind = form::PointerEvent::Kind;
  form::PictureBox& lane = v.f.ViewerLane[0];
  std::vector<double> ms;
  int step = 0;
  for (auto _ : state) {
    // Zoom in over ten steps, pan across, zoom out again: every frame a new window.
    const int k = step++ % 40;
    const double start = livebench::threadCpuSeconds();
    if (k < 10)
      lane.pointer({Kind::Wheel, 200 + 20 * k, 40, 1});
    else if (k < 30)
      lane.pointer({Kind::Drag, k % 2 ? 100 : 300, 40, 0});
    else
      lane.pointer({Kind::Wheel, 300, 40, -1});
    QCoreApplication::processEvents();
    const double took = livebench::threadCpuSeconds() - start;
    state.SetIterationTime(took);
    ms.push_back(took * 1000);
    // The press after step 9 and the release after step 29 fall outside the timing and bracket the
    // drags.
    if (k == 9) lane.pointer({Kind::Down, 300, 40, 0});
    if (k == 29) lane.pointer({Kind::Up, 300, 40, 0});
  }
  state.counters["frame_ms"] = offscreen::median(ms);
  state.counters["frame_ms_max"] = *std::max_element(ms.begin(), ms.end());
}

}  // namespace

BENCHMARK(BM_ViewerOpen)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
// 400 iterations are ten passes of the 40-step cycle.
BENCHMARK(BM_ViewerFrame)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // QApplication, not QGuiApplication, because the main window is built from widgets.
  return offscreen::runBenchmarks<QApplication>(
      argc, argv,
      "open_ms: thread CPU time to read and show a recording of " + std::to_string(kLines) +
          " lines (target below 500); frame_ms: one zoom or pan with its repaint (target below "
          "16.7 for 60 frames a second)");
}
