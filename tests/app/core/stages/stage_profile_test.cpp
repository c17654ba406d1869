#include "app/core/stages/stage_profile.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(StageProfileTest, PlacesSegmentsOnEveryLapAndTheLeadInOnce) {
  RouteFacts route;
  EXPECT_FALSE(StageProfile::fromRoute(route, 2));  // no length, no profile
  route.distanceKm = 10;
  route.leadInKm = 2;
  route.segments = {RouteSegment{.ord = 1, .fromKm = 0.5, .toKm = 1.5, .type = QStringLiteral("sprint")},
                    RouteSegment{.ord = 2, .fromKm = 4, .toKm = 6, .type = QStringLiteral("climb")}};
  const std::optional<StageProfile> p = StageProfile::fromRoute(route, 2);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->totalKm, 22);
  EXPECT_EQ(p->lapStartsKm, (QList<double>{2, 12}));
  EXPECT_TRUE(p->approximate);
  ASSERT_EQ(p->markers.size(), 4);
  EXPECT_EQ(p->markers[0].lap, 0);
  EXPECT_EQ(p->markers[0].kind, StageProfileMarker::Kind::sprint);
  EXPECT_EQ(p->markers[1].km, 6);
  EXPECT_EQ(p->markers[2].km, 16);
  EXPECT_EQ(p->markers[2].lap, 2);
  EXPECT_EQ(p->markers[3].kind, StageProfileMarker::Kind::finish);
  EXPECT_EQ(StageProfile::fromRoute(route, 0)->laps, 1);
}

}  // namespace
}  // namespace qor
