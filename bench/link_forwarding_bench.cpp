// A second start of the host program that hands a link to the running
// instance: exec to exit, next to starting a program that does nothing
// (the cost of starting any process from here). The running instance is the
// real host on the offscreen platform, or on the X server in DISPLAY with
// QOR_BENCH_X11=1; no backend answers it. QOR_BENCH_APP names another build
// of the host program to measure (the module beside it runs the first).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QProcessEnvironment environmentFor(const QTemporaryDir& runtime, const QTemporaryDir& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("QOR_BACKEND_URL"), QStringLiteral("http://127.0.0.1:9"));
  if (qEnvironmentVariableIntValue("QOR_BENCH_X11") == 1)
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  else
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return env;
}

// Starts `program` with `args` and waits for it to end: the wall time in
// seconds, or a negative number when it failed or did not end with 0.
double runOnce(const QProcessEnvironment& env, const QString& program, const QStringList& args) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer wall;
  wall.start();
  p.start(program, args);
  if (!p.waitForFinished(10'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  return double(wall.nsecsElapsed()) / 1e9;
}

void report(benchmark::State& state, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  if (times.empty()) return;
  auto at = [&](double q) { return times[size_t(q * double(times.size() - 1))] * 1e3; };
  state.counters["p25_ms"] = at(0.25);
  state.counters["median_ms"] = at(0.5);
  state.counters["p75_ms"] = at(0.75);
}

// A second start with a link, while the first instance runs.
void BM_SecondStartForwardsALink(benchmark::State& state) {
  QTemporaryDir runtime;
  QTemporaryDir home;
  const QProcessEnvironment env = environmentFor(runtime, home);
  QProcess first;
  first.setProcessEnvironment(env);
  first.setStandardOutputFile(QProcess::nullDevice());
  first.setStandardErrorFile(QProcess::nullDevice());
  const QString app = qEnvironmentVariableIsEmpty("QOR_BENCH_APP") ? QStringLiteral(QOR_APP_BINARY)
                                                                   : qEnvironmentVariable("QOR_BENCH_APP");
  first.start(app, {});
  if (!first.waitForStarted(10'000)) {
    state.SkipWithError("the first instance did not start");
    return;
  }
  const QStringList link{QStringLiteral("qor://open?route=%2Fmail")};
  // The first instance holds the lock once its socket is there, and takes
  // links once its window is up and its first page's loads have failed.
  QElapsedTimer upFor;
  upFor.start();
  const QDir folder(runtime.path());
  while (folder.entryList({QStringLiteral("*.instance-*")}, QDir::System).isEmpty() && upFor.elapsed() < 30'000)
    QThread::msleep(50);
  QThread::msleep(3000);
  std::vector<double> times;
  for (auto _ : state) {
    const double t = runOnce(env, app, link);
    if (t < 0) {
      state.SkipWithError("the link was not forwarded");
      break;
    }
    times.push_back(t);
    state.SetIterationTime(t);
  }
  report(state, times);
  first.kill();
  first.waitForFinished(5000);
}
BENCHMARK(BM_SecondStartForwardsALink)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// Starting a program that does nothing: what starting any process costs here.
void BM_StartAProgramThatDoesNothing(benchmark::State& state) {
  QTemporaryDir runtime;
  QTemporaryDir home;
  const QProcessEnvironment env = environmentFor(runtime, home);
  std::vector<double> times;
  for (auto _ : state) {
    const double t = runOnce(env, QStringLiteral("/bin/true"), {});
    times.push_back(t);
    state.SetIterationTime(std::max(t, 0.0));
  }
  report(state, times);
}
BENCHMARK(BM_StartAProgramThatDoesNothing)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
