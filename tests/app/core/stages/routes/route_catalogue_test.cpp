/*
 * Checks the route catalogue against a fake backend that serves tables from memory and keeps the
 * requests it was sent. Results show how rows are turned into entries and facts; request counts
 * show what came from the cache and what was read again. The two together fix the caching rule:
 * good answers and empty answers are kept, failed reads are not.
 */
#include "app/core/stages/routes/route_catalogue.h"

#include "app/core/utils/record_format_error.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

namespace qor {
namespace {

// The key is the world, a slash and the name, each lowered and stripped to plain letters and
// digits. "Ö" is dropped, not turned into "o", and an empty world leaves the slash in front:
// "/tztal2".
TEST(RouteKeyTest, IgnoresCaseSpacesAndPunctuation) {
  EXPECT_EQ(routeKey("Watopia", "Road to Sky"), "watopia/roadtosky");
  EXPECT_EQ(routeKey(" WATOPIA ", "road-to-sky!"), "watopia/roadtosky");
  EXPECT_EQ(routeKey("", "Ötztal 2"), "/tztal2");
}

class RouteCatalogueTest : public test::FakeBackendServiceTest {
 protected:
  // Two routes: a full one, and a copy with id 9 whose world and name are null, to test the
  // fallbacks. The segments are stored with ord 2 ahead of ord 1, so a reader that keeps the
  // stored order is caught, and "sprint" has no row of its own in zwift_segments.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    QJsonObject road{{"id", 7},
                     {"slug", "road-to-sky"},
                     {"world", "Watopia"},
                     {"name", "Road to Sky"},
                     {"distance_km", 17.5},
                     {"elevation_m", 1100},
                     {"lead_in_km", 0.3},
                     {"lead_in_m", 300},
                     {"lap", false},
                     {"finish_type", "climb"},
                     {"zi_url", "https://zi/7"},
                     {"woz_url", QJsonValue::Null},
                     {"profile", QJsonArray{1, 2}},
                     {"profile_source", "recorded"},
                     {"profile_meta", QJsonObject{{"points", 2}}}};
    QJsonObject other = road;
    other["id"] = 9;
    other["world"] = QJsonValue::Null;
    other["name"] = QJsonValue::Null;
    other["slug"] = "x";
    backend.setTable("zwift_routes", QJsonArray{road, other});
    backend.setTable(
        "zwift_route_segments",
        QJsonArray{
            QJsonObject{{"route_id", 7}, {"ord", 2}, {"segment_slug", "epic-kom"}, {"from_km", 5.0}, {"to_km", 15.0}},
            QJsonObject{{"route_id", 7}, {"ord", 1}, {"segment_slug", "sprint"}, {"from_km", 1.0}, {"to_km", 1.2}}});
    backend.setTable("zwift_segments", QJsonArray{QJsonObject{{"slug", "epic-kom"},
                                                              {"name", "Epic KOM"},
                                                              {"type", "climb"},
                                                              {"climb_type", "hc"},
                                                              {"elevation_m", 900},
                                                              {"avg_incline", 7.1}}});
    // Tells the fake how nested selects join: a route's id to the route_id of its segment rows,
    // and a row's segment_slug to the slug of one segment.
    backend.rest().joinEmbed("zwift_routes", "zwift_route_segments", "id", "route_id", true);
    backend.rest().joinEmbed("zwift_route_segments", "zwift_segments", "segment_slug", "slug", false);
  }
  // GoogleTest builds a new fixture for each test, so each begins with a catalogue that has read
  // nothing yet.
  SupabaseRouteCatalogue catalogue;
};

// The list asks for a count of segments and leaves out the profile points; the order is asked of
// the backend in the request.
TEST_F(RouteCatalogueTest, TheListIsReadOnceInWorldThenNameOrder) {
  const auto list = await(catalogue.entries());
  ASSERT_EQ(list.size(), 2);
  const auto sent = tableRequests("zwift_routes");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].queryValue(u"order"), "world.desc.nullslast,name.desc.nullslast");
  EXPECT_EQ(sent[0].queryValue(u"select"),
            "id,slug,world,name,distance_km,elevation_m,lead_in_km,profile_source,zwift_route_segments(count)");
  // Found by its id, so the check does not depend on where the fake puts null names. A null world
  // becomes empty text, a null name becomes "Route".
  const RouteCatalogueEntry unnamed = list[0].id == 9 ? list[0] : list[1];
  EXPECT_EQ(unnamed.world, "");
  EXPECT_EQ(unnamed.name, "Route");
  EXPECT_EQ(await(catalogue.entries()).size(), 2);  // the cached list, whole every time
  EXPECT_EQ(await(catalogue.entries()).size(), 2);
  EXPECT_EQ(tableRequests("zwift_routes").size(), 1);
}

// One row with text for its distance fails the whole list, though the other row is good. Two calls
// make two requests: the failure was not kept.
TEST_F(RouteCatalogueTest, AnUnreadableListFailsAndIsReadAgainNextTime) {
  QJsonArray rows = backend.table("zwift_routes");
  QJsonObject bad = rows[0].toObject();
  bad["distance_km"] = "far";
  rows[0] = bad;
  backend.setTable("zwift_routes", rows);
  EXPECT_THROW(await(catalogue.entries()), RecordFormatError);
  EXPECT_THROW(await(catalogue.entries()), RecordFormatError);
  EXPECT_EQ(tableRequests("zwift_routes").size(), 2);
}

// The name is matched by its key, so other capitals find the route, and the facts are then read by
// id, as the last request's "eq.7" shows. Segments come in ord order: "sprint" with 1, then "Epic
// KOM" with 2.
TEST_F(RouteCatalogueTest, ByNameFindsTheFactsWithSegments) {
  const auto facts = await(catalogue.byName("watopia", "ROAD TO SKY"));
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->id, 7);
  EXPECT_EQ(facts->finishType, "climb");
  EXPECT_EQ(facts->distanceKm, 17.5);
  ASSERT_EQ(facts->segments.size(), 2);
  EXPECT_EQ(facts->segments[0].slug, "sprint");
  EXPECT_EQ(facts->segments[1].name, "Epic KOM");
  EXPECT_EQ(facts->segments[1].avgIncline, 7.1);
  const auto read = tableRequests("zwift_routes").last();
  EXPECT_EQ(read.queryValue(u"id"), "eq.7");
  EXPECT_FALSE(await(catalogue.byName("Makuri", "Nowhere")));
}

// No row is an answer too: the second call for 404 is met without a request.
TEST_F(RouteCatalogueTest, AnUnknownRouteIsReadOnceAndRememberedAsNone) {
  EXPECT_FALSE(await(catalogue.facts(404)));
  EXPECT_FALSE(await(catalogue.facts(404)));
  EXPECT_EQ(tableRequests("zwift_routes").size(), 1);
}

// The failure is set up for one request, so the second call reaches the table and succeeds. Had
// the error been remembered like an unknown route, route 7 would stay missing.
TEST_F(RouteCatalogueTest, AFailedFactsReadCachesNothing) {
  backend.failWith("/rest/v1/zwift_routes", 500, R"({"message":"down"})", 1);
  EXPECT_ANY_THROW(await(catalogue.facts(7)));
  EXPECT_TRUE(await(catalogue.facts(7)));
}

}  // namespace
}  // namespace qor
