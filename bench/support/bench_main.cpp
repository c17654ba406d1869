// The main of every benchmark program: a QApplication on the offscreen
// platform, or on the X server in DISPLAY with QOR_BENCH_X11=1 (offscreen
// does not paint as a window system does: no expose, no flush to a server).
#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIntValue("QOR_BENCH_X11") != 1) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
