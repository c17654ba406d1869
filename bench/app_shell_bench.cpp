// Building the app shell around a page and laying it out at the three window
// classes (phone bar, rail, sidebar). Each figure must stay well inside one
// 16 ms frame. Then what the shell costs while nothing happens, next to a
// bare window (reported, not judged), and what it repaints over a span of
// virtual time: the paint calls and painted area a second of the backdrop's
// motion brings, by part of the shell.
#include "app/core/routing/app_router.h"
#include "app/core/shell/app_shell.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/widgets/backdrop/qor_living_background.h"
#include "app/core/theme/material_icon.h"
#include "lib/base/virtual_clock.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/paint_bands.h"
#include "lib/ui/reduce_motion.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <functional>

#include <ctime>
#include <map>

namespace {

using namespace qor;

AppRouterOptions signedIn(QString location) {
  AppRouterOptions options;
  options.inputs.signedIn = [] { return true; };
  options.inputs.home = [] { return QStringLiteral("/"); };
  options.inputs.status = [] { return OnboardingStatus::done; };
  options.inputs.loading = [] { return false; };
  options.initialLocation = std::move(location);
  options.noTransition = true;
  return options;
}

void deliverPostedEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts the paints of one widget and the pixels they cover.
class PaintCount : public QObject {
 public:
  using QObject::QObject;
  int paints = 0;
  qint64 pixels = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      pixels += regionArea(static_cast<QPaintEvent*>(event)->region());
    }
    return QObject::eventFilter(watched, event);
  }
};

// One navigation icon painted as the sidebar paints it with each frame of
// the backdrop moving under it.
void BM_NavigationIconPaint(benchmark::State& state) {
  QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  for (auto _ : state) benchmark::DoNotOptimize(drawMaterialIcon(p, QRectF(2, 2, 20, 20), 0xe88a, 20, Qt::white));
}
BENCHMARK(BM_NavigationIconPaint)->Unit(benchmark::kMicrosecond);

// The pixels of every paint event of the app's widgets.
class WindowPaints : public QObject {
 public:
  WindowPaints() { qApp->installEventFilter(this); }
  ~WindowPaints() override { qApp->removeEventFilter(this); }
  qint64 pixels = 0;
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) ++paints;
    if (event->type() == QEvent::Paint && watched->isWidgetType())
      pixels += regionArea(static_cast<QPaintEvent*>(event)->region());
    return QObject::eventFilter(watched, event);
  }
};

// A router, its view, the shell with its navigation form and a page, shown and laid out.
void BM_BuildShellWithPage(benchmark::State& state) {
  AppShell::setStartServicesForTesting(false);
  const int width = int(state.range(0));
  for (auto _ : state) {
    auto router = makeAppRouter(signedIn(QStringLiteral("/standings")));
    routing::RouterView view(router.get());
    view.resize(width, 800);
    view.show();
    deliverPostedEvents();
    benchmark::DoNotOptimize(view.findChild<AppShell*>());
  }
}
BENCHMARK(BM_BuildShellWithPage)->Arg(400)->Arg(800)->Arg(1280)->Unit(benchmark::kMillisecond);

// The shell already shown, resized into a width of another class: the
// navigation form is rebuilt and everything laid out again.
void BM_RelayoutShellAcrossClasses(benchmark::State& state) {
  AppShell::setStartServicesForTesting(false);
  auto router = makeAppRouter(signedIn(QStringLiteral("/standings")));
  routing::RouterView view(router.get());
  view.resize(1280, 800);
  view.show();
  deliverPostedEvents();
  const int widths[] = {400, 800, 1280};
  int i = 0;
  for (auto _ : state) {
    view.resize(widths[i++ % 3], 800);
    deliverPostedEvents();
  }
}
BENCHMARK(BM_RelayoutShellAcrossClasses)->Unit(benchmark::kMillisecond);

// A navigation between two main branches through the shell's own controls.
void BM_ShellChromeNavigation(benchmark::State& state) {
  AppShell::setStartServicesForTesting(false);
  auto router = makeAppRouter(signedIn(QStringLiteral("/")));
  routing::RouterView view(router.get());
  view.resize(int(state.range(0)), 800);
  view.show();
  deliverPostedEvents();
  AppShell* shell = view.findChild<AppShell*>();
  const QString routes[] = {QStringLiteral("/calendar"), QStringLiteral("/peloton"), QStringLiteral("/mail")};
  int i = 0;
  for (auto _ : state) {
    shell->goFromChrome(routes[i++ % 3]);
    deliverPostedEvents();
  }
}
BENCHMARK(BM_ShellChromeNavigation)->Arg(400)->Arg(800)->Arg(1280)->Unit(benchmark::kMillisecond);

// The flip between the sidebar's forms: the sidebar built again in its
// other form and the width's move started (each frame of the move then only
// places the sidebar and the page card again).
void BM_ToggleSidebar(benchmark::State& state) {
  AppShell::setStartServicesForTesting(false);
  auto router = makeAppRouter(signedIn(QStringLiteral("/standings")));
  routing::RouterView view(router.get());
  view.resize(1280, 800);
  view.show();
  deliverPostedEvents();
  AppShell* shell = view.findChild<AppShell*>();
  for (auto _ : state) {
    shell->toggleSidebar();
    deliverPostedEvents();
  }
}
BENCHMARK(BM_ToggleSidebar)->Unit(benchmark::kMillisecond);

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// One navigation through the shell's controls with its repaint, the motion
// reduced (nothing else paints): the pixels of all the paint events it
// brought (summed over the widgets) and of the backdrop's scene painted.
void BM_ShellNavigationRepaint(benchmark::State& state) {
  AppShell::setStartServicesForTesting(false);
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  auto router = makeAppRouter(signedIn(QStringLiteral("/")));
  routing::RouterView view(router.get());
  view.resize(1920, 1080);
  view.show();
  QCoreApplication::processEvents();
  deliverPostedEvents();
  AppShell* shell = view.findChild<AppShell*>();
  auto* background = view.findChild<QorLivingBackground*>();
  const QString routes[] = {QStringLiteral("/calendar"), QStringLiteral("/peloton"), QStringLiteral("/mail")};
  int i = 0;
  WindowPaints paints;
  const qint64 scene0 = background->paintedPixels();
  for (auto _ : state) {
    shell->goFromChrome(routes[i++ % 3]);
    deliverPostedEvents();
    QCoreApplication::processEvents();
  }
  const double n = double(state.iterations());
  state.counters["window_px_per_nav"] = double(paints.pixels) / n;
  state.counters["backdrop_scene_px_per_nav"] = double(background->paintedPixels() - scene0) / n;
  setPlatformReduceMotionForTesting(std::nullopt);
}
BENCHMARK(BM_ShellNavigationRepaint)->Unit(benchmark::kMillisecond);

// `seconds` of the event loop on the real clock with `window` shown and
// nothing happening: the process's CPU time over them, as a share of one core.
void idleFor(benchmark::State& state, QWidget& window, QWidget* backdrop, int seconds) {
  window.resize(1920, 1080);
  window.show();
  deliverPostedEvents();
  PaintCount count;
  if (backdrop) backdrop->installEventFilter(&count);
  for (auto _ : state) {
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    count.paints = 0;
    count.pixels = 0;
    WindowPaints all;
    QElapsedTimer wall;
    const double cpu0 = processCpuSeconds();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = processCpuSeconds() - cpu0;
    state.SetIterationTime(elapsed);
    state.counters["cpu_percent"] = 100 * cpu / elapsed;
    state.counters["backdrop_paints_per_s"] = count.paints / elapsed;
    state.counters["backdrop_Mpx_per_s"] = double(count.pixels) / 1e6 / elapsed;
    // Every widget's paint events: what lies over the backdrop repaints with it.
    state.counters["widget_paints_per_s"] = all.paints / elapsed;
    state.counters["widget_Mpx_per_s"] = double(all.pixels) / 1e6 / elapsed;
  }
}

// A bare Qt Widgets window with one label: what any app costs while idle.
void BM_IdleBareWindow(benchmark::State& state) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("Standings")));
  idleFor(state, window, nullptr, 10);
}
BENCHMARK(BM_IdleBareWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The shell at 1920 x 1080 around a page for 60 s, the app in front (0) or
// behind another application (1).
void BM_IdleShell(benchmark::State& state) {
  AppShell::setStartServicesForTesting(false);
  AppLifecycle::instance().setStateForTesting(state.range(0) == 0 ? AppLifecycleState::resumed
                                                                  : AppLifecycleState::inactive);
  auto router = makeAppRouter(signedIn(QStringLiteral("/standings")));
  routing::RouterView view(router.get());
  view.resize(1920, 1080);
  view.show();
  deliverPostedEvents();
  idleFor(state, view, view.findChild<QorLivingBackground*>(), 60);
  AppLifecycle::instance().setStateForTesting(std::nullopt);
}
BENCHMARK(BM_IdleShell)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every widget's paint events, counted by the part of the shell it belongs
// to: the backdrop, the sidebar (its faces and everything else in it), the
// page card, and the rest.
class PartPaints : public QObject {
 public:
  explicit PartPaints(QWidget* shell) : shell_(shell) { qApp->installEventFilter(this); }
  ~PartPaints() override { qApp->removeEventFilter(this); }
  struct Tally {
    int paints = 0;
    qint64 pixels = 0;
  };
  std::map<QString, Tally> parts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    Tally& t = parts[partOf(w)];
    ++t.paints;
    t.pixels += regionArea(static_cast<QPaintEvent*>(event)->region());
    return false;
  }

 private:
  QString partOf(QWidget* w) const {
    if (qobject_cast<QorLivingBackground*>(w)) return QStringLiteral("backdrop");
    if (qobject_cast<NavFace*>(w)) return QStringLiteral("faces");
    for (QWidget* a = w; a && a != shell_; a = a->parentWidget()) {
      if (a->objectName() == u"shell-sidebar") return QStringLiteral("sidebar");
      if (a->objectName() == u"shell-page-card") return QStringLiteral("card");
    }
    return QStringLiteral("other");
  }
  QWidget* shell_;
};

void reportParts(benchmark::State& state, const PartPaints& paints, double per) {
  for (const auto& [part, t] : paints.parts) {
    state.counters[part.toStdString() + "_paints"] = double(t.paints) / per;
    state.counters[part.toStdString() + "_kpx"] = double(t.pixels) / 1e3 / per;
  }
}

// `n` steps of an app that has settled, apart from the steps that brought it
// there, so an instruction count can take these alone
// (valgrind --tool=callgrind --toggle-collect='*steadyFrames*').
[[gnu::noinline]] void steadyFrames(const std::function<void()>& step, int n) {
  for (int i = 0; i < n; ++i) step();
}

// The shell at 1920 x 1080 in front with the backdrop moving, on virtual
// time: each iteration is one second of it in 16 ms steps. The counters are
// a second's paint calls and painted area (thousands of pixels) by part, and
// the faces' drawings (a face copied from its picture is not drawn).
void BM_IdleShellVirtualSecond(benchmark::State& state) {
  AppShell::setStartServicesForTesting(false);
  VirtualClock clock;
  clock.install();
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  auto router = makeAppRouter(signedIn(QStringLiteral("/standings")));
  routing::RouterView view(router.get());
  view.resize(1920, 1080);
  view.show();
  deliverPostedEvents();
  for (auto* b : view.findChildren<QorLivingBackground*>()) b->refreshMotion();
  auto step = [&clock] {
    clock.advance(std::chrono::milliseconds(16));
    QCoreApplication::processEvents();
  };
  for (int i = 0; i < 30; ++i) step();
  auto faceDraws = [&view] {
    int n = 0;
    for (const NavFace* f : view.findChildren<NavFace*>()) n += f->faceDraws();
    return n;
  };
  PartPaints paints(view.findChild<AppShell*>());
  const int draws0 = faceDraws();
  auto* backdrop = view.findChild<QorLivingBackground*>();
  const int sceneryDraws0 = backdrop->sceneryDraws();
  const qint64 sceneryPixels0 = backdrop->sceneryPixels();
  for (auto _ : state) steadyFrames(step, 62);
  const double seconds = double(state.iterations()) * 62 * 0.016;
  reportParts(state, paints, seconds);
  state.counters["face_draws"] = double(faceDraws() - draws0) / seconds;
  // The still layers drawn again at the scenery steps.
  state.counters["scenery_draws"] = double(backdrop->sceneryDraws() - sceneryDraws0) / seconds;
  state.counters["scenery_kpx"] = double(backdrop->sceneryPixels() - sceneryPixels0) / 1e3 / seconds;
  setPlatformReduceMotionForTesting(std::nullopt);
  AppLifecycle::instance().setStateForTesting(std::nullopt);
  setClockForTesting(nullptr);
}
BENCHMARK(BM_IdleShellVirtualSecond)->Unit(benchmark::kMillisecond);

// One navigation through the shell's controls, the motion reduced, on
// virtual time: a navigation's paint calls and painted area by part.
void BM_ShellNavigationRepaintByPart(benchmark::State& state) {
  AppShell::setStartServicesForTesting(false);
  VirtualClock clock;
  clock.install();
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  auto router = makeAppRouter(signedIn(QStringLiteral("/")));
  routing::RouterView view(router.get());
  view.resize(1920, 1080);
  view.show();
  auto settle = [&clock] {
    for (int i = 0; i < 3; ++i) {
      deliverPostedEvents();
      QCoreApplication::processEvents();
      clock.advance(std::chrono::milliseconds(1));
    }
    QCoreApplication::processEvents();
  };
  settle();
  AppShell* shell = view.findChild<AppShell*>();
  const QString routes[] = {QStringLiteral("/calendar"), QStringLiteral("/peloton"), QStringLiteral("/mail")};
  int i = 0;
  PartPaints paints(shell);
  for (auto _ : state) {
    shell->goFromChrome(routes[i++ % 3]);
    settle();
  }
  reportParts(state, paints, double(state.iterations()));
  setPlatformReduceMotionForTesting(std::nullopt);
  setClockForTesting(nullptr);
}
BENCHMARK(BM_ShellNavigationRepaintByPart)->Unit(benchmark::kMillisecond);

}  // namespace
