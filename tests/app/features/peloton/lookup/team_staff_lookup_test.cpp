/*
 * Checks who gets to see a team's staff contacts, at three levels: the app's own lookup over the
 * demo league, a lookup with a hand-driven fetch and viewer, and the plain conversion of rows.
 * infoFor answers at once with a state and may start a fetch, so a test asks, lets the fetch end
 * and asks again. Viewers change between questions, and the tests check that answers do not carry
 * over from one to the next.
 */
#include "app/core/team/team_context_service.h"
#include "app/features/peloton/services/team_staff_lookup.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {
namespace {

const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kRidge = QStringLiteral("30000000-0000-4000-8000-000000000002");

// The lookup the app uses, over the demo league as its users see it.
class TeamStaffLookupTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    // The lookup is a singleton, so answers fetched by an earlier test would otherwise be served
    // here without a call.
    TeamStaffLookup::instance().clear();
  }
  void TearDown() override {
    // A fetch still running would end after the league and its backend are gone, so both teams'
    // fetches must finish before anything is cleared.
    waitFor([] { return !TeamStaffLookup::instance().isPending(kHarbour) && !TeamStaffLookup::instance().isPending(kRidge); });
    TeamStaffLookup::instance().clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // The answer once the fetch it starts has ended.
  TeamStaffInfo answerFor(const QString& teamId) {
    TeamStaffLookup& lookup = TeamStaffLookup::instance();
    TeamStaffInfo info = lookup.infoFor(teamId);
    // infoFor returns a copy that does not change when the fetch ends, so it has to be asked a
    // second time. Any other state is final here and is returned without waiting.
    if (info.state == TeamStaffState::loading) {
      waitFor([&] { return !lookup.isPending(teamId); });
      info = lookup.infoFor(teamId);
    }
    return info;
  }
  void signOut() {
    run(SupabaseService::client().auth().signOut());
    // The team context is cleared separately from the sign-out, so the next user starts without
    // one. The case where the context has not loaded depends on this.
    TeamContextService::instance().clear();
  }
};

TEST_F(TeamStaffLookupTest, AfterAnAdminSignsOutTheNextUserSeesNoneOfTheAdminsContacts) {
  struct Case {
    const char* next;
    bool contextLoaded;  // whether the next user's team context arrived before the card asks
  };
  const Case cases[] = {
      {"newcomer@demo.qorvane.test", true},   // the client knows: not a member
      {"newcomer@demo.qorvane.test", false},  // the server refuses
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contextLoaded ? "context loaded" : "context not loaded");
    signInAs("admin@demo.qorvane.test");
    await(TeamContextService::instance().load());
    const TeamStaffInfo admins = answerFor(kHarbour);
    ASSERT_EQ(admins.state, TeamStaffState::ready);
    // Both are dereferenced below, so the test has to stop here if either is absent.
    ASSERT_TRUE(admins.manager && admins.director);
    EXPECT_EQ(admins.manager->email, QStringLiteral("manager@demo.qorvane.test"));
    EXPECT_EQ(admins.director->displayName, QStringLiteral("Elin Novak"));  // the DS outranks coach and captain
    EXPECT_EQ(admins.director->label(), QStringLiteral("Directeur sportif"));

    signOut();
    signInAs(c.next);
    if (c.contextLoaded) await(TeamContextService::instance().load());
    // Counted after the admin's own lookup, so the difference is due to the next user alone.
    const qsizetype callsBefore = rpcRequests(QStringLiteral("fn_team_staff_emails")).size();
    const TeamStaffInfo seen = answerFor(kHarbour);
    EXPECT_EQ(seen.state, TeamStaffState::membersOnly);
    EXPECT_FALSE(seen.manager || seen.director);
    // Both ways end in membersOnly but differ in cost: with the context loaded the client refuses
    // without a call, and without it one call goes out and is refused.
    EXPECT_EQ(rpcRequests(QStringLiteral("fn_team_staff_emails")).size(), callsBefore + (c.contextLoaded ? 0 : 1));
    signOut();
  }
}

TEST_F(TeamStaffLookupTest, SignedOutShowsNothingAndAMemberSeesTheirOwnTeamOnly) {
  signInAs("rider@demo.qorvane.test");  // Harbour Flyers' captain
  await(TeamContextService::instance().load());
  EXPECT_EQ(answerFor(kHarbour).manager->displayName, QStringLiteral("Mara Lind"));
  EXPECT_EQ(answerFor(kRidge).state, TeamStaffState::membersOnly);
  signOut();
  // Asked directly and not through answerFor: the very first answer is already membersOnly, with
  // no loading state in between.
  EXPECT_EQ(TeamStaffLookup::instance().infoFor(kHarbour).state, TeamStaffState::membersOnly);
}

// Over a fetch and viewer of the test's own, on virtual monotonic time.
class TeamStaffLookupFetchTest : public VirtualTimeTest {
 protected:
  // Keeps each fetch open until the test ends it, so answers can arrive late, fail or come after
  // the viewer has changed.
  struct Call {
    QString teamId;
    Completer<QJsonValue> answer;
  };
  // The lambdas reach calls and viewer through this. Both members are declared after lookup and so
  // are built later, which means neither lambda may run while lookup is being constructed.
  TeamStaffLookup lookup{[this](QString teamId) {
                           calls.append({teamId, Completer<QJsonValue>()});
                           return calls.last().answer.future();
                         },
                         [this] { return viewer; }};
  void TearDown() override {
    for (Call& c : calls) c.answer.complete(QJsonArray{});  // no fetch left suspended
  }
  std::optional<TeamStaffViewer> viewer = TeamStaffViewer{QStringLiteral("r1"), true, false, QStringLiteral("t1")};
  QList<Call> calls;
};

TEST_F(TeamStaffLookupFetchTest, RefusalsAreKeptButFailuresAreFetchedAgainAfterAWhile) {
  const QJsonArray rows{QJsonObject{{"role", "manager"}, {"display_name", "Ann"}, {"email", "ann@x.test"}}};
  EXPECT_EQ(lookup.infoFor("t1").state, TeamStaffState::loading);
  EXPECT_EQ(lookup.infoFor("t1").state, TeamStaffState::loading);
  ASSERT_EQ(calls.size(), 1);  // one fetch however many cards ask
  // The error's code decides what follows: this timeout leads to failed, which is fetched again
  // later, while the denied error further down leads to membersOnly, which is kept.
  calls[0].answer.fail(std::make_exception_ptr(Error("rest", "timeout", "57014")));
  EXPECT_EQ(lookup.infoFor("t1").state, TeamStaffState::failed);
  // Tests both sides of the limit: one microsecond before kFailureShownFor the failure is still
  // shown without a new call, and at exactly kFailureShownFor the next question fetches again.
  clock.advance(TeamStaffLookup::kFailureShownFor - Micros(1));
  EXPECT_EQ(lookup.infoFor("t1").state, TeamStaffState::failed);
  EXPECT_EQ(calls.size(), 1);
  clock.advance(Micros(1));
  EXPECT_EQ(lookup.infoFor("t1").state, TeamStaffState::loading);  // the failure was not kept
  ASSERT_EQ(calls.size(), 2);
  calls[1].answer.complete(rows);
  EXPECT_EQ(lookup.infoFor("t1").manager->displayName, QStringLiteral("Ann"));

  // The viewer was set up with t1, so the flag is raised to let a fetch for t2 go out.
  viewer->isLeagueAdmin = true;
  lookup.infoFor("t2");
  ASSERT_EQ(calls.size(), 3);
  calls[2].answer.fail(std::make_exception_ptr(Error("rest", "denied", "42501")));
  // An hour passes without a third fetch of a failed kind: the count stays at 3 because a refusal
  // does not expire as a failure does.
  clock.advance(std::chrono::hours(1));
  EXPECT_EQ(lookup.infoFor("t2").state, TeamStaffState::membersOnly);
  EXPECT_EQ(calls.size(), 3);
}

TEST_F(TeamStaffLookupFetchTest, AnAnswerForTheViewerBeforeASignOutIsDropped) {
  int told = 0;
  QObject::connect(&lookup.changes(), &Notifier::changed, [&] { ++told; });
  lookup.infoFor("t1");
  viewer.reset();  // signed out while the fetch runs
  EXPECT_EQ(lookup.infoFor("t1").state, TeamStaffState::membersOnly);
  // The values equal those from before the sign-out, so comparing the viewer at the fetch's start
  // and end would show no difference. What separates the two is the question asked while signed
  // out.
  viewer = TeamStaffViewer{QStringLiteral("r1"), true, false, QStringLiteral("t1")};  // and back in
  // The old fetch ends before the returned viewer has asked anything, so its rows could easily be
  // taken for the current answer.
  calls[0].answer.complete(QJsonArray{QJsonObject{{"role", "manager"}, {"display_name", "Old"}}});
  EXPECT_EQ(lookup.infoFor("t1").state, TeamStaffState::loading);  // a fresh fetch, not the old answer
  ASSERT_EQ(calls.size(), 2);
  calls[1].answer.complete(QJsonArray{});
  // An empty answer is a valid one: it simply names no manager.
  EXPECT_FALSE(lookup.infoFor("t1").manager);
  EXPECT_GE(told, 2);  // the sign-out and the new answer
}

TEST(TeamStaffFromRows, PicksTheBestRankedManagerAndDirector) {
  struct Case {
    const char* name;
    QJsonArray rows;
    std::optional<QString> manager;
    std::optional<QString> director;
  };
  // Apart from role and name the rows are identical, so nothing else can decide which one is
  // picked.
  auto row = [](const char* role, const char* name) {
    return QJsonObject{{"role", role}, {"display_name", name}, {"rider_id", "x"}, {"email", "e"}};
  };
  // Rank comes before row order: the coach is listed second and still beats the captain. Row order
  // settles only equal ranks, as with the two managers. DS is recognised in capitals, and a blank
  // name does not disqualify a row, it just shows as a dash.
  const Case cases[] = {
      {"coach outranks captain", {row("captain", "Cap"), row("coach", "Coach")}, {}, QStringLiteral("Coach")},
      {"manager outranks deputy", {row("deputy_manager", "Dep"), row("manager", "Man")}, QStringLiteral("Man"), {}},
      {"of two managers the first", {row("manager", "First"), row("manager", "Second")}, QStringLiteral("First"), {}},
      {"ds is the directeur sportif", {row("vice_captain", "Vc"), row("DS", "Dee")}, {}, QStringLiteral("Dee")},
      {"unknown roles are skipped", {row("mechanic", "Mech"), row("rider", "R")}, {}, {}},
      {"blank name shows a dash", {row("manager", "  ")}, QStringLiteral("—"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TeamStaffInfo info = teamStaffFromRows(c.rows);
    EXPECT_EQ(info.state, TeamStaffState::ready);
    EXPECT_EQ(info.manager ? std::optional(info.manager->displayName) : std::nullopt, c.manager);
    EXPECT_EQ(info.director ? std::optional(info.director->displayName) : std::nullopt, c.director);
  }
  // Absent fields differ in their result: the email becomes an empty string, while the rider id
  // has no value at all.
  const TeamStaffInfo noMail = teamStaffFromRows(QJsonArray{QJsonObject{{"role", "manager"}}});
  EXPECT_EQ(noMail.manager->email, QString());
  EXPECT_FALSE(noMail.manager->riderId);
  // An object where an array is expected counts as no rows, so the state is ready with nobody in
  // it, not failed.
  EXPECT_EQ(teamStaffFromRows(QJsonObject{}), (TeamStaffInfo{TeamStaffState::ready, {}, {}}));
}

}  // namespace
}  // namespace qor::test
