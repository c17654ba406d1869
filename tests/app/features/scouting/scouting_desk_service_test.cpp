// The scouting service's four reads against the demo league: the owned
// team, the roster, the team's context with or without the club's money,
// and the candidates of one specialty.
#include "app/features/scouting/scouting_api.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor::test {
namespace {

// The ids name rows of the demo league, so the expectations below hold only while its fixture data
// keeps these rows as the notes describe them.
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kMila = QStringLiteral("50000000-0000-4000-8000-00000000000c");  // no release clause
const QString kSami = QStringLiteral("50000000-0000-4000-8000-000000000012");  // wants out, climb
const QString kTove = QStringLiteral("50000000-0000-4000-8000-000000000030");  // free agent
const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");   // Harbour's sprinter

// No test here opens a window. Each one signs in, prepares the fake backend and then drives the
// service through run(), which hands back the task's result or throws its failure.
class ScoutingDeskServiceTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
  }
  void TearDown() override {
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Works on a local copy of the table, so nothing changes in the backend until setTable at the
  // end. An id that matches no row writes the table back as it was, without a failure.
  void patchRow(const char* table, const QString& id, const char* key, const QJsonValue& value) {
    QJsonArray rows = backend.table(QString::fromLatin1(table));
    for (int i = 0; i < rows.size(); ++i) {
      QJsonObject r = rows[i].toObject();
      if (r.value("id").toString() != id) continue;
      r.insert(QString::fromLatin1(key), value);
      // r is a copy of the array's element and has to be stored back, or the inserted value would
      // be lost.
      rows[i] = r;
    }
    backend.setTable(QString::fromLatin1(table), rows);
  }
  SupabaseScoutingService service;
};

TEST_F(ScoutingDeskServiceTest, TheOwnerReadsTeamRosterMoneyAndCandidates) {
  signInAs("manager@demo.qorvane.test");
  EXPECT_EQ(run(service.ownedTeamId(QStringLiteral("60000000-0000-4000-8000-000000000001"))), kHarbour);

  const QList<ScoutRosterEntry> roster = run(service.teamRoster(kHarbour));
  EXPECT_EQ(roster.size(), 7);

  const ScoutTeamContext team = run(service.teamContext(kHarbour));
  EXPECT_EQ(team.tier, 1);
  EXPECT_TRUE(team.balanceVisible);
  EXPECT_GT(team.clubBalance, 0);
  EXPECT_EQ(team.language, QStringLiteral("en"));
  EXPECT_EQ(team.commitment, QStringLiteral("hardcore"));

  const QList<ScoutCandidate> climbers = run(service.scoutCandidates(QStringLiteral("climber"), kHarbour));
  // The caller passes only specialty and team; the limit of 25 is the service's own. The whole
  // object is compared, so an extra or missing parameter fails as well.
  const QJsonObject sent = rpcRequests(QStringLiteral("fn_scout_candidates")).last().json().toObject();
  EXPECT_EQ(sent, (QJsonObject{{"p_team_id", kHarbour}, {"p_specialty", "climber"}, {"p_limit", 25}}));
  ASSERT_GE(climbers.size(), 7);
  // QHash::value gives a default candidate for an unknown id. The positive checks on Mila, Sami
  // and Tove therefore also prove that each of them was in the answer.
  QHash<QString, ScoutCandidate> byId;
  for (const ScoutCandidate& c : climbers) byId.insert(c.riderId, c);
  EXPECT_FALSE(byId.contains(QStringLiteral("60000000-0000-4000-8000-000000000002")));  // Harbour's own climber
  EXPECT_TRUE(byId.value(kMila).locked);
  EXPECT_EQ(byId.value(kSami).transferStatus, RiderTransferStatus::wantsOut);
  EXPECT_EQ(byId.value(kSami).ambition, Ambition::climb);
  EXPECT_EQ(byId.value(kSami).currentTier, 1);
  EXPECT_EQ(byId.value(kSami).contractSeasonsRemaining, 3);
  EXPECT_TRUE(byId.value(kTove).isFreeAgent);
  EXPECT_FALSE(byId.value(kTove).locked);
  // A free agent costs the plain market value.
  EXPECT_EQ(byId.value(kTove).fee(), byId.value(kTove).marketValue);
  // The tier is optional and stays empty for a rider without a team, so it cannot be mistaken for
  // a tier of 0.
  EXPECT_FALSE(byId.value(kTove).currentTier);
}

TEST_F(ScoutingDeskServiceTest, TheBalanceIsHiddenWhenTheFinancesDoNotComeBack) {
  signInAs("rider@demo.qorvane.test");
  // Only the finance call is refused, with PostgreSQL's code for insufficient privilege. The team
  // row still answers, so the tier of 1 must survive the refusal.
  backend.rpcError(QStringLiteral("fn_club_finance"), 403, QStringLiteral("42501"), QStringLiteral("not allowed"));
  const ScoutTeamContext refused = run(service.teamContext(kHarbour));
  EXPECT_FALSE(refused.balanceVisible);
  // A hidden balance also reads 0, so callers have to look at balanceVisible before using the
  // amount.
  EXPECT_EQ(refused.clubBalance, 0);
  EXPECT_EQ(refused.tier, 1);

  // No team row and no finances: nothing known, and no balance of 0 that
  // would price every candidate out.
  const ScoutTeamContext missing = run(service.teamContext(QStringLiteral("30000000-0000-4000-8000-0000000000ff")));
  EXPECT_FALSE(missing.tier);
  EXPECT_FALSE(missing.balanceVisible);
}

TEST_F(ScoutingDeskServiceTest, AMissingTeamRowStillTakesTheFinancesThatCameBack) {
  signInAs("manager@demo.qorvane.test");
  // The answer's team_id "x" is not the id asked for, and the balance is taken all the same.
  backend.setRpcResult(QStringLiteral("fn_club_finance"), QJsonObject{{"team_id", "x"}, {"balance", 4321}});
  const ScoutTeamContext team = run(service.teamContext(QStringLiteral("30000000-0000-4000-8000-0000000000ff")));
  EXPECT_TRUE(team.balanceVisible);
  EXPECT_EQ(team.clubBalance, 4321);
  EXPECT_FALSE(team.tier);
}

TEST_F(ScoutingDeskServiceTest, DissolvedTeamsUnknownSpecialtiesAndBadAnswers) {
  signInAs("manager@demo.qorvane.test");
  // A default QJsonValue is JSON null, which has to arrive as an empty optional and not as an
  // empty string.
  patchRow("riders", kBen, "specialty", QJsonValue());
  // Starts false, so the test also fails if Ben is missing from the roster.
  bool sawNone = false;
  for (const ScoutRosterEntry& e : run(service.teamRoster(kHarbour)))
    if (e.id == kBen) sawNone = !e.specialty.has_value();
  EXPECT_TRUE(sawNone);

  // The same owner got Harbour's id in the first test; with a dissolved date on the team the
  // answer is empty.
  patchRow("teams", kHarbour, "dissolved_at", QStringLiteral("2026-12-01T00:00:00Z"));
  EXPECT_FALSE(run(service.ownedTeamId(QStringLiteral("60000000-0000-4000-8000-000000000001"))));

  // Three malformed answers: an object in place of the list, a list holding a number, and a row
  // whose zrs is text. Each has to fail the call, because an empty or partial list would look like
  // a real result.
  for (const QJsonValue& answer : {QJsonValue(QJsonObject{}), QJsonValue(QJsonArray{1}),
                                   QJsonValue(QJsonArray{QJsonObject{{"rider_id", "r"}, {"zrs", "high"}}})}) {
    backend.setRpcResult(QStringLiteral("fn_scout_candidates"), answer);
    EXPECT_THROW(run(service.scoutCandidates(QStringLiteral("climber"), kHarbour)), std::exception);
  }
}

}  // namespace
}  // namespace qor::test
