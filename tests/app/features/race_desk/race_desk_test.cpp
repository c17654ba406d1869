/*
 * Checks which teams a context opens on the race desk and coach lists, then drives RaceDeskLoad
 * against a fake backend. The access functions are plain calls checked from a table of contexts.
 * The load tests share a signed-in fixture: setTeam or load starts asynchronous work, and a
 * finished result is read once state().loading is false. Request counts on the backend show which
 * reads a given path made or skipped.
 */
#include "app/core/team/team_context.h"
#include "app/features/coach/coach_api.h"
#include "app/features/race_desk/race_desk_api.h"
#include "lib/base/async.h"
#include "tests/app/features/staff/team_tools_fixture.h"
#include "tests/support/fake_backend/fake_race_plan.h"

namespace qor::test {
namespace {

// A null `own` leaves teamId as TeamContext creates it, and `loaded` false stands for capabilities
// that could not be read.
TeamContext contextWith(std::initializer_list<std::pair<const char*, QStringList>> teams, const char* own,
                        bool loaded = true) {
  TeamContext c;
  for (const auto& [id, keys] : teams)
    c.capabilitiesByTeam.insert(QString::fromLatin1(id), QSet<QString>(keys.begin(), keys.end()));
  if (own) c.teamId = QString::fromLatin1(own);
  c.capabilitiesLoaded = loaded;
  return c;
}

TEST(RaceDeskAccess, TeamsRightsAndThePermissionsMessage) {
  // The teams go in as a, b, own, yet the desk list expected below is own, a: the own team moves
  // to the front, and b, with only training.view, appears in the coach list alone.
  const TeamContext mixed =
      contextWith({{"a", {"zrl.lineup"}}, {"b", {"training.view"}}, {"own", {"lineup.edit"}}}, "own");
  TeamContext viewing = mixed;
  viewing.viewAsTeamId = QStringLiteral("x");
  viewing.isLeagueAdmin = true;
  const TeamContext unread = contextWith({}, "own", false);
  const TeamContext nothing = contextWith({}, nullptr, false);
  // rightsOnFirst is compared only when the desk list has an entry, so its value in the last two
  // rows has no effect.
  const struct {
    const char* name;
    const TeamContext* context;
    QStringList desk, coach;
    bool rightsOnFirst;
    bool failedWhenSignedIn;
  } cases[] = {
      {"own team listed first, zrl.lineup gives no League rights", &mixed, {"own", "a"}, {"b"}, true, false},
      {"an admin viewing a team gets that team alone", &viewing, {"x"}, {"x"}, true, false},
      {"capabilities that failed leave the own team with rights", &unread, {"own"}, {"own"}, true, false},
      {"nothing known: the permissions message", &nothing, {}, {}, true, true},
      {"no context", nullptr, {}, {}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList desk = raceDeskTeams(c.context);
    EXPECT_EQ(desk, c.desk);
    EXPECT_EQ(coachTeams(c.context), c.coach);
    // first() needs a non-empty list, so the rights check is skipped where no team is open.
    if (!desk.isEmpty()) {
      EXPECT_EQ(raceDeskLeagueRights(c.context, desk.first()), c.rightsOnFirst);
    }
    EXPECT_EQ(deskPermissionsFailed(c.context, desk, true), c.failedWhenSignedIn);
    EXPECT_FALSE(deskPermissionsFailed(c.context, desk, false));  // signed out: the plain empty desk
  }
  // Team a is in the desk list through zrl.lineup but still has no League rights; an id the
  // context does not hold gets none either.
  EXPECT_FALSE(raceDeskLeagueRights(&mixed, QStringLiteral("a")));
  EXPECT_FALSE(raceDeskLeagueRights(&mixed, QStringLiteral("unknown")));

  const QStringList teams{"a", "b"};
  EXPECT_EQ(deskChosenTeam(teams, QStringLiteral("b")), "b");
  // A chosen id that is no longer in the list falls back to the first team, here a; an empty list
  // gives no choice at all.
  EXPECT_EQ(deskChosenTeam(teams, QStringLiteral("gone")), "a");
  EXPECT_FALSE(deskChosenTeam({}, std::nullopt));
  // Names are wanted when there are several teams and some are still unnamed: a and b with none
  // known gives true, both known gives false, and a single team gives false even when unnamed.
  EXPECT_TRUE(deskNamesWanted(teams, {}));
  EXPECT_FALSE(deskNamesWanted(teams, teams));
  EXPECT_FALSE(deskNamesWanted({"a"}, {}));
}

// The desk procedure answering from the test, each call held until released.
class HeldRacePlanApi : public SupabaseRacePlanApi {
 public:
  // Each call makes its own gate and records it with the team id before suspending, so pending[i]
  // belongs to calls[i]. The shared pointer keeps the Completer at one address when the vector
  // grows.
  QCoro::Task<std::optional<RaceDesk>> raceDesk(QString teamId) override {
    auto gate = std::make_shared<Completer<std::optional<RaceDesk>>>();
    pending.push_back(gate);
    calls.append(teamId);
    co_return co_await *gate;
  }
  static std::optional<RaceDesk> deskOf(const QString& teamId) {
    RaceDesk d;
    d.teamId = teamId;
    return d;
  }
  QStringList calls;
  std::vector<std::shared_ptr<Completer<std::optional<RaceDesk>>>> pending;
};

QCoro::Task<std::optional<QString>> inLeague(QString) {
  co_return QStringLiteral("league");
}
QCoro::Task<std::optional<QString>> outside(QString) {
  co_return QStringLiteral("zrl_only");
}
// The co_return after the throw is what makes this a coroutine: the exception is kept in the task
// and appears when it is awaited, not at the call.
QCoro::Task<std::optional<QString>> statusFails(QString) {
  throw std::runtime_error("offline");
  co_return std::nullopt;
}

class RaceDeskLoadTest : public TeamToolsTest {
 protected:
  void SetUp() override {
    TeamToolsTest::SetUp();
    installFakeRacePlan(backend);
    signInAs("manager@demo.qorvane.test");
  }
  // The instance is reset so that the next test does not reach an api object that lived on this
  // test's stack.
  void TearDown() override {
    RacePlanApi::setInstanceForTesting(nullptr);
    TeamToolsTest::TearDown();
  }
  // ASSERT_TRUE here ends only this helper, not the calling test, so callers assert that the desk
  // is present before they dereference it.
  void loadUntilDone(RaceDeskLoad& load, RaceDeskLoad::Team team) {
    load.setTeam(std::move(team));
    ASSERT_TRUE(waitFor([&] { return !load.state().loading; }));
  }
  qsizetype deskCalls() const { return backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_race_desk")).size(); }
  qsizetype teamReads() const { return backend.requestsTo(QStringLiteral("/rest/v1/teams")).size(); }
};

TEST_F(RaceDeskLoadTest, TheLeagueDeskOrTheZrlDeskByStatusAndRights) {
  const QString harbour = QString::fromLatin1(kHarbour);
  {
    RaceDeskLoad load(&inLeague);
    loadUntilDone(load, {harbour, true, {}});
    ASSERT_TRUE(load.state().desk.has_value());
    EXPECT_EQ(load.state().desk->teamId, harbour);
    EXPECT_FALSE(load.state().zrlOnly || load.state().error);
  }
  {
    // A failing status read counts as inside the League.
    RaceDeskLoad load(&statusFails);
    loadUntilDone(load, {harbour, true, {}});
    EXPECT_TRUE(load.state().desk.has_value());
  }
  // Both loads above reached the desk procedure; the count is kept here and must be unchanged
  // after the two ZRL blocks.
  const qsizetype calls = deskCalls();
  {
    // Without the League right: the ZRL desk, named from "teams", no desk call.
    RaceDeskLoad load(&inLeague);
    loadUntilDone(load, {harbour, false, {}});
    EXPECT_TRUE(load.state().zrlOnly);
    EXPECT_FALSE(load.state().outsideLeague);
    EXPECT_EQ(load.state().teamName, QStringLiteral("Harbour Flyers"));
    EXPECT_FALSE(load.state().desk.has_value());
  }
  {
    // Outside the League: a known name is not read again.
    const qsizetype reads = teamReads();
    // The rights flag is true this time, so the status alone selects the ZRL desk, and
    // outsideLeague tells this case from a missing right.
    RaceDeskLoad load(&outside);
    loadUntilDone(load, {harbour, true, {{harbour, QStringLiteral("Known")}}});
    EXPECT_TRUE(load.state().zrlOnly && load.state().outsideLeague);
    EXPECT_EQ(load.state().teamName, QStringLiteral("Known"));
    EXPECT_EQ(teamReads(), reads);
  }
  EXPECT_EQ(deskCalls(), calls);
}

TEST_F(RaceDeskLoadTest, AFailureShowsItsTextButASilentOneKeepsTheDesk) {
  const QString harbour = QString::fromLatin1(kHarbour);
  RaceDeskLoad load(&inLeague);
  loadUntilDone(load, {harbour, true, {}});
  ASSERT_TRUE(load.state().desk.has_value());
  backend.rpcError(QStringLiteral("fn_team_race_desk"), 403, QStringLiteral("42501"), QStringLiteral("not staff"));
  load.load(true);
  // A silent load does not show in state().loading, so the test waits for the second desk request
  // instead: the first came from setTeam. settle() then lets the refusal arrive.
  ASSERT_TRUE(
      waitFor([&] { return backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_race_desk")).size() >= 2; }));
  settle();
  EXPECT_TRUE(load.state().desk.has_value());
  EXPECT_FALSE(load.state().loading || load.state().error);
  // The same refusal on an ordinary load sets loading before load() returns, then removes the desk
  // and leaves an error text.
  load.load();
  EXPECT_TRUE(load.state().loading);
  ASSERT_TRUE(waitFor([&] { return !load.state().loading; }));
  EXPECT_FALSE(load.state().desk.has_value());
  ASSERT_TRUE(load.state().error.has_value());
  EXPECT_FALSE(load.state().error->isEmpty());
  EXPECT_FALSE(load.state().adminRefused);  // the manager is not viewing as an admin
}

TEST_F(RaceDeskLoadTest, AnAnswerForThePreviousTeamIsDropped) {
  HeldRacePlanApi api;
  RacePlanApi::setInstanceForTesting(&api);
  RaceDeskLoad load(&inLeague);
  load.setTeam({QStringLiteral("a"), true, {}});
  ASSERT_TRUE(waitFor([&] { return api.pending.size() == 1; }));
  // The team changes while the request for a is still held, leaving two calls in flight.
  load.setTeam({QStringLiteral("b"), true, {}});
  ASSERT_TRUE(waitFor([&] { return api.pending.size() == 2; }));
  // The late answer for a must neither fill the desk nor end the loading state, which now belongs
  // to b.
  api.pending[0]->complete(HeldRacePlanApi::deskOf(QStringLiteral("a")));
  settle();
  EXPECT_TRUE(load.state().loading);
  EXPECT_FALSE(load.state().desk.has_value());
  api.pending[1]->complete(HeldRacePlanApi::deskOf(QStringLiteral("b")));
  ASSERT_TRUE(waitFor([&] { return !load.state().loading; }));
  EXPECT_EQ(load.state().desk->teamId, "b");
  EXPECT_EQ(api.calls, QStringList({"a", "b"}));
}

TEST_F(RaceDeskLoadTest, TeamNamesAreReadOnlyForSeveralTeams) {
  const qsizetype reads = teamReads();
  EXPECT_TRUE(run(loadTeamNames({QString::fromLatin1(kHarbour)})).isEmpty());
  EXPECT_EQ(teamReads(), reads);
  // Two ids cost one request together, not one each, while the single id above gave an empty
  // result and no request.
  const auto names =
      run(loadTeamNames({QString::fromLatin1(kHarbour), QStringLiteral("30000000-0000-4000-8000-000000000002")}));
  EXPECT_EQ(names.value(QString::fromLatin1(kHarbour)), QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(teamReads(), reads + 1);
}

}  // namespace
}  // namespace qor::test
