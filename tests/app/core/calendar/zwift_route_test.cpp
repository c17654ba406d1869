/*
 * Pins the built-in route table and the rules derived from it. The first test counts entries by
 * world and type, the second looks routes up by world and name, and the third checks the type,
 * link and analysis text that follow from an entry. The totals are exact, so adding or removing a
 * route means changing the counts here as well.
 */
#include "app/core/calendar/zwift_route_catalogue.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

TEST(ZwiftRoutes, TheTableHoldsEveryWorldsRoutesInOrder) {
  const QList<ZwiftRoute>& routes = kZwiftRoutes();
  ASSERT_EQ(routes.size(), 121);
  QStringList worlds;
  QHash<QString, int> perWorld;
  QHash<RouteType, int> perType;
  for (const ZwiftRoute& r : routes) {
    // A name is added when the world differs from the entry before. A world whose routes were
    // split into two runs would therefore appear twice and fail the comparison below.
    if (worlds.isEmpty() || worlds.last() != r.world) worlds << r.world;
    ++perWorld[r.world];
    ++perType[r.routeType()];
  }
  EXPECT_EQ(worlds, (QStringList{"Watopia", "London", "France", "New York", "New York City", "Innsbruck", "Yorkshire",
                                 "Richmond", "Paris", "Scotland", "Makuri Islands", "Bologna"}));
  EXPECT_EQ(perWorld.value("Watopia"), 38);
  EXPECT_EQ(perWorld.value("London"), 12);
  EXPECT_EQ(perWorld.value("France"), 18);
  EXPECT_EQ(perWorld.value("Makuri Islands"), 15);
  // The five type counts add up to the 121 routes: 8 + 64 + 25 + 17 + 7. Moving a route from one
  // type to another changes two of them.
  EXPECT_EQ(perType.value(RouteType::flat), 8);
  EXPECT_EQ(perType.value(RouteType::rouleur), 64);
  EXPECT_EQ(perType.value(RouteType::puncheur), 25);
  EXPECT_EQ(perType.value(RouteType::hilly), 17);
  EXPECT_EQ(perType.value(RouteType::mountain), 7);
  // New York and New York City are separate worlds that hold the same eight routes in the same
  // order, starting at Knickerbocker. Stepping i entries on from both starting points compares
  // them pair by pair, so a change to one list has to be made in the other.
  for (qsizetype i = 0; i < 8; ++i) {
    const ZwiftRoute& ny = routes[routes.indexOf(*findRoute("New York", "Knickerbocker")) + i];
    const ZwiftRoute& nyc = routes[routes.indexOf(*findRoute("New York City", "Knickerbocker")) + i];
    EXPECT_EQ(ny.name, nyc.name);
    EXPECT_EQ(ny.distanceKm, nyc.distanceKm);
    EXPECT_EQ(ny.segments(), nyc.segments());
  }
  int withSegments = 0;
  for (const ZwiftRoute& r : routes) withSegments += r.segments().isEmpty() ? 0 : 1;
  EXPECT_EQ(withSegments, 9);
}

TEST(ZwiftRoutes, FindingARouteTrimsAndIgnoresCase) {
  // Expected results use the table's own spelling, not the caller's: "WATOPIA" and "tempus fugit"
  // give Watopia/Tempus Fugit. The world is part of the key, so Road to Sky is not found under
  // London, and a missing world or name finds nothing.
  const struct {
    std::optional<QString> world;
    std::optional<QString> name;
    std::optional<QString> found;  // world / name of the entry
  } cases[] = {
      {"WATOPIA", "tempus fugit", "Watopia/Tempus Fugit"},
      {"Watopia ", "  road to sky ", "Watopia/Road to Sky"},
      {"New York City", "Knickerbocker", "New York City/Knickerbocker"},
      {"London", "Road to Sky", std::nullopt},
      {std::nullopt, "Road to Sky", std::nullopt},
      {"Watopia", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<ZwiftRoute> r = findRoute(c.world, c.name);
    EXPECT_EQ(r ? std::optional(r->world + u'/' + r->name) : std::nullopt, c.found)
        << c.world.value_or("-").toStdString() << " " << c.name.value_or("-").toStdString();
  }
  // A slug need not follow the route's own name, so it cannot be rebuilt from it.
  EXPECT_EQ(findRoute("New York", "NYC KOM")->slug, QStringLiteral("knickerbocker"));
}

TEST(ZwiftRoutes, TypesSlugsAndAnalyses) {
  // The links show why slugs are stored: "R.G.V." becomes rgv and "Innsbruck KOM" becomes
  // kom-after-party. Epic KOM has no link at all.
  const struct {
    const char* world;
    const char* name;
    RouteType type;
    std::optional<QString> url;
  } cases[] = {
      {"New York", "Knickerbocker", RouteType::hilly, "https://zwiftinsider.com/route/knickerbocker/"},
      {"Watopia", "Seaside Sprint", RouteType::rouleur, "https://zwiftinsider.com/route/seaside-sprint/"},
      {"Watopia", "Hilly Route", RouteType::puncheur, "https://zwiftinsider.com/route/hilly-route/"},
      {"Watopia", "Volcano Flat", RouteType::flat, "https://zwiftinsider.com/route/volcano-flat/"},
      {"France", "Ven-Top", RouteType::mountain, "https://zwiftinsider.com/route/ven-top/"},
      {"France", "R.G.V.", RouteType::puncheur, "https://zwiftinsider.com/route/rgv/"},
      {"Innsbruck", "Innsbruck KOM", RouteType::mountain, "https://zwiftinsider.com/route/kom-after-party/"},
      {"Richmond", "Richmond UCI", RouteType::puncheur, "https://zwiftinsider.com/route/2015-uci-worlds-course/"},
      {"Watopia", "Epic KOM", RouteType::hilly, std::nullopt},
      {"Bologna", "Time Trial Lap", RouteType::hilly, "https://zwiftinsider.com/route/time-trial-lap/"},
  };
  for (const auto& c : cases) {
    const std::optional<ZwiftRoute> r = findRoute(QString::fromUtf8(c.world), QString::fromUtf8(c.name));
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->routeType(), c.type) << c.name;
    EXPECT_EQ(r->zwiftInsiderUrl(), c.url) << c.name;
  }
  // The bounds fall upwards.
  const struct {
    // For 10 km the type changes at 40, 200 and 450 m of climbing, and the limit itself belongs to
    // the steeper type: 39 m is flat, 40 m is not. The finish decides between rouleur and puncheur
    // at 40 m, yet 449 m with an uphill finish is still hilly. A distance of zero gives flat in
    // spite of 100 m of climbing.
    double km;
    int m;
    FinishType finish;
    RouteType type;
  } bounds[] = {{0, 100, FinishType::uphill, RouteType::flat},   {10, 39, FinishType::flat, RouteType::flat},
                {10, 40, FinishType::flat, RouteType::rouleur},  {10, 40, FinishType::uphill, RouteType::puncheur},
                {10, 200, FinishType::flat, RouteType::hilly},   {10, 449, FinishType::uphill, RouteType::hilly},
                {10, 450, FinishType::flat, RouteType::mountain}};
  for (const auto& b : bounds) {
    ZwiftRoute r;
    r.distanceKm = b.km;
    r.elevationM = b.m;
    r.finish = b.finish;
    EXPECT_EQ(r.routeType(), b.type) << b.km << " km " << b.m << " m";
  }
  const std::pair<RouteType, const char*> labels[] = {{RouteType::flat, "Flat"},
                                                      {RouteType::rouleur, "Rouleur"},
                                                      {RouteType::puncheur, "Puncheur"},
                                                      {RouteType::hilly, "Hilly"},
                                                      {RouteType::mountain, "Mountain"}};
  for (const auto& [type, label] : labels) {
    EXPECT_EQ(analysisForType(type).type, type);
    EXPECT_EQ(analysisForType(type).label(), QString::fromLatin1(label));
  }
  EXPECT_EQ(analysisForType(RouteType::hilly).title, QStringLiteral("Hilly — Climber's Race"));
}

}  // namespace
}  // namespace qor::test
