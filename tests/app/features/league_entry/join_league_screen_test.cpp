/*
 * Checks the join-league page and the gate that shows it in place of League-only pages, over
 * canned server answers. A test sets the team's League status and the viewer's context first, then
 * mounts the page or gate and waits for named widgets, because the answers arrive after the first
 * paint. LeagueStatusCache keeps statuses between mounts, and a gate consults it as soon as it is
 * built, so a test that goes through several statuses must reset it. The gate is tried both behind
 * the app's router and directly around a plain page.
 */
#include "app/features/league_entry/screens/join_league_screen.h"
#include "app/features/league_entry/screens/league_team_gate.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_readiness_api.h"
#include "app/core/routing/app_router.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/league_entry/league_entry_fixture.h"

namespace qor {

void installLeagueEntryFeature(FeatureRegistry& registry);

namespace {

// The figures decide the marks of the first three lines: 5 verified of 5 riders is met, 4 on
// Discord of 5 is not, and 2 events count as raced although `zrl_rounds` is 0. The fourth line has
// no figure behind it.
const char* kReadiness = R"({"team_id":"t1","league_status":"manager","riders":5,"verified":5,"discord":4,
  "zrl_rounds":0,"events":2,"lines":["5 of 5 riders verified","4 of 5 riders on Discord","2 events raced",
  "A fourth line"]})";

class JoinLeagueScreenTest : public test::LeagueEntryTest {
 protected:
  // Default answers for a team that may ask to join; a test that needs others sets them again
  // before it mounts.
  void SetUp() override {
    LeagueEntryTest::SetUp();
    backend.setRpcResult("fn_league_join_status",
                         json(R"({"team_id":"t1","team_name":"Kestrels","league_status":"manager","is_owner":true,
                                  "can_request":true,"checklist":[]})"));
    backend.setRpcResult("fn_league_readiness_lines", json(kReadiness));
  }
  JoinLeagueScreen* mount() {
    auto* screen = new JoinLeagueScreen;
    place(screen);
    return screen;
  }
  // Titles in the order of the widget tree, so comparing the list also checks which cards are
  // there and how they follow each other. isVisibleTo() leaves out cards hidden within the window.
  QStringList titles() const {
    QStringList out;
    for (QorStateText* t : window->findChildren<QorStateText*>("entry-card-title"))
      if (t->isVisibleTo(window.get())) out << t->text();
    return out;
  }
};

TEST_F(JoinLeagueScreenTest, ATeamOutsideTheLeagueSeesReadinessAndTheRequestCard) {
  setTeamStatus("t1", "manager");
  seeContext("t1");
  mount();
  ASSERT_TRUE(waitFor([&] { return shown("jl-readiness") && shown("join-league-card"); }));
  EXPECT_TRUE(shown("jl-readiness-t1"));
  EXPECT_EQ(titles(),
            (QStringList{"How League-ready is your team?", "Also race the League?", "What changes when a team joins"}));
  EXPECT_FALSE(shown("jl-no-team"));
  EXPECT_FALSE(shown("jl-in-league"));
  // Verified yes, Discord no, raced yes; a fourth line never has a mark.
  const QStringList marks = {"jl-readiness-met", "jl-readiness-info", "jl-readiness-met", "jl-readiness-info"};
  for (int i = 0; i < marks.size(); ++i) {
    QWidget* row = shown("jl-readiness-" + QString::number(i));
    ASSERT_NE(row, nullptr) << i;
    EXPECT_TRUE(row->findChild<QWidget*>(marks[i])) << i;
  }
  EXPECT_EQ(lastSent("fn_league_readiness_lines"), (QJsonObject{{"p_team", "t1"}}));
}

TEST_F(JoinLeagueScreenTest, ATeamInTheLeagueSeesTheInLeagueNote) {
  // A team on its way out still counts as in the League, so its readiness is not even asked for.
  setTeamStatus("t1", "leaving");
  seeContext("t1");
  mount();
  ASSERT_TRUE(waitFor([&] { return shown("jl-in-league"); }));
  EXPECT_EQ(titles(), (QStringList{"Your team is in the League", "What changes when a team joins"}));
  EXPECT_FALSE(shown("jl-readiness-t1"));
  EXPECT_EQ(calls("fn_league_readiness_lines"), 0);
}

// No loading page: the column shows at once, and the status read rebuilds it.
TEST_F(JoinLeagueScreenTest, TheColumnShowsAtOnceAndTheStatusRebuildsIt) {
  setTeamStatus("t1", "leaving");
  seeContext("t1");
  // Holds back one reply to the teams read, which carries the status, so the column can be looked
  // at while the status is unknown.
  backend.stallReplies(QStringLiteral("/rest/v1/teams"), 1);
  mount();
  settle();
  EXPECT_TRUE(shown("jl-what-changes"));
  EXPECT_FALSE(shown("screen-loading"));
  EXPECT_FALSE(shown("jl-in-league"));  // unknown until the read answers
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return shown("jl-in-league"); }));
  EXPECT_TRUE(shown("jl-what-changes"));
}

TEST_F(JoinLeagueScreenTest, AUserWithoutATeamLearnsHowToGetOne) {
  seeContext(std::nullopt);
  mount();
  ASSERT_TRUE(waitFor([&] { return shown("jl-no-team"); }));
  EXPECT_TRUE(button("jl-find-team"));
  EXPECT_TRUE(button("jl-create-team"));
  EXPECT_TRUE(shown("jl-what-changes"));
  EXPECT_FALSE(shown("jl-readiness"));
  EXPECT_FALSE(shown("join-league-card"));
  EXPECT_EQ(calls("fn_my_league_join_ask"), 0);
}

TEST_F(JoinLeagueScreenTest, ReadinessShowsNothingForALeagueTeamOrNoLines) {
  setTeamStatus("t1", "manager");
  // Three ways to have nothing to show: a League team even though it has lines, a team without
  // lines, and an answer whose `riders` is text instead of a number.
  for (const char* answer : {R"({"league_status":"league","lines":["x"]})", R"({"league_status":"manager","lines":[]})",
                             R"({"riders":"five"})"}) {
    SCOPED_TRACE(answer);
    backend.setRpcResult("fn_league_readiness_lines", json(answer));
    seeContext("t1");
    auto* screen = mount();
    // The card's absence alone would prove nothing before the answers arrive, so the request card
    // is awaited first and the rest is left to settle.
    ASSERT_TRUE(waitFor([&] { return shown("join-league-card"); }));
    settle();
    EXPECT_FALSE(shown("jl-readiness"));
    // Removed before the next round, or its request card would satisfy that round's wait at once.
    delete screen;
  }
}

// The gate through the app's router: a League-only page for a team outside the League.
class LeagueTeamGateTest : public test::LeagueEntryTest {
 protected:
  void SetUp() override {
    LeagueEntryTest::SetUp();
    backend.setRpcResult("fn_league_join_status",
                         json(R"({"team_id":"t1","team_name":"Kestrels","league_status":"manager","is_owner":true})"));
    backend.setRpcResult("fn_league_readiness_lines", QJsonValue::Null);
    // The registry is shared by the whole process, so it is emptied before the feature and the
    // finances page are registered, and again in TearDown.
    FeatureRegistry::instance().clear();
    installLeagueEntryFeature(FeatureRegistry::instance());
    FeatureRegistry::instance().registerScreen("FinancesScreen", [](const ScreenRequest&) {
      auto* page = new QWidget;
      page->setObjectName("finances-page");
      return page;
    });
  }
  void TearDown() override {
    // The window holds the router view, so it must go before the router that the view uses.
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    LeagueEntryTest::TearDown();
  }
  // Fixed inputs describe a signed-in user who is done with onboarding and has nothing loading, so
  // that the router stays at /finances and the gate alone decides what is seen there.
  void openFinances() {
    AppRouterOptions options;
    options.noTransition = true;
    options.initialLocation = "/finances";
    options.inputs.signedIn = [] { return true; };
    options.inputs.home = [] { return QStringLiteral("/"); };
    options.inputs.status = [] { return OnboardingStatus::done; };
    options.inputs.loading = [] { return false; };
    setAppRouterForTesting(makeAppRouter(std::move(options)));
    host->layout()->addWidget(new routing::RouterView(&appRouter(), host));
    settle();
  }
};

TEST_F(LeagueTeamGateTest, BlocksTheStaffOfATeamOutsideTheLeague) {
  setTeamStatus("t1", "manager");
  seeContext("t1");
  openFinances();
  ASSERT_TRUE(waitFor([&] { return shown("league-team-gate"); }));
  EXPECT_FALSE(shown("finances-page"));
  EXPECT_TRUE(qobject_cast<JoinLeagueScreen*>(shown("league-team-gate")));
}

TEST_F(LeagueTeamGateTest, PassesWhoeverTheGateDoesNotConcern) {
  struct Case {
    const char* name;
    std::optional<QString> team;
    bool staff;
    std::optional<QString> viewAs;
    const char* status;
  };
  // Each row departs from the blocked case (team t1, staff, status manager, no other team viewed)
  // in one respect, so a failure points to the condition that was missed.
  const Case cases[] = {
      {"a team in the League", QStringLiteral("t1"), true, std::nullopt, "league"},
      {"a team leaving the League", QStringLiteral("t1"), true, std::nullopt, "leaving"},
      {"a rider without staff capabilities", QStringLiteral("t1"), false, std::nullopt, "manager"},
      {"an admin viewing as another team", QStringLiteral("t1"), true, QStringLiteral("t9"), "manager"},
      {"no team", std::nullopt, true, std::nullopt, "manager"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Otherwise the status remembered for t1 in one row would decide the next: "league" from the
    // first row would hide the "leaving" of the second.
    LeagueStatusCache::instance().resetForTesting();
    setTeamStatus("t1", c.status);
    setTeamStatus("t9", "manager");
    seeContext(c.team, c.staff, c.viewAs);
    auto* gate = new LeagueTeamGate([] {
      auto* page = new QWidget;
      page->setObjectName("finances-page");
      return page;
    });
    place(gate);
    settle();
    // The condition is never true, so this waits out its full 100 ms. A gate that stays open gives
    // no signal to wait for; the pause lets a late status read arrive and block if it is going to.
    test::waitUntil([] { return false; }, 100);
    settle();
    EXPECT_FALSE(gate->isBlocking());
    EXPECT_TRUE(shown("finances-page"));
    delete gate;
  }
}

TEST_F(LeagueTeamGateTest, ShowsThePageUntilTheStatusArrives) {
  setTeamStatus("t1", "manager");
  seeContext("t1");
  auto* gate = new LeagueTeamGate([] {
    auto* page = new QWidget;
    page->setObjectName("finances-page");
    return page;
  });
  place(gate);
  EXPECT_TRUE(shown("finances-page"));  // unknown for now
  // The status read has now answered, which also leaves t1's status in the cache for the second
  // gate below.
  ASSERT_TRUE(waitFor([&] { return gate->isBlocking(); }));
  ASSERT_TRUE(waitFor([&] { return !shown("finances-page") && shown("league-team-gate"); }));

  // A remembered status decides at once, without a read.
  backend.clearRequests();
  auto* second = new LeagueTeamGate([] { return new QWidget; });
  // Checked without settling, so the decision must already be made in the constructor. The
  // requests were cleared just before, so an empty list shows that this gate read nothing.
  EXPECT_TRUE(second->isBlocking());
  EXPECT_TRUE(tableRequests("teams").isEmpty());
  delete second;
}

}  // namespace
}  // namespace qor
