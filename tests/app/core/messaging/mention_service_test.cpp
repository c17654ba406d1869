/*
 * Checks how mention targets get their handles and match a query, how mentions are turned into
 * stored JSON and back, and how the service searches. A search lists the matching groups first and
 * then riders from the backend: by name prefix over all riders without a team, or from the team's
 * roster with one. The service tests share the fake backend and a LeagueCache installed as the
 * global instance, and inspect the recorded table requests as well as the result.
 */
#include "app/core/messaging/mention_service.h"
#include "app/core/messaging/mention_codec.h"

#include "app/core/league/league_cache.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

namespace qor {
namespace {

// Order is kept, so comparing handles also checks the ranking.
QStringList handles(const QList<MentionTarget>& targets) {
  QStringList out;
  for (const auto& t : targets) out.append(t.handle);
  return out;
}

// The name is a QJsonValue rather than a string so that a test can pass null.
QJsonObject rider(const char* id, const QJsonValue& name) {
  return QJsonObject{{"id", id}, {"display_name", name}, {"avatar_url", QJsonValue::Null}, {"zwift_id", 1}};
}

TEST(MentionTargetTest, HandlesAndMatching) {
  // The slug is lower case, and a run of characters other than plain letters and digits becomes
  // one underscore: the space and the "Ö" before "dman" give a single one. In "Ödön" the leading
  // run vanishes and the inner one stays, hence "d_n".
  EXPECT_EQ(mentionSlug("Anna-Lena Ödman"), "anna_lena_dman");
  EXPECT_EQ(mentionSlug("J.R. Smith 2"), "j_r_smith_2");
  EXPECT_EQ(mentionSlug("Ödön"), "d_n");
  // A name with nothing left for the slug still gives a target, with a bare "@"; only a blank or
  // null name gives none.
  EXPECT_EQ(MentionTarget::rider(rider("r1", "日本"))->handle, "@");
  EXPECT_FALSE(MentionTarget::rider(rider("r1", "  ")));
  EXPECT_FALSE(MentionTarget::rider(rider("r1", QJsonValue::Null)));

  const auto& groups = MentionTarget::groups();
  // Stops the test here on a wrong size, because groups[1] is indexed below.
  ASSERT_EQ(groups.size(), 5);
  EXPECT_EQ(handles(groups), (QStringList{"@team", "@captains", "@management", "@riders", "@everyone"}));
  EXPECT_TRUE(groups[1].matches("CAP"));
  EXPECT_FALSE(groups[1].matches("tains"));  // groups match from the start only
  const auto anna = *MentionTarget::rider(rider("r1", " Anna Captain "));
  EXPECT_EQ(anna.displayName, "Anna Captain");
  EXPECT_TRUE(anna.matches("capt"));  // riders match anywhere in the name
  EXPECT_TRUE(anna.matches(""));
}

TEST(MentionCodecTest, EncodeAndDecode) {
  // An id that names a group is stored with type "role"; another id is taken for a rider.
  EXPECT_EQ(encodeMentions({"team", "r1"}), (QJsonArray{QJsonObject{{"type", "role"}, {"value", "team"}},
                                                        QJsonObject{{"type", "rider"}, {"value", "r1"}}}));
  // Decoding accepts objects and bare strings. "captains" is sorted to the groups and "r2" to the
  // riders, while the number 5 and the object with a numeric value are skipped.
  const QJsonArray stored{QJsonObject{{"type", "role"}, {"value", "team"}},
                          QJsonObject{{"type", "rider"}, {"value", "r1"}},
                          "captains",
                          "r2",
                          5,
                          QJsonObject{{"value", 7}}};
  EXPECT_EQ(decodeMentions(stored), (DecodedMentions{{"r1", "r2"}, {"team", "captains"}}));
  EXPECT_EQ(decodeMentions(QJsonObject{{"a", 1}}), DecodedMentions{});
  EXPECT_EQ(decodeMentions(QJsonValue::Null), DecodedMentions{});
}

class MentionServiceTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    // The global points at a member of this fixture, so TearDown has to clear it before the member
    // is destroyed.
    LeagueCache::setInstanceForTesting(&cache);
    // Two names start with "Cap", one of them with a percent sign, to exercise prefix matching and
    // its escaping.
    backend.setTable("riders", QJsonArray{rider("r1", "Anna"), rider("r2", "Bert"), rider("r3", "Cap Tain"),
                                          rider("r4", "Zed"), rider("r5", "Yara"), rider("r6", "Cap 50% off")});
  }
  void TearDown() override {
    LeagueCache::setInstanceForTesting(nullptr);
    FakeBackendServiceTest::TearDown();
  }
  LeagueCache cache;
};

TEST_F(MentionServiceTest, WithoutATeamAnEmptyQueryGivesTheGroupsAndThreeRidersFromTheEnd) {
  const auto found = await(MentionService::instance().search(""));
  EXPECT_EQ(handles(found),
            (QStringList{"@team", "@captains", "@management", "@riders", "@everyone", "@zed", "@yara", "@cap_tain"}));
  const auto sent = tableRequests("riders").last();
  // Five groups plus three riders make eight; the search for "cap" below matches one group and
  // asks for seven riders.
  EXPECT_EQ(sent.queryValue(u"limit"), "3");
  EXPECT_EQ(sent.queryValue(u"order"), "display_name.desc.nullslast");
  EXPECT_FALSE(sent.hasQueryItem(u"display_name"));
}

TEST_F(MentionServiceTest, TheQueryIsMatchedLiterallyAsANamePrefix) {
  const auto found = await(MentionService::instance().search("cap"));
  EXPECT_EQ(handles(found), (QStringList{"@captains", "@cap_tain", "@cap_50_off"}));
  EXPECT_EQ(tableRequests("riders").last().queryValue(u"display_name"), "ilike.cap%");
  EXPECT_EQ(tableRequests("riders").last().queryValue(u"limit"), "7");

  // In a LIKE pattern % and _ are wildcards, so typed ones are escaped with a backslash. Only the
  // final % is left to mean "anything after the prefix".
  await(MentionService::instance().search("cap 50%_"));
  EXPECT_EQ(tableRequests("riders").last().queryValue(u"display_name"), "ilike.cap 50\\%\\_%");
}

TEST_F(MentionServiceTest, WithATeamTheRosterIsSearchedAndAFailureLeavesTheGroups) {
  signIn();
  backend.setRpcResult("fn_current_team_riders",
                       json(R"([{"rider_id":"r1","team_id":"t1"},{"rider_id":"r3","team_id":"t1"},
                                 {"rider_id":"r4","team_id":"t1"}])"));
  // Bert's row belongs to t2, so the read has to filter by team to leave him out.
  backend.setTable("team_riders", QJsonArray{QJsonObject{{"rider_id", "r1"}, {"team_id", "t1"}, {"status", "active"}},
                                             QJsonObject{{"rider_id", "r3"}, {"team_id", "t1"}, {"status", "active"}},
                                             QJsonObject{{"rider_id", "r4"}, {"team_id", "t1"}, {"status", "active"}},
                                             QJsonObject{{"rider_id", "r2"}, {"team_id", "t2"}, {"status", "active"}}});
  backend.rest().joinEmbed("team_riders", "riders", "rider_id", "id", false);
  // "tain" is inside "Cap Tain": a roster rider matches anywhere in the name.
  EXPECT_EQ(handles(await(MentionService::instance().search("tain", QStringLiteral("t1")))), QStringList{"@cap_tain"});
  const auto read = tableRequests("team_riders").last();
  EXPECT_EQ(read.queryValue(u"team_id"), "eq.t1");
  EXPECT_EQ(read.queryValue(u"status"), "eq.active");

  backend.failWith("/rest/v1/team_riders", 500, R"({"message":"down"})");
  // Zed is on the roster and contains an "e", so his absence shows that the riders were lost with
  // the failed read while the group match remained.
  EXPECT_EQ(handles(await(MentionService::instance().search("e", QStringLiteral("t1")))), QStringList{"@everyone"});
}

}  // namespace
}  // namespace qor
