// A whole job report in thread CPU time: the road maps read (2,000 points in
// each of the petrol and gas maps), the content built in the tool's language
// and the PDF drawn and written (offscreen platform for the fonts).
#include <QGuiApplication>
#include <cmath>
#include <fstream>
#include <variant>
#include <vector>

#include "../live_bench_setup.h"
#include "offscreen_bench.h"
#include "print/report_pdf.h"

namespace {

constexpr int kPoints = 2'000;

// A road run's clouds: petrol time rising with MAP, gas a little off it.
void writeMaps(const std::filesystem::path& dir) {
  std::ofstream px(dir / "petx.txt"), py(dir / "pety.txt"), gx(dir / "gasx.txt"),
      gy(dir / "gasy.txt");
  for (int i = 0; i < kPoints; ++i) {
    const double map = 250 + 650 * ((i * 37) % kPoints) / double(kPoints);
    const double t = 0.2 + 0.008 * map + 0.3 * std::sin(i * 0.7);
    px << map << "\r\n";
    py << t << "\r\n";
    gx << map + 3 << "\r\n";
    gy << t * 1.04 << "\r\n";
  }
}

void BM_JobReport(benchmark::State& state) {
  livebench::Rig rig;
  pages::JobReportPage& page = rig.tool.jobReport;
  writeMaps(page.mapFolder());
  restore::Blocks blocks{rig.tool.shared.DataTable, rig.tool.configState.ConfigBlock};
  const auto pdf = rig.files.scratchDir / "report.pdf";
  std::vector<double> ms;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const double start = livebench::threadCpuSeconds();
    auto input = page.input(blocks, true, "", "34 ABC 12, Fiat Doblo, 123456 km", page.mapFolder());
    const bool written = print::writeReportPdf(page.report(std::get<pages::JobInput>(input)), pdf);
    const double took = livebench::threadCpuSeconds() - start;
    if (!written) state.SkipWithError("the report was not written");
    state.SetIterationTime(took);
    ms.push_back(took * 1000);
    bytes = std::filesystem::file_size(pdf);
  }
  state.counters["report_ms"] = offscreen::median(ms);
  state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
}

}  // namespace

BENCHMARK(BM_JobReport)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return offscreen::runBenchmarks<QGuiApplication>(
      argc, argv,
      "report_ms: thread CPU time for a whole job report with road maps of " +
          std::to_string(kPoints) + " points each (target below 500)");
}
