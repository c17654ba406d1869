// The main of every benchmark program: a QApplication on the offscreen
// platform, or on the X server in DISPLAY with QOR_BENCH_X11=1 (offscreen
// does not paint as a window system does: no expose, no flush to a server).
#include "lib/base/asset_pack.h"

#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIntValue("QOR_BENCH_X11") != 1) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The plates and sprites the app registers beside its module, by the
  // pack's built path (a benchmark program is not the module).
  qor::registerAssetPack(QStringLiteral(QOR_BENCH_ASSET_PACK));
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
