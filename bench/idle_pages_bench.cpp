// The app idle as a user runs it: the whole app module (start-up, sign-in as
// the demo manager against a loopback fake backend with the demo league) in
// a window on a real X server with a window manager, the window activated as
// a user brings it to the front, left to settle, and then the process's CPU
// over a span of the real clock with nothing happening (reported, not
// judged). One benchmark a page: the home, the wardrobe on its "Won" jerseys,
// the team site's trophy cabinet, the briefing room's bus scene and the
// director's live cockpit (the practice race, which moves by itself).
//
// Offscreen, a window is never exposed, flushed to a server or focused, so
// an idle figure taken there is not the user's. Without QOR_BENCH_X11=1 this
// program starts a private Xvfb (1920 x 1200) with openbox on it before the
// toolkit starts, and ends both when it ends; with QOR_BENCH_X11=1 it uses
// the X server in DISPLAY as it is. With neither (Xvfb, openbox or xdotool
// missing) every benchmark is skipped with the reason.
//
// Counters: cpu_percent (process CPU time, all threads, over the span, a
// share of one core), paints_per_s and Mpx_per_s (every widget's paint
// events), and the busiest widget classes' paints a second (paints_<Class>).
// tools/idle-cpu measures the same from outside, with the host program.
#include "app/core/audio/audio_player.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/constants/build_settings.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/routing/app_router.h"
#include "app/main/app_root.h"
#include "app/main/startup.h"
#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "lib/routing/router.h"
#include "lib/ui/paint_bands.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_procedures.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace qor;

// A private X server with a window manager, started before main() creates
// the application (this file's static object), when none was asked for.
class PrivateX {
 public:
  PrivateX() {
    if (qEnvironmentVariableIntValue("QOR_BENCH_X11") == 1) {
      if (!hasTool("xdotool")) reason_ = "xdotool is missing (tools/setup installs it)";
      return;
    }
    for (const char* tool : {"Xvfb", "openbox", "xdotool"})
      if (!hasTool(tool)) {
        reason_ = std::string(tool) + " is missing (tools/setup installs it); an idle figure offscreen is not a user's";
        return;
      }
    int fds[2];
    if (pipe(fds) != 0) {
      reason_ = "no pipe for Xvfb";
      return;
    }
    const std::string fd = std::to_string(fds[1]);
    const char* xArgs[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
                           "-noreset", nullptr};
    if (!spawn(xArgs, &xvfb_)) {
      reason_ = "Xvfb did not start";
      return;
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      reason_ = "Xvfb gave no display";
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    const char* wmArgs[] = {"openbox", "--sm-disable", nullptr};
    if (!spawn(wmArgs, &wm_)) {
      reason_ = "openbox did not start";
      return;
    }
    // The window manager is up once it answers for the desktops.
    for (int i = 0; i < 100; ++i) {
      const char* ask[] = {"xdotool", "get_desktop", nullptr};
      pid_t pid = 0;
      int status = 1;
      if (spawn(ask, &pid)) waitpid(pid, &status, 0);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        setenv("QOR_BENCH_X11", "1", 1);
        return;
      }
      usleep(100 * 1000);
    }
    reason_ = "openbox did not come up";
  }
  ~PrivateX() { stop(); }
  void stop() {
    for (pid_t* pid : {&wm_, &xvfb_})
      if (*pid > 0) {
        kill(*pid, SIGTERM);
        waitpid(*pid, nullptr, 0);
        *pid = 0;
      }
  }
  // Empty when the app runs on a real X server with a window manager.
  const std::string& reason() const { return reason_; }

 private:
  static bool hasTool(const char* name) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= rest.size()) {
      const size_t end = rest.find(':', start);
      const std::string dir = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return false;
  }
  static bool spawn(const char* const* argv, pid_t* pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int r = posix_spawnp(pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return r == 0;
  }

  pid_t xvfb_ = 0;
  pid_t wm_ = 0;
  std::string reason_;
};

PrivateX privateX;


double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The real clock's event loop for `ms`, sleeping while nothing is due (as
// the app's own loop does): loads answer, pages settle.
void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every widget's paint events, by class.
class PaintTally : public QObject {
 public:
  PaintTally() { qApp->installEventFilter(this); }
  ~PaintTally() override {
    qApp->removeEventFilter(this);
    // QOR_IDLE_PAINTS=1: every widget that painted, with its paints and its last paint's box.
    for (const auto& [path, d] : dumped_)
      std::fprintf(stderr, "%6d  %d,%d %dx%d  %s\n", d.first, d.second.x(), d.second.y(), d.second.width(),
                   d.second.height(), qPrintable(path));
  }
  struct Tally {
    int paints = 0;
    qint64 pixels = 0;
  };
  std::map<std::string, Tally> byClass;
  Tally all;

 private:
  const bool dump_ = qEnvironmentVariableIntValue("QOR_IDLE_PAINTS") == 1;
  std::map<QString, std::pair<int, QRect>> dumped_;

 public:

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    const qint64 px = regionArea(static_cast<QPaintEvent*>(event)->region());
    Tally& t = byClass[watched->metaObject()->className()];
    ++t.paints;
    t.pixels += px;
    ++all.paints;
    all.pixels += px;
    if (dump_) {
      QString path;
      for (QObject* o = watched; o; o = o->parent())
        path = QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('(') + o->objectName() +
               QStringLiteral(")/") + path;
      const QRect box = static_cast<QPaintEvent*>(event)->region().boundingRect();
      auto& d = dumped_[path];
      ++d.first;
      d.second = box;
    }
    return false;
  }
};

// The app signed in as the demo manager, in its window at the host's first
// size, once for the whole program.
class SignedInApp {
 public:
  static SignedInApp* get(benchmark::State& state) {
    // Never deleted: it must not outlive the application object at exit.
    static SignedInApp* app = nullptr;
    static std::string failure;
    if (!app && failure.empty()) {
      // The app's own services outlive the application object here, which
      // the module's end never lets happen: once the figures are out, the
      // program ends as the toolkit goes (the X helpers ended first).
      qAddPostRoutine([] {
        privateX.stop();
        std::fflush(nullptr);
        std::_Exit(0);
      });
      auto* made = new SignedInApp;
      failure = made->start();
      if (failure.empty()) app = made;
    }
    if (!failure.empty()) state.SkipWithError(failure.c_str());
    return app;
  }

  std::string start() {
    setPrefsForTesting(&prefs_);
    setSecretStoreForTesting(&secrets_);
    setAudioBackendForTesting(&audio_);
    backend_.useStandaloneDefaults();
    if (!loadFakeDemoLeague(backend_).ok) return "the demo league did not load";
    backend_.listen();
    qputenv("QOR_BACKEND_URL", backend_.url().toString().toUtf8());
    qputenv("QOR_PUBLISHABLE_KEY", "sb_publishable_bench");
    BuildSettings::reload();
    DeepLinkService::instance().resetForTesting();
    root_ = new AppRoot;
    root_->resize(1280, 720);
    root_->show();
    QCoro::waitFor(runStartup(StartupOptions{}, QPointer<AppRoot>(root_)));
    QCoro::waitFor(SupabaseService::client().auth().signInWithPassword(QStringLiteral("manager@demo.qorvane.test"),
                                                                       QStringLiteral("demo-league")));
    runFor(3000);
    return activate();
  }

  // Brings the window to the front as a user does, through the window manager.
  std::string activate() {
    QElapsedTimer waited;
    waited.start();
    while (!(root_->windowHandle() && root_->windowHandle()->isExposed()) && waited.elapsed() < 10000) runFor(50);
    if (!root_->windowHandle() || !root_->windowHandle()->isExposed()) return "the window was never exposed";
    const int status = QProcess::execute(QStringLiteral("xdotool"),
                                         {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                          QString::number(root_->window()->winId())});
    if (status != 0) return "xdotool could not activate the window";
    runFor(500);
    if (!root_->isActiveWindow()) return "the window did not become active";
    return {};
  }

  void go(const QString& location) {
    appRouter().go(location);
    runFor(3000);
  }

  AppRoot* root() const { return root_; }

 private:
  MemoryPrefs prefs_;
  MemorySecretStore secrets_;
  SilentAudioBackend audio_;
  test::FakeBackend backend_;
  AppRoot* root_ = nullptr;
};

// Clicks the first visible button whose text or object name is `text`, if any.
bool clickButton(QWidget* root, const QString& text) {
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
    if (b->isVisible() && (b->text() == text || b->objectName() == text)) {
      b->click();
      return true;
    }
  return false;
}

struct Page {
  const char* name;
  const char* location;
  const char* button;  // clicked once there, when it shows (its text or object name)
};

// A first start shows the updated privacy terms over the home until they are
// accepted; the home is measured both ways, the other pages once they are.
// The wardrobe is the wardrobe of the rider with the most jerseys won, on
// its "Won" chip where the wardrobe has one (button_clicked says).
const Page kPages[] = {
    {"home_privacy_sheet", "/", nullptr},
    {"home", "/", "consent-accept"},
    {"wardrobe_won", "/rider/50000000-0000-4000-8000-00000000000f/wardrobe", "wardrobe-filter-won"},
    {"trophy_cabinet", "/team-site", nullptr},
    {"bus_scene", "/briefing/stage/40000000-0000-4000-8000-000000000004", nullptr},
    {"live_cockpit", "/race-live/practice", nullptr},
};

// The measured span: 30 s, or QOR_IDLE_SECONDS.
const int kSpanSeconds = qEnvironmentVariableIsSet("QOR_IDLE_SECONDS") ? qEnvironmentVariableIntValue("QOR_IDLE_SECONDS") : 30;

// A page of the signed-in app, the window in front, settled (8 s, as a user
// waits), then the span of the real clock with nothing happening.
void BM_IdlePage(benchmark::State& state) {
  if (!privateX.reason().empty()) {
    state.SkipWithError(privateX.reason().c_str());
    return;
  }
  SignedInApp* app = SignedInApp::get(state);
  if (!app) return;
  const Page& page = kPages[state.range(0)];
  state.SetLabel(page.name);
  app->go(QString::fromLatin1(page.location));
  if (page.button) state.counters["button_clicked"] = clickButton(app->root(), QString::fromLatin1(page.button));
  if (const std::string failed = app->activate(); !failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  runFor(8000);
  for (auto _ : state) {
    PaintTally tally;
    QElapsedTimer wall;
    const double cpu0 = processCpuSeconds();
    wall.start();
    runFor(1000 * kSpanSeconds);
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = processCpuSeconds() - cpu0;
    state.SetIterationTime(elapsed);
    state.counters["cpu_percent"] = 100 * cpu / elapsed;
    state.counters["paints_per_s"] = tally.all.paints / elapsed;
    state.counters["Mpx_per_s"] = double(tally.all.pixels) / 1e6 / elapsed;
    state.counters["active"] = app->root()->isActiveWindow();
    // The five classes that paint most often: where the idle paints come from.
    std::multimap<int, std::string, std::greater<>> busiest;
    for (const auto& [name, t] : tally.byClass) busiest.emplace(t.paints, name);
    int shown = 0;
    for (const auto& [paints, name] : busiest) {
      if (shown++ == 5) break;
      state.counters["paints_" + name] = paints / elapsed;
    }
  }
}
BENCHMARK(BM_IdlePage)->DenseRange(0, 5)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
