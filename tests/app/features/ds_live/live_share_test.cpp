// Live sharing and race summaries against the local backend with the demo
// league, and the state a card holds over them while reads and saves fail.
#include "app/core/config/app_flags.h"
#include "app/features/ds_live/services/ds_live_api.h"
#include "app/features/ds_live/services/live_share_state.h"
#include "lib/backend/backend_errors.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>

namespace qor::test {
namespace {

// Runs the sharing and summary calls against a local backend, first directly through the two API
// classes and then through the state objects that hold their results. The API tests settle which
// answers mean "off" or "no summary" and which errors reach the caller. The state tests break or
// delay single replies to check that an unread value stays unknown and that old values survive a
// failure. Requests are counted where a refused call would otherwise look like a success.
const QString kStage3 = QStringLiteral("40000000-0000-4000-8000-000000000003");
const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");

class LiveShareTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // The override is shared by the whole process, so TearDown has to remove it or later tests
    // would run with the live views on.
    AppFlags::debugOverrides()[AppFlag::dsLive] = true;
    loadDemoLeague();
  }
  void TearDown() override {
    AppFlags::debugOverrides().remove(AppFlag::dsLive);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  int sentTo(const char* fn) const {
    return int(backend.requestsTo(QStringLiteral("/rest/v1/rpc/") + QString::fromLatin1(fn)).size());
  }
  // A summary without a name adds an empty string, so the list keeps its length and order in
  // comparisons.
  QStringList namesOf(const QList<LiveRaceSummary>& list) const {
    QStringList out;
    for (const LiveRaceSummary& s : list) out << s.name.value_or(QString());
    return out;
  }
  SupabaseDsLiveApi share;
  SupabaseLiveSummaryApi summaries;
};

TEST_F(LiveShareTest, ARiderSwitchesSharingAndTheBackendKeepsIt) {
  signInAs("newcomer@demo.qorvane.test");
  EXPECT_FALSE(run(share.myShare())) << "nobody agreed yet";
  EXPECT_TRUE(run(share.setShare(true)));
  EXPECT_EQ(backend.requestsTo("/rest/v1/rpc/fn_set_live_share").last().json(),
            QJsonObject({{"p_share", true}, {"p_version", "2026-10-16"}}));
  EXPECT_TRUE(run(share.myShare()));

  signInAs("rider@demo.qorvane.test");
  EXPECT_TRUE(run(share.myShare()));
  // setShare answers with the stored choice, not with success: false here means sharing is now
  // off.
  EXPECT_FALSE(run(share.setShare(false)));
  EXPECT_FALSE(run(share.myShare()));

  run(SupabaseService::client().auth().signOut());
  // Signed out, the read throws instead of answering false, so a lost session can't pass for a
  // rider who declined.
  EXPECT_THROW(run(share.myShare()), backend::RestError);
  backend.setRpcResult(QStringLiteral("fn_my_live_share"), QJsonValue());
  EXPECT_FALSE(run(share.myShare())) << "an empty answer is no consent";
}

TEST_F(LiveShareTest, SummariesComeForTheTeamsStaffAndForTheRiderHimself) {
  signInAs("manager@demo.qorvane.test");
  EXPECT_EQ(namesOf(run(summaries.team("stage", kStage3))),
            QStringList({"Elin Novak", "Cleo Petit", "Mara Lind", "Tomas Reyes"}));
  EXPECT_TRUE(run(summaries.team("stage", kStage4)).isEmpty()) << "not raced yet";
  // For an unknown race the backend raises P0002, which the team read turns into an empty list,
  // the same result as for a race not yet run.
  EXPECT_TRUE(run(summaries.team("stage", "40000000-0000-4000-8000-0000000000ff")).isEmpty()) << "P0002";

  const std::optional<LiveRaceSummary> mara = run(summaries.mine("stage", kStage3));
  ASSERT_TRUE(mara);
  EXPECT_EQ(mara->finishPos, 6);
  EXPECT_EQ(mara->zoneS, QList<double>({260, 820, 900, 460, 160}));
  EXPECT_FALSE(mara->powerZones());
  EXPECT_FALSE(run(summaries.mine("zrl", kStage3))) << "another kind of race";
  EXPECT_FALSE(run(summaries.mine("stage", kStage4)));

  signInAs("rider@demo.qorvane.test");
  EXPECT_EQ(run(summaries.mine("stage", kStage3))->name, QStringLiteral("Tomas Reyes"));
  EXPECT_THROW(run(summaries.team("stage", kStage3)), backend::RestError) << "riders read only their own";
}

TEST_F(LiveShareTest, OnlyTheListedCodesReadAsNoSummaries) {
  signInAs("manager@demo.qorvane.test");
  struct Case {
    const char* code;
    bool teamEmpty;  // else the error reaches the caller
    bool mineNone;
  };
  // All cases use status 404, so only the code decides. PGRST202 and 42883 mean the function does
  // not exist, and both reads then report nothing. P0002 is empty for the team read but an error
  // for the rider's own. 42501, a refused permission, is thrown by both.
  const Case cases[] = {
      {"P0002", true, false}, {"PGRST202", true, true}, {"42883", true, true}, {"42501", false, false}};
  for (const Case& c : cases) {
    const QString code = QString::fromLatin1(c.code);
    backend.rpcError(QStringLiteral("fn_team_live_summaries"), 404, code, QStringLiteral("no"));
    backend.rpcError(QStringLiteral("fn_my_live_summaries"), 404, code, QStringLiteral("no"));
    if (c.teamEmpty)
      EXPECT_TRUE(run(summaries.team("stage", kStage3)).isEmpty()) << c.code;
    else
      EXPECT_THROW(run(summaries.team("stage", kStage3)), backend::RestError) << c.code;
    if (c.mineNone)
      EXPECT_FALSE(run(summaries.mine("stage", kStage3))) << c.code;
    else
      EXPECT_THROW(run(summaries.mine("stage", kStage3)), backend::RestError) << c.code;
  }
}

TEST(LiveRaceSummaryTest, RowsAreReadByTheirOwnRules) {
  // Starts from the one field a row can't do without, race_id, so each case shows only the field
  // it is about.
  const auto row = [](QJsonObject extra) {
    QJsonObject r{{"race_id", "r1"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) r.insert(it.key(), it.value());
    return r;
  };
  EXPECT_FALSE(LiveRaceSummary::fromJson(QJsonObject{{"race_kind", "stage"}}));
  EXPECT_FALSE(LiveRaceSummary::fromJson(QJsonObject{{"race_id", 7}}));
  // A row without a race_kind reads as "zrl".
  EXPECT_EQ(LiveRaceSummary::fromJson(row({}))->raceKind, QStringLiteral("zrl"));

  const struct {
    QJsonValue zones;
    QList<double> read;
  } zones[] = {
      {QJsonArray{1, 2, 3, 4}, {}},
      {QJsonArray{1, 2, 3, 4, 5, 6}, {}},
      {QJsonArray{1, "x", 3, 4, 5}, {1, 0, 3, 4, 5}},
      {QJsonObject{}, {}},
  };
  for (const auto& z : zones) EXPECT_EQ(LiveRaceSummary::fromJson(row({{"zone_s", z.zones}}))->zoneS, z.read);

  const std::optional<LiveRaceSummary> s =
      LiveRaceSummary::fromJson(row({{"avg_w", 251.9}, {"max_w", 1e20}, {"avg_hr", "160"}, {"finish_pos", -3.7}}));
  EXPECT_EQ(s->avgW, 251);
  EXPECT_EQ(s->maxW, std::nullopt) << "out of range is no number";
  EXPECT_EQ(s->avgHr, std::nullopt);
  EXPECT_EQ(s->finishPos, -3);
}

TEST_F(LiveShareTest, AFailedReadOfTheChoiceStaysUnknownAndNothingCanBeSaved) {
  signInAs("rider@demo.qorvane.test");
  LiveShareState state;
  // The last argument limits the failure to one request, so the second load below gets through.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_my_live_share"), 503, {}, 1);
  run(state.load());
  EXPECT_EQ(state.share(), std::nullopt) << "a failed read is not \"off\"";
  EXPECT_TRUE(state.loadError());
  EXPECT_FALSE(state.canSave());
  // set returns an error text or nothing, and a refused save also returns nothing. Only the
  // request count shows that no call was made.
  EXPECT_EQ(run(state.set(false)), std::nullopt);
  EXPECT_EQ(sentTo("fn_set_live_share"), 0) << "no save over a value nobody read";

  run(state.load());  // Retry
  EXPECT_EQ(state.share(), true);
  EXPECT_FALSE(state.loadError());

  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_set_live_share"), 503, {}, 1);
  EXPECT_EQ(run(state.set(false)), LiveShareState::saveFailedText());
  EXPECT_EQ(state.share(), true) << "a failed save keeps the old value";
  // Busy has to clear after a failure too, or the next save would be refused.
  EXPECT_FALSE(state.busy());
  EXPECT_EQ(run(state.set(false)), std::nullopt);
  EXPECT_EQ(state.share(), false);
}

TEST_F(LiveShareTest, ASecondFlipWhileSavingSendsNothing) {
  signInAs("rider@demo.qorvane.test");
  LiveShareState state;
  run(state.load());
  backend.delayReplies(QStringLiteral("/rest/v1/rpc/fn_set_live_share"), 200, 1);
  // A QCoro task starts running when called, so the state is already busy before anything waits on
  // it. The delayed reply keeps this save open while the second one is tried.
  QCoro::Task<std::optional<QString>> first = state.set(false);
  EXPECT_TRUE(state.busy());
  EXPECT_FALSE(state.canSave());
  EXPECT_EQ(run(state.set(true)), std::nullopt);
  // The task can't be copied, so it is moved into run. The first choice, off, is the one that
  // stands.
  EXPECT_EQ(run(std::move(first)), std::nullopt);
  EXPECT_EQ(sentTo("fn_set_live_share"), 1);
  EXPECT_EQ(state.share(), false);
}

TEST_F(LiveShareTest, AFailedSummariesReadIsAnErrorNotAnEmptyRace) {
  signInAs("manager@demo.qorvane.test");
  // The first argument picks the source: false reads the team's summaries, true the signed-in
  // rider's own.
  LiveSummariesState team(false, QStringLiteral("stage"), kStage3);
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_live_summaries"), 500, {}, 1);
  run(team.load());
  // No value means nothing was ever read, while an empty list means the race has no summaries. A
  // view needs both to tell an error from an empty race.
  EXPECT_EQ(team.summaries(), std::nullopt);
  EXPECT_TRUE(team.loadError());
  run(team.load());
  ASSERT_TRUE(team.summaries());
  EXPECT_EQ(team.summaries()->size(), 4);

  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_live_summaries"), 500, {}, 1);
  run(team.load());
  EXPECT_EQ(team.summaries()->size(), 4) << "what was shown stays beside the error";
  EXPECT_TRUE(team.loadError());

  LiveSummariesState mine(true, QStringLiteral("stage"), kStage4);
  run(mine.load());
  EXPECT_EQ(mine.summaries(), QList<LiveRaceSummary>()) << "a race without a summary is an empty list";
}

TEST_F(LiveShareTest, WithTheLiveViewsOffNothingIsRead) {
  // Replaces the override from SetUp before the state objects are made; their loads must then
  // return without sending a request.
  AppFlags::debugOverrides()[AppFlag::dsLive] = false;
  signInAs("manager@demo.qorvane.test");
  LiveShareState share;
  LiveSummariesState team(false, QStringLiteral("stage"), kStage3);
  run(share.load());
  run(team.load());
  EXPECT_EQ(sentTo("fn_my_live_share") + sentTo("fn_team_live_summaries"), 0);
}

}  // namespace
}  // namespace qor::test
