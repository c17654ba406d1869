// Opening the live view of the demo league's Stage 4: who may watch, the
// line-up's riders with what is known about them, and the course, over the
// local backend; reads behind the first two fail quietly.
#include "app/features/ds_live/services/ds_live_race_loader.h"
#include "app/features/ds_live/services/ds_live_api.h"
#include "lib/backend/backend_errors.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>

namespace qor::test {
namespace {

// Each test signs in a demo user, runs the loader's coroutine to its end through load(), and
// checks the DsLiveRace that comes back. The signed-in user decides the context; canned replies
// set on the backend stand in for single procedures and must be in place before load() is called.
// Three outcomes are kept apart: a filled race, an empty optional when there is no live view, and
// a thrown error when the context read itself breaks. The radio panel comes through a replaceable
// reader instead of the backend, and the course lookup is also tested on its own.
const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");

class DsLiveRaceLoaderTest : public ViewWindowTest {
 protected:
  // The base fixture goes up first and comes down last, so the demo league is loaded and left
  // while the base fixture is in place.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
  }
  void TearDown() override {
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Every call loads afresh, so a test can change the user or a canned reply between two calls and
  // compare the results.
  std::optional<DsLiveRace> load() { return run(loadDsLiveRace(RaceDayKind::stage, kStage4)); }
  static QStringList namesOf(const QList<LiveRosterRider>& riders) {
    QStringList out;
    for (const LiveRosterRider& r : riders) out << r.name;
    return out;
  }
};

TEST_F(DsLiveRaceLoaderTest, TheStaffGetTheTeamTopicAndTheLineUpInSlotOrder) {
  signInAs("manager@demo.qorvane.test");
  const std::optional<DsLiveRace> race = load();
  ASSERT_TRUE(race);
  EXPECT_TRUE(race->context.watch);
  // The topic is built as kind, race id, team id; a rider's own topic adds his id as one more
  // part.
  EXPECT_EQ(race->context.topic, "ds-live:stage:" + kStage4 + ":30000000-0000-4000-8000-000000000001");
  EXPECT_EQ(race->context.frameEvery, std::chrono::seconds(2));
  const LiveRoster& roster = race->roster;
  EXPECT_EQ(namesOf(roster.riders),
            QStringList({"Cleo Petit", "Tomas Reyes", "Mara Lind", "Elin Novak", "Ben Ivanova"}))
      << "the reserve has no slot and comes last";
  EXPECT_EQ(roster.kind, "stage");
  EXPECT_EQ(roster.title, race->race.title);
  EXPECT_EQ(roster.subtitle, race->race.kicker);
  EXPECT_EQ(roster.teamName, "Harbour Flyers");
  EXPECT_EQ(roster.bySlot(3)->instructions, "Call the moves; keep Cleo out of the wind until the last climb.");
  EXPECT_EQ(roster.bySlot(4)->instructions, std::nullopt);
  EXPECT_EQ(roster.byRk(kTomas)->hrMax, 193);
  EXPECT_TRUE(roster.byRk(kTomas)->sharesLive);
  EXPECT_FALSE(roster.riders.last().sharesLive) << "Ben has not agreed";
  EXPECT_EQ(roster.byRk(kTomas)->onRadio, std::nullopt) << "no team panel to read";
  EXPECT_EQ(race->course.route, "Royal Pump Room 8") << race->course.label().toStdString();
  EXPECT_GT(race->course.lengthM, 0);
}

TEST_F(DsLiveRaceLoaderTest, ARiderGetsHisOwnTopicAndOthersNoLiveView) {
  signInAs("rider@demo.qorvane.test");
  const std::optional<DsLiveRace> race = load();
  // Not being allowed to watch is no empty result: the race still loads, with watch false and a
  // reason to show.
  ASSERT_TRUE(race);
  EXPECT_FALSE(race->context.watch);
  EXPECT_EQ(race->context.meRk, kTomas);
  EXPECT_EQ(race->context.meTopic, race->context.topic + ":" + kTomas);
  EXPECT_TRUE(race->context.reason);

  signInAs("newcomer@demo.qorvane.test");
  EXPECT_FALSE(load()) << "a race without a live view for him";
  // A 404 with PGRST202 means the procedure does not exist, which counts as no live view. The 500
  // set below replaces it and has to reach the caller as an exception.
  backend.rpcError(QStringLiteral("fn_ds_live_context"), 404, QStringLiteral("PGRST202"), QStringLiteral("gone"));
  signInAs("manager@demo.qorvane.test");
  EXPECT_FALSE(load()) << "a backend without the procedure";
  backend.rpcError(QStringLiteral("fn_ds_live_context"), 500, QStringLiteral("XX000"), QStringLiteral("down"));
  EXPECT_THROW(load(), backend::RestError);
}

TEST_F(DsLiveRaceLoaderTest, RidersAreEnrichedAndAFailedEnrichmentLeavesTheirFieldsOut) {
  signInAs("manager@demo.qorvane.test");
  backend.setRpcResult(QStringLiteral("fn_rider_zwift"),
                       QJsonObject{{"zp_category", "A"}, {"velo", 1688.5}, {"ftp_w", 301.7}, {"weight_kg", 64.2}});
  backend.setRpcResult(QStringLiteral("fn_rider_training_days"),
                       QJsonArray{QJsonObject{{"day", "d1"}, {"ctl", 70}, {"atl", 90}},
                                  QJsonObject{{"day", "d2"}, {"ctl", 71.5}, {"atl", 88}}});
  const std::optional<DsLiveRace> race = load();
  ASSERT_TRUE(race);
  const LiveRosterRider cleo = *race->roster.bySlot(1);
  EXPECT_EQ(cleo.zpCategory, "A");
  // The fraction is cut off, not rounded: 301.7 becomes 301, where rounding would give 302.
  EXPECT_EQ(cleo.ftpW, 301);
  EXPECT_EQ(cleo.weightKg, 64.2);
  EXPECT_EQ(cleo.ctl, 71.5) << "the last training day";
  const QJsonObject asked = backend.requestsTo("/rest/v1/rpc/fn_rider_training_days").first().json().toObject();
  EXPECT_EQ(asked.value("p_days").toInt(), 7);

  // These errors replace the canned results above. The instructions must survive them, since they
  // come with the line-up and not from the enrichment.
  backend.rpcError(QStringLiteral("fn_rider_zwift"), 500, QStringLiteral("XX000"), QStringLiteral("down"));
  backend.rpcError(QStringLiteral("fn_rider_training_days"), 500, QStringLiteral("XX000"), QStringLiteral("down"));
  const std::optional<DsLiveRace> quiet = load();
  ASSERT_TRUE(quiet) << "enrichment fails quietly";
  EXPECT_EQ(quiet->roster.bySlot(1)->zpCategory, std::nullopt);
  EXPECT_EQ(quiet->roster.bySlot(1)->instructions, "Save it for the last climb");
}

QCoro::Task<std::optional<RaceDayRadioPanel>> cleoOnRadio(QString) {
  RaceDayRadioPanel panel;
  panel.onRadio.append(RadioMember{QStringLiteral("Cleo Petit")});
  co_return panel;
}

// The co_return after the throw is never reached, but it makes this function a coroutine, so the
// exception surfaces when the task is awaited and not at the call.
QCoro::Task<std::optional<RaceDayRadioPanel>> radioDown(QString) {
  throw std::runtime_error("discord down");
  co_return std::nullopt;
}

TEST_F(DsLiveRaceLoaderTest, WhoIsOnTheRadioIsKnownOnlyWhenThePanelWasRead) {
  signInAs("manager@demo.qorvane.test");
  // The reader is shared state reached by reference. It is put back before the first ASSERT,
  // because a failing ASSERT leaves the test at once and would leak the fake into later tests.
  const RadioPanelReader before = radioPanelReader();
  radioPanelReader() = cleoOnRadio;
  const std::optional<DsLiveRace> race = load();
  radioPanelReader() = radioDown;
  const std::optional<DsLiveRace> down = load();
  radioPanelReader() = before;
  ASSERT_TRUE(race && down);
  EXPECT_EQ(race->roster.bySlot(1)->onRadio, true);
  // Tomas is false because the panel was read and lists only Cleo; with no panel read the value
  // stays empty.
  EXPECT_EQ(race->roster.bySlot(2)->onRadio, false);
  EXPECT_EQ(down->roster.bySlot(1)->onRadio, std::nullopt) << "an unread panel is no \"off the radio\"";
}

TEST_F(DsLiveRaceLoaderTest, ACourseWithoutCatalogueFactsIsThePlainOne) {
  signInAs("manager@demo.qorvane.test");
  // Drops the requests made so far, so the emptiness check below sees only what the course lookup
  // asks.
  backend.clearRequests();
  const LiveCourse watopia = run(liveCourseFor(QStringLiteral("Watopia")));
  EXPECT_EQ(watopia, plainLiveCourse(QStringLiteral("Watopia")));
  // Literal values pin the plain course itself, which the comparison with plainLiveCourse alone
  // would not.
  EXPECT_EQ(watopia.route, "Route");
  EXPECT_EQ(watopia.lengthM, 30000);
  EXPECT_TRUE(backend.requestsTo("/rest/v1/zwift_routes").isEmpty()) << "nothing asked without a route";
  const LiveCourse unknown = run(liveCourseFor(std::nullopt, std::nullopt, qint64(424242)));
  EXPECT_EQ(unknown, plainLiveCourse());
  EXPECT_EQ(unknown.world, "Zwift");
}

}  // namespace
}  // namespace qor::test
