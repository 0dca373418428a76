// Cost of one live frame with the Qt widgets of the main window attached
// (offscreen platform): the live cycle, the widgets following the form model
// and the data page repainted.
#include <QApplication>

#include "../live_bench_setup.h"
#include "ui/windows.h"

namespace {

void BM_LiveCycleWithQtWidgets(benchmark::State& state) {
  livebench::Rig rig;
  ui::MainWindow window(rig.tool.forms.form1);
  window.show();
  QCoreApplication::processEvents();
  livebench::timeFrames(state, rig, [] { QCoreApplication::processEvents(); });
}

}  // namespace

BENCHMARK(BM_LiveCycleWithQtWidgets)
    ->Iterations(livebench::kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  livebench::printHeader(
      "as the headless figure, plus the Qt widgets updated and the data "
      "page painted; target below 2 ms");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
