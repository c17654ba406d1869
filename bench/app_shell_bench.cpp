// Building the app shell around a page and laying it out at the three window
// classes (phone bar, rail, sidebar). Each figure must stay well inside one
// 16 ms frame.
#include "app/core/routing/app_router.h"
#include "app/core/widgets/app_shell/app_shell.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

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

}  // namespace
