// How long the router takes per navigation with a table the size of the
// app's: ten full-window routes, then a shell of six kept branches and one
// further branch, about eighty routes in all, and a global redirect that
// checks sign-in paths and rewrites retired ones. The figure must stay far
// below one frame (16 ms).
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

using namespace qor::routing;

// Makes a route whose page is a new, parentless label, so building a page costs next to nothing
// beside the routing. The label shows the path, or the location when light is false; the callers
// here all leave it true. The text is set as plain text so that nothing in a path is read as
// markup.
Route route(const QString& path, bool light = true) {
  Route r;
  r.path = path;
  r.builder = [light](const RouteState& s) -> QWidget* {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(light ? s.path : s.location);
    return label;
  };
  return r;
}

RouterConfig appSizedConfig() {
  RouterConfig config;
  // These go straight into the config's routes and so stand beside the shell instead of inside one
  // of its branches.
  for (const char* p : {"/login", "/register", "/auth/verify-email-sent", "/auth/forgot-password", "/auth/callback",
                        "/auth/reset-password", "/onboarding", "/onboarding/intervals", "/onboarding/discord",
                        "/race-live/practice", "/race-live/:kind/:id"})
    config.routes.push_back(route(QString::fromUtf8(p)));

  ShellRoute shell;
  const QStringList mains = {"/", "/league", "/standings", "/calendar", "/peloton", "/mail"};
  // Each main page is a branch of its own, with a single route that is also the branch's starting
  // location, and is kept alive.
  for (const QString& m : mains) shell.branches.push_back({{route(m)}, m, true});
  // All the other pages share this one branch, which is not kept alive.
  ShellBranch other;
  other.initialLocation = "/next-race";
  other.keepAlive = false;
  // The order matters below, where one of these routes is picked by its index: adding or removing
  // a path ahead of "/race-day/:kind/:id" means changing that index too.
  for (const char* p : {"/next-race",
                        "/hall-of-fame",
                        "/season",
                        "/rules",
                        "/mail/new",
                        "/my-team",
                        "/my-team/edit",
                        "/my-team/look/:teamId",
                        "/my-team/cards/:teamId",
                        "/my-team/lineup-planner/:teamId",
                        "/my-team/watchlist/:teamId",
                        "/my-team/advisor",
                        "/my-team/infirmary",
                        "/admin/registration-requests",
                        "/admin/league-requests",
                        "/admin/zwift-checks",
                        "/recruitment",
                        "/staff",
                        "/finances",
                        "/ds",
                        "/zrl/season",
                        "/zrl/:id",
                        "/race-day/:kind/:id",
                        "/briefing/:kind/:id",
                        "/perf-feedback",
                        "/data-hub",
                        "/opposition",
                        "/team-vision",
                        "/team-stats",
                        "/team-stats/strengths",
                        "/team-stats/recruiting",
                        "/team-stats/attendance",
                        "/team-stats/standings",
                        "/team-stats/standings/division",
                        "/team-stats/zrl-config",
                        "/club",
                        "/club/compare",
                        "/team-site",
                        "/news-site",
                        "/career",
                        "/journey",
                        "/settings",
                        "/settings/notifications",
                        "/settings/privacy",
                        "/settings/password",
                        "/settings/whats-new",
                        "/settings/race-radio",
                        "/race-tools",
                        "/settings/race-radio/call-keys",
                        "/settings/race-radio/pair-deck",
                        "/settings/race-radio/deck-test",
                        "/join",
                        "/join-league",
                        "/invite/:code",
                        "/economy/create-team",
                        "/economy/contract-system",
                        "/rider/:id/contract",
                        "/rider/:id/cv",
                        "/race/:id",
                        "/stage/:id",
                        "/stage/:id/your-race",
                        "/transfer-market",
                        "/scouting",
                        "/transfer-status",
                        "/wardrobe",
                        "/rider/:id/wardrobe",
                        "/my-team/sponsors",
                        "/renewals",
                        "/contracts",
                        "/transfer",
                        "/feedback/submit",
                        "/my-tickets",
                        "/coach",
                        "/admin"})
    other.routes.push_back(route(QString::fromUtf8(p)));
  // Index 22, counted from zero, is "/race-day/:kind/:id". The reference is only good while no
  // route is added to the branch and before the branch is moved into the shell, so the redirect is
  // set between the two.
  Route& raceDay = other.routes[22];
  // A route's own redirect, which judges the parameter taken from the path: "/race-day/zrl/5"
  // returns nullopt and stays, while a kind other than "zrl" or "stage" goes to the home page.
  raceDay.redirect = [](const RouteState& s) -> std::optional<QString> {
    const QString kind = s.pathParameter("kind");
    if (kind != "zrl" && kind != "stage") return QStringLiteral("/");
    return std::nullopt;
  };
  shell.branches.push_back(std::move(other));
  config.routes.push_back(std::move(shell));

  // Signed in, onboarding done: the rule falls through to the retired-path table.
  config.redirect = [](const RouteState& s) -> std::optional<QString> {
    // The lists and the pattern are static, so they are built on the first call and a navigation
    // pays only for the lookups.
    static const QStringList open = {"/auth/callback", "/auth/reset-password", "/auth/forgot-password"};
    static const QStringList signInPages = {"/login", "/register", "/auth/verify-email-sent"};
    // Anchored at both ends, it takes one segment of 1 to 64 letters, digits or hyphens. A longer
    // id or a further segment does not match and falls through to nullopt.
    static const QRegularExpression riderCv(QStringLiteral("^/rider-cv/([A-Za-z0-9-]{1,64})$"));
    const QString& p = s.path;
    if (open.contains(p)) return std::nullopt;
    if (signInPages.contains(p)) return QStringLiteral("/");
    if (p == "/onboarding") return QStringLiteral("/");
    // Whole paths are compared, so "/race-day" is rewritten here while "/race-day/zrl/5" passes on
    // to its own route.
    if (p == "/races" || p == "/race-day" || p == "/stage-prep" || p == "/stages" || p == "/tactics")
      return QStringLiteral("/next-race");
    if (p == "/results" || p == "/league-table") return QStringLiteral("/standings");
    if (p == "/messages") {
      // A missing thread and an empty one are treated alike and give plain "/mail". With
      // "/messages?thread=x1" the thread is carried over as a query of "/mail".
      const QString thread = s.queryParameter(u"thread").value_or(QString());
      return thread.isEmpty() ? QStringLiteral("/mail") : RouteLocation::withQuery(u"/mail", {{"thread", thread}});
    }
    // Matches by prefix and drops whatever follows it, so every single ticket's path ends at the
    // same tab.
    if (p.startsWith(QStringLiteral("/admin/tickets/"))) return QStringLiteral("/admin?tab=tickets");
    // "/rider-cv/r-7" becomes "/rider/r-7/cv". The outer QString makes the joined pieces a real
    // string even where Qt's string builder is on and + yields a type of its own.
    if (const auto m = riderCv.match(p); m.hasMatch())
      return QString(QStringLiteral("/rider/") + m.captured(1) + QStringLiteral("/cv"));
    // No rule applied, so the navigation keeps its location. Most of the sample locations end here
    // after going through every test above.
    return std::nullopt;
  };
  config.initialLocation = "/";
  return config;
}

// A mix of what the router has to handle: plain branch pages, queries, path parameters, two
// retired paths that get rewritten, a route with its own redirect, and a path that fits no route.
// The benchmarks cycle through the list in order, so the reported time is an average over these
// twelve and shifts when the list changes.
const QStringList& locations() {
  static const QStringList list = {"/",
                                   "/mail?thread=abc",
                                   "/admin?tab=users",
                                   "/rider/r-42/cv",
                                   "/stage/17?tab=results&team=t9",
                                   "/messages?thread=x1",
                                   "/rider-cv/r-7",
                                   "/race-day/zrl/5",
                                   "/settings/race-radio/deck-test",
                                   "/standings",
                                   "/no/such/page",
                                   "/invite/CODE123"};
  return list;
}

// What a navigation posts (layout and update requests, queued calls, the old
// page's deferred delete) is delivered within the iteration that posted it,
// so events never pile up and each iteration costs one navigation. Outside
// an event loop, deferred deletes are delivered only when asked for by name.
void deliverPostedEvents() {
  // Comes first because a queued call delivered here may itself ask for a deferred delete, which
  // the second call then carries out in the same iteration.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Times only turning a location into a resolution. The router never goes anywhere, so its current
// location plays no part in the loop and no posted events are delivered.
void BM_ResolveLocation(benchmark::State& state) {
  Router router(appSizedConfig());
  qsizetype i = 0;
  for (auto _ : state) {
    RouteResolution r = router.resolve(locations()[i++ % locations().size()]);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ResolveLocation);

// Adds the actual navigation to the resolving, with no view attached. Delivering the posted events
// is part of the timed work, so what a navigation puts off is counted with it.
void BM_GoWithoutView(benchmark::State& state) {
  Router router(appSizedConfig());
  qsizetype i = 0;
  for (auto _ : state) {
    router.go(locations()[i++ % locations().size()]);
    deliverPostedEvents();
  }
}
BENCHMARK(BM_GoWithoutView);

// With a view: the page widgets (light labels here) are built and shown too.
void BM_GoWithView(benchmark::State& state) {
  // Declared before the view, which is given a pointer to it, so the view is destroyed first.
  Router router(appSizedConfig());
  RouterView view(&router);
  // Sized and shown before the loop, so opening the window is not timed and the pages are built
  // for a visible view.
  view.resize(1280, 800);
  view.show();
  qsizetype i = 0;
  for (auto _ : state) {
    // The remainder wraps from the twelfth location back to the first, so the view keeps changing
    // pages however many iterations the library chooses to run.
    router.go(locations()[i++ % locations().size()]);
    deliverPostedEvents();
  }
}
BENCHMARK(BM_GoWithView);

}  // namespace
