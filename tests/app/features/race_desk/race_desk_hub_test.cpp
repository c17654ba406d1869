/*
 * Checks which side of the race desk a user gets, what the desk shows when loading works, fails or
 * does not apply, and that its figures match the stored data. It begins with the plain choice of
 * sides from a TeamContext. The widget tests then place hub, view or screen in the fixture's
 * window, and most of them swap in FixedDeskApi, so a test decides the desk's content and
 * failures. The last tests sign in and go through the app's router on the demo league, so their
 * expected texts rest on that data and on the virtual clock.
 */
#include "app/features/race_desk/views/race_desk_hub.h"

#include "app/core/feature/screen_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/team/team_context.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/refresh_button.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/race_review/race_review_api.h"
#include "app/features/team_week/team_week_api.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/async.h"
#include "tests/app/features/module_app_fixture.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/staff/team_tools_fixture.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace qor::test {
namespace {

// These ids have to match the demo league's rows: the last tests compare them with "team_riders",
// and the second team gets its menu name from the stored teams.
const QString kHarbourId = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kRidgeId = QStringLiteral("30000000-0000-4000-8000-000000000002");

// The rider's own team is Harbour whatever teams are listed. A team listed with no keys is known
// but grants nothing, which differs from loaded = false, where the rights have not been read yet.
TeamContext contextWith(std::initializer_list<std::pair<QString, QStringList>> teams, bool loaded = true) {
  TeamContext c;
  c.riderId = QStringLiteral("60000000-0000-4000-8000-000000000001");
  c.teamId = kHarbourId;
  for (const auto& [id, keys] : teams) c.capabilitiesByTeam.insert(id, QSet<QString>(keys.begin(), keys.end()));
  c.capabilitiesLoaded = loaded;
  return c;
}

TEST(RaceDeskSides, ByCapabilitiesWithTheDeskForEveryone) {
  // An admin holds no capability here, and the team viewed as is not even in the map, so both
  // sides can come from nothing but the admin viewing as a team.
  TeamContext admin = contextWith({{kHarbourId, {}}});
  admin.isLeagueAdmin = true;
  admin.viewAsTeamId = kRidgeId;
  struct Case {
    const char* name;
    std::optional<TeamContext> context;
    RaceDeskSides sides;
  };
  // lineup.edit or zrl.lineup opens the desk; condition.edit, availability.view_team or
  // training.view opens the coach side. Rights count over all teams together, as the last case
  // shows. While rights are unknown both sides are offered, and a user with neither kind of right
  // still gets the desk, so the result is never empty.
  const Case cases[] = {
      {"no context", std::nullopt, {.coach = true, .desk = true}},
      {"capabilities unread", contextWith({{kHarbourId, {}}}, false), {.coach = true, .desk = true}},
      {"admin viewing as a team", admin, {.coach = true, .desk = true}},
      {"line-ups only", contextWith({{kHarbourId, {"lineup.edit"}}}), {.coach = false, .desk = true}},
      {"condition only", contextWith({{kHarbourId, {"condition.edit"}}}), {.coach = true, .desk = false}},
      {"availability only", contextWith({{kHarbourId, {"availability.view_team"}}}), {.coach = true, .desk = false}},
      {"training only", contextWith({{kHarbourId, {"training.view"}}}), {.coach = true, .desk = false}},
      {"ZRL line-ups are no League desk", contextWith({{kHarbourId, {"zrl.lineup"}}}), {.coach = false, .desk = true}},
      {"neither", contextWith({{kHarbourId, {"roster.numbers"}}}), {.coach = false, .desk = true}},
      {"each side from another team",
       contextWith({{kHarbourId, {"training.view"}}, {kRidgeId, {"lineup.edit"}}}),
       {.coach = true, .desk = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A missing context is passed as a null pointer, which the function has to accept.
    EXPECT_EQ(raceDeskSides(c.context ? &*c.context : nullptr), c.sides);
  }
  EXPECT_EQ(raceDeskViewText(RaceDeskView::desk), "RaceDeskView.desk");
  EXPECT_EQ(raceDeskViewText(RaceDeskView::coach), "RaceDeskView.coach");
}

// The desk procedure answering from the test: a fixed desk or a failure.
class FixedDeskApi : public SupabaseRacePlanApi {
 public:
  // Notes the call before it can fail, so a failed load counts in calls too. The exception is kept
  // in the task and reaches the view when it awaits the answer.
  QCoro::Task<std::optional<RaceDesk>> raceDesk(QString teamId) override {
    calls.append(teamId);
    if (fails) throw std::runtime_error("The desk is closed.");
    // A copy: GCC 12 moves a member named in co_return, which would empty
    // the fixed desk for the next call.
    std::optional<RaceDesk> answer = desk;
    co_return answer;
  }
  // What the next load returns; a test changes it before opening the view or before a reload.
  std::optional<RaceDesk> desk;
  bool fails = false;
  QStringList calls;
};

// The default answer for openView(): a team in the League, so the League desk is loaded.
QCoro::Task<std::optional<QString>> inLeague(QString) {
  co_return QStringLiteral("league");
}
// The answer that leads to the ZRL desk even for a user with League rights.
QCoro::Task<std::optional<QString>> outsideLeague(QString) {
  co_return QStringLiteral("zrl_only");
}
// Takes the completer by value, so the suspended coroutine holds its own copy and does not depend
// on the caller's variable. The copies share one completion, so a single complete() releases each
// task waiting on it.
QCoro::Task<> heldUntil(Completer<> closed) {
  co_await closed;
}

// Offers two ways to a desk: the stored data behind the fake procedures, or the fixed desk once a
// test calls useFixedDesk(). The fixed desk has one stage and may show availability; tests take
// away what they want to see missing.
class RaceDeskHubTest : public TeamToolsTest {
 protected:
  void SetUp() override {
    TeamToolsTest::SetUp();
    installFakeProcedures(backend);
    signInAs("manager@demo.qorvane.test");
    RaceDesk d;
    d.teamId = kHarbourId;
    d.teamName = QStringLiteral("Harbour Flyers");
    d.canViewAvailability = true;
    DeskStage stage;
    stage.stageId = QStringLiteral("stage-7");
    stage.stageNumber = 7;
    stage.name = QStringLiteral("Harbour Loop");
    d.stages = {stage};
    api.desk = d;
  }
  // The service holds a plain pointer to the api member, which dies with the fixture, so the
  // pointer is cleared first, while api still exists and before the base tears down.
  void TearDown() override {
    RacePlanApi::setInstanceForTesting(nullptr);
    TeamToolsTest::TearDown();
  }
  void useFixedDesk() { RacePlanApi::setInstanceForTesting(&api); }
  // Goes through the service's notifier, so widgets already on screen hear of the change just as
  // they would in the running app.
  void setContext(std::optional<TeamContext> context) {
    TeamContextService::instance().contextNotifier().setValue(std::move(context));
  }
  // Fills in what a test left out. The team id comes first, as the list of teams falls back on it.
  // It returns once loading has ended, with success or failure, so callers can check the result at
  // once.
  desk::RaceDeskView* openView(desk::RaceDeskView::Inputs in) {
    if (in.teamId.isEmpty()) in.teamId = kHarbourId;
    if (in.teams.isEmpty()) in.teams = {in.teamId};
    if (!in.statusOf) in.statusOf = &inLeague;
    auto* view = place(new desk::RaceDeskView(std::move(in)));
    // EXPECT, because gtest's ASSERT returns without a value and cannot be used in a function that
    // returns one.
    EXPECT_TRUE(waitFor([&] { return !view->state().loading; }));
    settle();
    return view;
  }
  FixedDeskApi api;
};

TEST_F(RaceDeskHubTest, TheHubShowsTheSidesTheUserMayUse) {
  TeamContext admin = contextWith({{kHarbourId, {}}});
  admin.isLeagueAdmin = true;
  admin.viewAsTeamId = kHarbourId;
  struct Case {
    const char* name;
    TeamContext context;
    RaceDeskView first;
    const char* shownSide;
    bool withSwitch;
  };
  const QStringList both{"lineup.edit", "condition.edit"};
  // The side asked for counts just when both are allowed. With one side allowed that side is
  // shown, even if the other was asked for, and there is no switch.
  const Case cases[] = {
      {"both, opened at the desk", contextWith({{kHarbourId, both}}), RaceDeskView::desk, "hub-desk", true},
      {"both, opened at the coach", contextWith({{kHarbourId, both}}), RaceDeskView::coach, "hub-coach", true},
      {"coach only, opened at the desk", contextWith({{kHarbourId, {"condition.edit"}}}), RaceDeskView::desk, "hub-coach",
       false},
      {"line-ups only, opened at the coach", contextWith({{kHarbourId, {"lineup.edit"}}}), RaceDeskView::coach,
       "hub-desk", false},
      {"neither", contextWith({{kHarbourId, {"roster.numbers"}}}), RaceDeskView::coach, "hub-desk", false},
      {"an admin viewing as the team", admin, RaceDeskView::desk, "hub-desk", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setContext(c.context);
    auto* hub = place(new RaceDeskHub(c.first));
    settle();
    EXPECT_NE(shown(QString::fromLatin1(c.shownSide)), nullptr);
    EXPECT_EQ(shown("race-desk-switch") != nullptr, c.withSwitch);
    EXPECT_EQ(hub->showsSwitch(), c.withSwitch);
    // The next case looks up the same object names in the same window, so the old hub has to be
    // gone or it could answer for the new one.
    delete hub;
  }
  // Without either right the desk side says whom it is for.
  setContext(contextWith({{kHarbourId, {"roster.numbers"}}}));
  auto* hub = place(new RaceDeskHub(RaceDeskView::desk));
  settle();
  EXPECT_TRUE(textOf("race-desk-empty").startsWith("The race desk is for the staff who pick line-ups"));
  // Retry belongs to a failed load; here loading again would change nothing, as the rights are
  // missing.
  EXPECT_FALSE(shown("race-desk-retry"));
  delete hub;
}

// The switch's two labels show whole at every window width the app is used at.
TEST_F(RaceDeskHubTest, TheSwitchShowsBothLabelsWhole) {
  useFixedDesk();
  setContext(contextWith({{kHarbourId, {"lineup.edit", "condition.edit"}}}));
  place(new RaceDeskHub(RaceDeskView::desk));
  // One hub is resized through the widths rather than built anew, so the labels must also come
  // back whole after a narrower window.
  for (const int width : {900, 1280, 1400, 1920}) {
    SCOPED_TRACE(width);
    window->resize(width, 900);
    settle();
    for (const auto& [key, label] : {std::pair{"race-desk-switch-desk", "Line-ups and plans"},
                                     std::pair{"race-desk-switch-coach", "Riders and condition"}}) {
      QWidget* segment = shown(QString::fromLatin1(key));
      ASSERT_NE(segment, nullptr);
      // Reads the text the segment reports as shown, not the label it was given, so a shortened
      // label fails here.
      EXPECT_EQ(segment->property("shownText").toString(), QString::fromUtf8(label));
    }
  }
}

TEST_F(RaceDeskHubTest, TheChosenSideOutlivesContextChangesAndALateContextRemovesTheSwitch) {
  useFixedDesk();
  setContext(contextWith({{kHarbourId, {}}}, false));  // capabilities unread: both sides
  auto* hub = place(new RaceDeskHub(RaceDeskView::desk));
  settle();
  ASSERT_TRUE(shown("race-desk-switch"));
  ASSERT_TRUE(shown("race-desk-switch-coach"));
  QTest::mouseClick(shown("race-desk-switch-coach"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return shown("hub-coach") && !shown("hub-desk"); }));
  // chosenSide() is what the user picked, shownSide() what the rights allow at the moment. The two
  // differ further down, when the coach right goes away.
  EXPECT_EQ(hub->chosenSide(), RaceDeskView::coach);

  // Another context with both sides keeps the chosen side.
  setContext(contextWith({{kHarbourId, {"lineup.edit", "training.view"}}}));
  settle();
  EXPECT_TRUE(shown("hub-coach"));
  EXPECT_EQ(hub->shownSide(), RaceDeskView::coach);

  // Line-ups only: the switch goes, after the current frame rather than at once.
  setContext(contextWith({{kHarbourId, {"lineup.edit"}}}));
  // Read with no events run since the context changed, so the switch must still be there.
  EXPECT_TRUE(hub->showsSwitch());
  ASSERT_TRUE(waitFor([&] { return !hub->showsSwitch() && shown("hub-desk") && !shown("hub-coach"); }));
  // The choice stays for when both sides come back.
  EXPECT_EQ(hub->chosenSide(), RaceDeskView::coach);
  setContext(contextWith({{kHarbourId, {"lineup.edit", "condition.edit"}}}));
  // The coach side returns without another click, which works because losing the right did not
  // overwrite the choice.
  ASSERT_TRUE(waitFor([&] { return hub->showsSwitch() && shown("hub-coach"); }));
}

TEST_F(RaceDeskHubTest, TheDeskListsItsSectionsInOrderAndItsCardsOpenTheirStageTabs) {
  useFixedDesk();
  QStringList opened;
  Completer<> closed;
  auto* view = openView({.teamId = kHarbourId, .leagueRights = true});
  // Notes each request and returns a task that stays pending, as if the stage page were still
  // open. The view awaits it, so no reload begins until closed completes.
  view->setStageOpener([&opened, closed](QWidget*, QString stageId, QString tab, QString teamId) {
    opened << stageId + u'|' + tab + u'|' + teamId;
    return heldUntil(closed);
  });
  ASSERT_TRUE(shown("race-desk"));
  EXPECT_EQ(textOf("race-desk-team-name"), "Harbour Flyers");
  EXPECT_FALSE(shown("race-desk-hold"));
  EXPECT_FALSE(shown("race-desk-no-stage"));
  EXPECT_FALSE(shown("race-desk-team"));  // one team: no team menu
  // These sections load on their own after the desk itself, so their positions are compared once
  // the three are there.
  ASSERT_TRUE(waitFor([&] { return shown("this-week") && shown("last-race-card") && shown("team-availability-card"); }));
  // The week, the stage, the last race and the availability, top to bottom.
  const auto top = [&](const char* key) { return shown(QString::fromLatin1(key))->mapTo(window.get(), QPoint()).y(); };
  EXPECT_LT(top("this-week"), top("desk-stage-stage-7"));
  EXPECT_LT(top("desk-stage-stage-7"), top("last-race-card"));
  EXPECT_LT(top("last-race-card"), top("team-availability-card"));

  // Each way into a stage page names its tab and the desk's team.
  int spinners = 0;
  // Counts the change signals sent while the view is loading, which is when a spinner would show.
  // It is connected after the first load, so that one is not counted.
  QObject::connect(view, &desk::RaceDeskView::changed, view, [&] { spinners += view->state().loading ? 1 : 0; });
  click("desk-open-briefing");
  click("desk-open-tactics");
  ASSERT_TRUE(waitFor([&] { return shown("review-open-results") != nullptr; }));
  click("review-open-results");
  // The last race is not part of the fixed desk, so its stage id is read from the third request.
  // value(2) gives an empty string if that request never came, instead of failing on the index.
  const QString results = opened.value(2).section(u'|', 0, 0);
  EXPECT_EQ(opened, (QStringList{"stage-7|briefing|" + kHarbourId, "stage-7|tactics|" + kHarbourId,
                                 results + "|results|" + kHarbourId}));
  // Needed because the id was taken from the very list it is compared with: an empty id would
  // match itself above.
  EXPECT_FALSE(results.isEmpty());

  // Back from the stage pages: one silent reload each, with no spinner.
  const qsizetype before = api.calls.size();
  // Releases the three pending page tasks at once, and each has to bring its own reload: three
  // more calls, and none of them with a spinner.
  closed.complete();
  ASSERT_TRUE(waitFor([&] { return api.calls.size() == before + 3 && !view->state().loading; }));
  settle();
  EXPECT_EQ(spinners, 0);
  EXPECT_TRUE(shown("desk-stage-stage-7"));

  // Refresh is a full load, with the spinner.
  auto* refresh = shown<QorRefreshButton>("race-desk-refresh");
  ASSERT_NE(refresh, nullptr);
  refresh->trigger();
  // Checked straight after trigger(), without waiting: the loading state has to be set before the
  // call returns.
  EXPECT_EQ(spinners, 1);
  ASSERT_TRUE(waitFor([&] { return shown("race-desk") != nullptr; }));
}

TEST_F(RaceDeskHubTest, ADeskWithoutStagesOnHoldStillShowsItsOtherSections) {
  useFixedDesk();
  // The fixed desk is changed before openView(), since the view loads as soon as it is placed.
  api.desk->stages.clear();
  api.desk->onHold = true;
  api.desk->canViewAvailability = false;
  openView({.teamId = kHarbourId, .leagueRights = true});
  EXPECT_EQ(textOf("race-desk-no-stage"), "No published stage ahead for Harbour Flyers.");
  EXPECT_TRUE(textOf("race-desk-hold").startsWith("Seasons are paused: the dates may move"));
  // Waits for the other sections first. Without that, a missing availability card might just mean
  // that nothing has loaded yet.
  ASSERT_TRUE(waitFor([&] { return shown("this-week") && shown("last-race-card"); }));
  EXPECT_FALSE(shown("team-availability-card"));  // not granted
}

TEST_F(RaceDeskHubTest, AFailedLoadOffersRetryAndTheZrlDeskExplainsWhyNoStagesShow) {
  useFixedDesk();
  api.fails = true;
  // openView() still returns here, as a failed load ends the loading state as well.
  auto* first = openView({.teamId = kHarbourId, .leagueRights = true});
  EXPECT_TRUE(textOf("race-desk-empty").startsWith("The race desk could not be loaded: "));
  EXPECT_FALSE(shown("race-desk"));
  // Cleared before the click, so that the retry finds a working desk.
  api.fails = false;
  click("race-desk-retry");
  ASSERT_TRUE(waitFor([&] { return shown("race-desk") != nullptr; }));
  // The failed load and the retry: two calls, with no retry made by the view itself.
  EXPECT_EQ(api.calls.size(), 2);

  struct Case {
    const char* name;
    bool rights;
    RaceDeskLoad::StatusOf status;
    const char* note;
  };
  // Either reason is enough by itself. The first case is a team in the League without rights, the
  // second has the rights but races outside it, and each gets its own note.
  const Case cases[] = {
      {"no League rights", false, &inLeague,
       "League stage line-ups are picked by the owner, a manager, the deputy manager or the DS."},
      {"outside the League", true, &outsideLeague,
       "Harbour Flyers races ZRL outside the League: League stages do not show here."},
  };
  // Removes the loaded desk, or its "race-desk" would still be found when the cases expect none.
  delete first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* view = openView({.teamId = kHarbourId, .leagueRights = c.rights, .statusOf = c.status});
    ASSERT_TRUE(shown("race-desk-zrl"));
    EXPECT_FALSE(shown("race-desk"));
    EXPECT_EQ(textOf("race-desk-zrl-note"), c.note);
    EXPECT_EQ(textOf("race-desk-team-name"), "Harbour Flyers");
    delete view;
  }
  EXPECT_EQ(api.calls.size(), 2);  // the ZRL desk never asks for the League desk
}

TEST_F(RaceDeskHubTest, TheTeamMenuListsTheTeamsAndTheScreenGivesEachItsOwnDesk) {
  useFixedDesk();
  // An id with no name to be found, so the menu has to fall back on "Another team".
  const QString unnamed = QStringLiteral("30000000-0000-4000-8000-0000000000ff");
  QStringList picked;
  auto* view = openView({.teamId = kHarbourId,
                         .leagueRights = true,
                         .teams = {kHarbourId, unnamed},
                         .onPickTeam = [&picked](QString id) { picked << id; }});
  auto* menuButton = shown<QToolButton>("race-desk-team");
  ASSERT_NE(menuButton, nullptr);
  EXPECT_EQ(menuButton->toolTip().contains("Switch team"), true);
  QStringList labels;
  for (QAction* a : menuButton->menu()->actions()) labels << a->text();
  EXPECT_EQ(labels, (QStringList{"Harbour Flyers", "Another team"}));
  // The entries are found by team id, not by label, since two unnamed teams would read the same.
  menuButton->menu()->findChild<QAction*>("race-desk-team-" + unnamed)->trigger();
  // Picking a team just reports its id; the view does not change its own team. Building the other
  // desk is the screen's part, shown below.
  EXPECT_EQ(picked, QStringList{unnamed});
  // Goes before the screen is placed, as both have a team menu of the same name.
  delete view;

  // The screen: two desk teams, named from "teams"; picking one builds its own desk view.
  setContext(contextWith({{kHarbourId, {"lineup.edit"}}, {kRidgeId, {"zrl.lineup"}}}));
  auto* screen = place(new RaceDeskScreen);
  // The screen creates its view from the context, so the view may not exist yet and is checked
  // before its state is read.
  ASSERT_TRUE(waitFor([&] { return screen->view() && !screen->view()->state().loading && shown("race-desk-team"); }));
  desk::RaceDeskView* first = screen->view();
  EXPECT_EQ(first->teamId(), kHarbourId);
  EXPECT_TRUE(first->leagueRights());
  // The menu can be there before the team names have been read, so the wait is for the second name
  // and not just for two entries.
  ASSERT_TRUE(waitFor([&] {
    const QList<QAction*> items = shown<QToolButton>("race-desk-team")->menu()->actions();
    return items.size() == 2 && items[1]->text() == u"Ridge Runners";
  }));
  shown<QToolButton>("race-desk-team")->menu()->findChild<QAction*>("race-desk-team-" + kRidgeId)->trigger();
  // A different view object is expected, not the old one with a new team, so nothing loaded for
  // Harbour can remain on Ridge's desk.
  ASSERT_TRUE(waitFor([&] { return screen->view() && screen->view() != first && !screen->view()->state().loading; }));
  EXPECT_EQ(screen->view()->teamId(), kRidgeId);
  EXPECT_FALSE(screen->view()->leagueRights());  // ZRL line-ups only: the ZRL desk
  settle();
  EXPECT_TRUE(shown("race-desk-zrl"));
  EXPECT_EQ(textOf("race-desk-team-name"), "Ridge Runners");
}

// The demo manager through the app's own router, shell and features, as tools/run serves it.
// The desk is driven with the platform's motion.
class RaceDeskDemoLeagueTest : public ModuleAppTest {
 protected:
  RaceDeskDemoLeagueTest() : ModuleAppTest(Motion::asThePlatformHasIt) {}
  void SetUp() override {
    ModuleAppTest::SetUp();
    openWindow({1400, 900});
  }
};

TEST_F(RaceDeskDemoLeagueTest, TheManagerOpensTheDeskAndTheCoachSide) {
  signInAs("manager@demo.qorvane.test");
  useSignedInAppRouter(QStringLiteral("/ds"));
  showAppRouter();
  ASSERT_TRUE(waitFor([&] { return shown("race-desk") && shown("this-week") && shown("last-race-card"); }));
  EXPECT_TRUE(shown("race-desk-switch"));  // the owner both picks line-ups and coaches
  EXPECT_TRUE(shown("hub-desk"));
  EXPECT_EQ(textOf("race-desk-team-name"), "Harbour Flyers");
  bool stageCard = false;
  // Looks for any visible card by the beginning of its name, because which stage comes next
  // depends on the demo data and the date.
  for (QWidget* w : window->findChildren<QWidget*>())
    stageCard = stageCard || (w->isVisible() && w->objectName().startsWith(u"desk-stage-"));
  EXPECT_TRUE(stageCard);
  ASSERT_TRUE(waitFor([&] { return shown("team-availability-card") != nullptr; }));

  renderAcross(QStringLiteral("race_desk"), 1400);

  // The coach side through the switch, and "/coach" opens on it.
  QTest::mouseClick(shown("race-desk-switch-coach"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return shown("hub-coach") && !shown("hub-desk"); }));
  appRouter().go(QStringLiteral("/coach"));
  ASSERT_TRUE(waitFor([&] { return shown("hub-coach") && shown("coach-view"); }));
}

// The desk counts what the demo league stores: Stage 6's draft fills the
// places its board has (never "6 of 4"), and the week counts the riders whose
// profile holds no Zwift ID (the demo rider's is linked).
TEST_F(RaceDeskDemoLeagueTest, TheDeskCountsTheStoredLineUpsAndTheZwiftIds) {
  const QString stage6 = QStringLiteral("desk-stage-40000000-0000-4000-8000-000000000006");
  signInAs("manager@demo.qorvane.test");
  useSignedInAppRouter(QStringLiteral("/ds"));
  showAppRouter();
  ASSERT_TRUE(waitFor([&] { return shown(stage6) && shown("this-week-readiness"); }));
  // Searched inside Stage 6's card, since cards of other stages hold a tile with the same name.
  QWidget* tile = shown(stage6)->findChild<QWidget*>(QStringLiteral("desk-lineup"));
  const auto* value = tile ? tile->findChild<QLabel*>(QStringLiteral("desk-tile-value")) : nullptr;
  ASSERT_TRUE(value);
  EXPECT_EQ(value->text(), QStringLiteral("4 of 4 \u00b7 1 of 1 reserves"));
  // Counts the riders from the stored rows, so the chip is compared with the data and not just
  // with a number written here: active members of Harbour whose rider row holds a null Zwift ID.
  // QJsonValue::isNull() is false for a field that is absent, so such a row would not count.
  int withoutId = 0;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject member = v.toObject();
    if (member.value("team_id").toString() != kHarbourId || member.value("status").toString() != u"active") continue;
    for (const QJsonValue& r : backend.table(QStringLiteral("riders")))
      if (r.toObject().value("id") == member.value("rider_id") && r.toObject().value("zwift_id").isNull()) ++withoutId;
  }
  // Pins the demo data itself. If the stored riders change, this line tells it apart from a wrong
  // count on the desk.
  EXPECT_EQ(withoutId, 3) << "Dario, Elin and Felix";
  QStringList chips;
  for (QorChip* chip : shown("this-week-readiness")->findChildren<QorChip*>()) chips << chip->label();
  EXPECT_TRUE(chips.contains(QString::number(withoutId) + QStringLiteral(" without Zwift ID"))) << chips.join(", ").toStdString();
}

// The desk tells what the board, the plan and the stage hold: the line-up as
// submitted, a plan just published as shared, one deadline on the card and
// in the week, and a line-up read as locked once its deadline passed.
TEST_F(RaceDeskDemoLeagueTest, TheDeskAgreesWithTheBoardThePlanAndTheStage) {
  const QString stage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
  signInAs("manager@demo.qorvane.test");
  const auto pick = [](const char* id, bool reserve) {
    return QJsonObject{{"rider_id", QString::fromLatin1(id)}, {"reserve", reserve}};
  };
  // Five starters and one reserve, which the tile has to give back as "5 of 8" and "1 of 2
  // reserves".
  const QJsonArray picks{pick("60000000-0000-4000-8000-000000000001", false),
                         pick("60000000-0000-4000-8000-000000000002", false),
                         pick("50000000-0000-4000-8000-000000000002", false),
                         pick("50000000-0000-4000-8000-000000000003", false),
                         pick("50000000-0000-4000-8000-000000000004", false),
                         pick("50000000-0000-4000-8000-000000000001", true)};
  run(SupabaseService::client().rpc("fn_team_save_lineup", {{"p_stage", stage4}, {"p_team", kHarbourId},
                                                            {"p_riders", picks}, {"p_override", QJsonValue()}}));
  // The line-up is saved, then submitted, and the plan is published, before the router opens the
  // desk, so its first load already sees the final state.
  run(SupabaseService::client().rpc("fn_team_submit_lineup", {{"p_stage", stage4}, {"p_team", kHarbourId}}));
  run(SupabaseService::client().rpc("fn_team_publish_plan", {{"p_stage", stage4}, {"p_team", kHarbourId}}));

  useSignedInAppRouter(QStringLiteral("/ds"));
  showAppRouter();
  const QString card = QStringLiteral("desk-stage-") + stage4;
  ASSERT_TRUE(waitFor([&] { return shown(card) && shown("week-stageLineup-lineup-4"); }));
  // Looks up the card on each call and keeps no pointer, so it still works after the refresh below
  // has built the cards anew. A missing tile or line gives an empty string.
  const auto tileText = [&](const char* tile, const char* line) {
    QWidget* t = shown(card)->findChild<QWidget*>(QString::fromLatin1(tile));
    const auto* label = t ? t->findChild<QLabel*>(QString::fromLatin1(line)) : nullptr;
    return label ? label->text() : QString();
  };
  EXPECT_EQ(tileText("desk-lineup", "desk-tile-value"), QStringLiteral("5 of 8 \u00b7 1 of 2 reserves"));
  EXPECT_EQ(tileText("desk-plan", "desk-tile-value"), QStringLiteral("Published"));
  const QString countdown = shown(card)->findChild<QorTextLine*>(QStringLiteral("desk-countdown"))->text();
  // An ASSERT, because the comparison below cuts a fixed number of characters off this text and
  // means nothing with another beginning.
  ASSERT_TRUE(countdown.startsWith(QStringLiteral("Line-ups lock in "))) << countdown.toStdString();
  const QString week = shown<WeekDeadlineRow>("week-stageLineup-lineup-4")->detailText();
  // Takes "Line-ups lock " off the countdown and keeps the rest: "Line-ups lock in 15 min" would
  // leave "in 15 min", so the week must say "Submitted · locks in 15 min". This holds the card and
  // the week to one deadline.
  EXPECT_EQ(week, QStringLiteral("Submitted \u00b7 locks ") + countdown.mid(QStringLiteral("Line-ups lock ").size()));

  // Past the deadline: locked on the card, nothing left to do in the week.
  clock.advance(std::chrono::minutes(16));
  auto* refresh = shown<QorRefreshButton>("race-desk-refresh");
  ASSERT_NE(refresh, nullptr);
  // A card keeps the countdown it was built with, so moving the clock is not enough and the desk
  // has to load again. The 16 minutes must be enough to pass the demo stage's deadline.
  refresh->trigger();
  ASSERT_TRUE(waitFor([&] {
    return shown(card) && shown(card)->findChild<QorTextLine*>(QStringLiteral("desk-countdown"))->text().startsWith(
                              QStringLiteral("Line-ups locked \u00b7 race starts in "));
  }));
  // Locking changes the state and not the line-up: the counts stay as submitted.
  EXPECT_EQ(tileText("desk-lineup", "desk-tile-value"), QStringLiteral("5 of 8 \u00b7 1 of 2 reserves"));
  ASSERT_TRUE(waitFor([&] { return shown("this-week") && !shown("week-stageLineup-lineup-4"); }));
}

// The plan tiles count in the card's own words: "1 phases" as well as "2 dials".
TEST_F(RaceDeskDemoLeagueTest, ThePlanTilesCountInTheCardsWords) {
  signInAs("manager@demo.qorvane.test");
  useSignedInAppRouter(QStringLiteral("/ds"));
  showAppRouter();
  ASSERT_TRUE(waitFor([&] { return shown("race-desk") && shown("this-week"); }));
  // Waits for a detail that mentions phases, as the section alone may show before a plan's counts
  // do.
  ASSERT_TRUE(waitFor([&] { return textsOf("desk-tile-detail").join(u'|').contains(u"phase"); }));
  // Gathers the detail lines of all tiles found, so the test does not depend on which stage's card
  // holds this plan.
  const QStringList details = textsOf("desk-tile-detail");
  EXPECT_TRUE(details.contains(QStringLiteral("briefing \u00b7 2 dials \u00b7 1 phases \u00b7 2 key moments")))
      << details.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
}  // namespace qor::test
