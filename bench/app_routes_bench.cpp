// How long one navigation takes through the app's own route table (the
// full-window routes and the shell's 80 routes in seven branches) and its
// redirect rule (sign-in, onboarding, retired paths, route-level redirects).
// The figure must stay far below one frame (16 ms).
#include "app/core/routing/app_redirect.h"
#include "app/core/routing/app_router.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

// Signed in with onboarding done: every location runs the whole rule down to
// the retired-path table.
AppRouterOptions signedInOptions() {
  AppRouterOptions options;
  options.inputs.signedIn = [] { return true; };
  options.inputs.home = [] { return QStringLiteral("/"); };
  options.inputs.status = [] { return OnboardingStatus::done; };
  options.inputs.loading = [] { return false; };
  options.initialLocation = QStringLiteral("/");
  options.noTransition = true;
  return options;
}

const QStringList& locations() {
  static const QStringList list = {"/",
                                   "/mail?thread=abc",
                                   "/admin?tab=users",
                                   "/rider/r-42/cv",
                                   "/stage/17?tab=results&team=t9",
                                   "/messages?thread=x1",
                                   "/rider-cv/r-7",
                                   "/race-day/zrl/5",
                                   "/race-day/tour/5",
                                   "/settings/race-radio/deck-test",
                                   "/standings",
                                   "/no/such/page",
                                   "/invite/CODE123",
                                   "/contracts?tab=0",
                                   "/login",
                                   "/calendar?date=2025-03-09"};
  return list;
}

// What a navigation posts (layout and update requests, queued calls, the old
// page's deferred delete) is delivered within the iteration that posted it,
// so events never pile up and each iteration costs one navigation. Outside
// an event loop, deferred deletes are delivered only when asked for by name.
void deliverPostedEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_ComputeRedirect(benchmark::State& state) {
  const QStringList paths = {"/", "/mail", "/messages", "/rider-cv/r-7", "/economy/contract/4", "/login"};
  const QHash<QString, QString> query = {{"thread", "t1"}};
  qsizetype i = 0;
  for (auto _ : state) {
    auto r = computeRedirect(paths[i++ % paths.size()], "/", true, OnboardingStatus::done, false, query);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ComputeRedirect);

// Matching and redirects only: where a location leads.
void BM_ResolveAppLocation(benchmark::State& state) {
  auto router = makeAppRouter(signedInOptions());
  qsizetype i = 0;
  for (auto _ : state) {
    auto r = router->resolve(locations()[i++ % locations().size()]);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ResolveAppLocation);

// A whole navigation with the view attached: the shell and the page (a
// placeholder while no feature registers its screen) are built and shown.
void BM_GoThroughAppShell(benchmark::State& state) {
  auto router = makeAppRouter(signedInOptions());
  routing::RouterView view(router.get());
  view.resize(1280, 800);
  view.show();
  // Without the unknown location: its log line would be measured too.
  QStringList list = locations();
  list.removeAll(QStringLiteral("/no/such/page"));
  qsizetype i = 0;
  for (auto _ : state) {
    router->go(list[i++ % list.size()]);
    deliverPostedEvents();
  }
}
BENCHMARK(BM_GoThroughAppShell);

}  // namespace
