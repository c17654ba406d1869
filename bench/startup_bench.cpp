// Start-up of the app module to its first frame, offscreen against a loopback
// fake backend, next to a bare Qt Widgets window's first frame in the same run.
#include "app/core/audio/audio_player.h"
#include "app/core/constants/build_settings.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/backend/supabase_service.h"
#include "app/main/app_root.h"
#include "app/main/startup.h"
#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "tests/support/fake_backend/fake_backend.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>

namespace {

using namespace qor;

// Waits for the first paint of a widget.
class FirstPaint : public QObject {
 public:
  // The filter must be installed before the window is shown, or the first paint could be missed.
  explicit FirstPaint(QWidget* w) { w->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted = true;
    // Returning false lets the event go on to the widget, so watching does not stop it from
    // painting.
    return false;
  }
};

// Takes the flag by reference because it changes while events are processed here. Gives up after 5
// seconds without reporting it, so a frame that never comes shows up as an iteration of about 5000
// ms.
void pumpUntil(const bool& flag) {
  QElapsedTimer t;
  t.start();
  while (!flag && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_ModuleStartupToFirstFrame(benchmark::State& state) {
  MemoryPrefs prefs;
  MemorySecretStore secrets;
  SilentAudioBackend audio;
  setPrefsForTesting(&prefs);
  setSecretStoreForTesting(&secrets);
  setAudioBackendForTesting(&audio);
  test::FakeBackend backend;
  backend.listen();
  qputenv("QOR_BACKEND_URL", backend.url().toString().toUtf8());
  qputenv("QOR_PUBLISHABLE_KEY", "sb_publishable_bench");
  // Runs after both environment variables are set, so that the reload comes once the loopback
  // address is in place.
  BuildSettings::reload();
  for (auto _ : state) {
    DeepLinkService::instance().resetForTesting();
    auto* root = new AppRoot;
    root->resize(1280, 800);
    bool framed = false;
    // The callback writes to a local of this iteration; root is deleted before that local goes out
    // of scope.
    root->afterFirstFrame([&framed] { framed = true; });
    root->show();
    // Spins an event loop until start-up has finished, so the frame may already be flagged and
    // pumpUntil then returns at once.
    QCoro::waitFor(runStartup(StartupOptions{}, QPointer<AppRoot>(root)));
    root->repaint();
    pumpUntil(framed);
    // Tearing down the root and resetting the service are kept out of the start-up time.
    state.PauseTiming();
    delete root;
    SupabaseService::resetForTesting();
    state.ResumeTiming();
  }
  setAudioBackendForTesting(nullptr);
  setSecretStoreForTesting(nullptr);
  setPrefsForTesting(nullptr);
}

void BM_BareWidgetsWindowFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto* window = new QLabel(QStringLiteral("Qorvane Dizuro"));
    window->resize(1280, 800);
    FirstPaint probe(window);
    window->show();
    window->repaint();
    pumpUntil(probe.painted);
    state.PauseTiming();
    delete window;
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_ModuleStartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BareWidgetsWindowFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
