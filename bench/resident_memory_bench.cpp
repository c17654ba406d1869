// The process's resident memory with the app module in it, offscreen against
// a loopback fake backend holding the demo league: signed out at the sign-in
// page, signed in at the home, and after visiting every page of the shell's
// navigation, and back at the home after them (reported, not judged). One
// iteration: the figures are a process's, which do not go back down when a
// page is left. Run each argument in a process of its own (a filter of
// "/1" or "/0"): a second run in the same process starts from what the
// first one left.
#include "app/core/audio/audio_player.h"
#include "app/core/constants/build_settings.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/shell/app_shell.h"
#include "app/core/widgets/backdrop/qor_living_background.h"
#include "app/main/app_root.h"
#include "app/main/heap_trim.h"
#include "app/main/startup.h"
#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_procedures.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>

namespace {

using namespace qor;

// VmRSS of this process, in MB.
double residentMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// The event loop for `ms` of the real clock: loads answer, pages settle.
void settleFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the process holds once settled, as the app itself lets go of it a
// moment after a burst (trimHeapWhenSettled): not what the allocator keeps
// free for later, nor the code and read-only pages that ran and were read
// on the way, nor the paint caches of pages not shown.
double settledResidentMb() {
  settleMemory();
  return residentMb();
}

// Argument 1: motion reduced (a still backdrop); 0: the living backdrop as
// a first start shows it, moving.
void BM_ResidentSignedOutSignedInAndAfterThePages(benchmark::State& state) {
  MemoryPrefs prefs;
  MemorySecretStore secrets;
  SilentAudioBackend audio;
  setPrefsForTesting(&prefs);
  setSecretStoreForTesting(&secrets);
  setAudioBackendForTesting(&audio);
  setPlatformReduceMotionForTesting(std::optional<bool>(state.range(0) == 1));
  test::FakeBackend backend;
  backend.useStandaloneDefaults();
  if (!loadFakeDemoLeague(backend).ok) {
    state.SkipWithError("the demo league did not load");
    return;
  }
  backend.listen();
  qputenv("QOR_BACKEND_URL", backend.url().toString().toUtf8());
  qputenv("QOR_PUBLISHABLE_KEY", "sb_publishable_bench");
  BuildSettings::reload();
  for (auto _ : state) {
    DeepLinkService::instance().resetForTesting();
    auto* root = new AppRoot;
    root->resize(1920, 1080);
    root->show();
    QCoro::waitFor(runStartup(StartupOptions{}, QPointer<AppRoot>(root)));
    settleFor(2000);
    state.counters["signed_out_MB"] = settledResidentMb();

    QCoro::waitFor(SupabaseService::client().auth().signInWithPassword(QStringLiteral("manager@demo.qorvane.test"),
                                                                       QStringLiteral("demo-league")));
    settleFor(4000);
    state.counters["signed_in_MB"] = settledResidentMb();
    // Each living background keeps its still layers in an image of its size.
    state.counters["backdrops_signed_in"] = double(root->findChildren<QorLivingBackground*>().size());

    auto* shell = root->findChild<AppShell*>();
    if (!shell) {
      state.SkipWithError("no shell after signing in");
      break;
    }
    // Every page of the sidebar's navigation, as its items name them.
    QStringList routes;
    for (QWidget* item : shell->findChildren<QWidget*>())
      if (item->objectName().startsWith(QLatin1String("shell-side-/")) && !routes.contains(item->objectName().mid(11)))
        routes << item->objectName().mid(11);
    for (const QString& route : routes) {
      shell->goFromChrome(route);
      settleFor(1500);
    }
    state.counters["pages"] = double(routes.size());
    state.counters["after_pages_MB"] = settledResidentMb();
    state.counters["after_pages_over_signed_in"] =
        double(state.counters["after_pages_MB"]) / double(state.counters["signed_in_MB"]);
    // Back at the home: what the pages leave behind, without the last one's
    // pictures on screen.
    shell->goFromChrome(QStringLiteral("/"));
    settleFor(1500);
    state.counters["back_home_MB"] = settledResidentMb();
    state.counters["back_home_over_signed_in"] =
        double(state.counters["back_home_MB"]) / double(state.counters["signed_in_MB"]);
    delete root;
    SupabaseService::resetForTesting();
  }
  setPlatformReduceMotionForTesting(std::nullopt);
  setAudioBackendForTesting(nullptr);
  setSecretStoreForTesting(nullptr);
  setPrefsForTesting(nullptr);
}
BENCHMARK(BM_ResidentSignedOutSignedInAndAfterThePages)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
