/*
 * Opens the home page through the app's router and HTTP code against a fake backend, then checks
 * which entries, texts and routes a user gets. The base fixture registers the home feature,
 * answers two procedures with canned JSON and signs in; a test then calls openApp, which waits for
 * the board, and looks up widgets by object name. A second fixture replaces the canned answers
 * with the seeded demo league and leaves signing in to the test. The registry, caches, badge and
 * router outlive a test, so set-up and tear-down reset them, and a window has to go before the
 * router it shows.
 */
#include "app/core/rider/views/rider_home_seams.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/season_progress_loader.h"
#include "app/core/mail/official_mail_badge.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/routing/app_router.h"
#include "app/core/utils/iso_timestamp.h"
#include "app/core/account/account_install.h"
#include "app/features/home/models/home_board_texts.h"
#include "app/features/home/screens/home_screen.h"
#include "app/features/home/services/home_layout_hints.h"
#include "app/features/home/services/race_start_reminders.h"
#include "app/features/home/views/home_todo_row.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"
#include "tests/support/harness/qt_printers.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QApplication>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace qor {
// Declared by hand, so a change to the definition's parameters shows up when linking, not when
// this test is compiled.
void installHomeFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

// The manager home end to end: a signed-in user, the app's router showing
// "/" in the shell, the home feature's own registration, and the fake
// backend's home summary and board behind the app's HTTP stack.
class HomeE2eTest : public FakeBackendServiceTest {
 protected:
  // The base runs first because seed() needs its backend. The registry is cleared before the two
  // installs, so that entries left by an earlier suite don't join the home. seed() comes last,
  // once the shared state is known, since it may sign a user in.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installHomeFeature(FeatureRegistry::instance());
    LeagueCache::instance().clear();
    RaceStartReminders::instance().reset();
    // Moments another suite filed while "away" would add the digest's entry.
    MomentLedger::instance().clearAway();
    // As a read that found no season running leaves it: the season's bar
    // shows only what a read told (this backend serves no season).
    seasonProgressNotifier().setValue(SeasonProgress::empty());
    seed();
  }
  // Virtual so that a derived fixture can replace both the answers and the sign-in. SetUp calls it
  // on a fully built object, so the override is what runs.
  virtual void seed() {
    // The lambda reads boardAnswer when a request arrives, not when it is registered. A test can
    // therefore assign another board before openApp or between two reloads, and the next request
    // picks it up.
    backend.onRpc(QStringLiteral("fn_my_home_board"), [this](const QJsonObject&, const FakeRequest&) {
      ++boardCalls;
      return FakeReply::json(boardAnswer);
    });
    backend.onRpc(QStringLiteral("fn_my_home_summary"), [](const QJsonObject&, const FakeRequest&) {
      return FakeReply::json(QJsonObject{{"rider", QJsonObject{{"is_free_agent", false}, {"zrs", 3.9}}},
                                         {"condition", QJsonObject{{"fitness", 82}}}});
    });
    signIn();
  }
  // The window goes first, while the router behind its view still exists; then the router and the
  // shared state are dropped, and the base comes last. The mail badge is on the list because one
  // test sets its unread count, which would otherwise carry over into a later test's desk.
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    LeagueCache::instance().clear();
    RaceStartReminders::instance().reset();
    OfficialMailBadge::instance().reset();
    FeatureRegistry::instance().clear();
    FakeBackendServiceTest::TearDown();
  }

  // A board with work waiting both for the staff and for the rider. The line-up names stage 4 and
  // the rider's availability stage 5, so a row that opened the other one's stage would fail the
  // route test. The line-up has no deadline here, which decides the wording of the desk's next
  // step.
  static QJsonObject staffBoard(const QString& teamName = QStringLiteral("Harbour Flyers")) {
    return QJsonObject{
        {"team_id", "team-1"},
        {"team_name", teamName},
        {"staff", true},
        {"lineup", QJsonObject{{"stage_id", "stage-4"}, {"stage_number", 4}, {"unanswered", 2}}},
        {"offers_waiting", 1},
        {"expiring", 2},
        {"treasury", -500},
        {"sponsors_ending", 1},
        {"mine", QJsonObject{{"availability", QJsonObject{{"stage_id", "stage-5"}, {"stage_number", 5}}},
                             {"offers", 1},
                             {"renewals", 1}}},
    };
  }
  // The rider has an offer waiting but no staff duties. The test that uses this board expects no
  // to-do card, so an offer alone must not bring the desk up.
  static QJsonObject riderBoard() {
    return QJsonObject{{"team_id", "team-1"},
                       {"staff", false},
                       {"mine", QJsonObject{{"offers", 1}}}};
  }

  // Waits for a board and not just for the end of loading, because the tests go on to dereference
  // board(). Returns void, as the ASSERT macros need.
  void openApp(int width) {
    useSignedInAppRouter(QStringLiteral("/"));
    window = showAppRouterWindow(QSize(width, 900));
    ASSERT_TRUE(waitFor([this] { return screen() && screen()->board().has_value() && !screen()->isLoading(); }));
    settle();
  }

  // Pumps events with the fixture's clock until the condition holds or the limit is reached, then
  // asks the condition once more. A timeout thus comes back as false, and the caller's assertion
  // reports it at its own place.
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  // Handling one event can post another, so a single round could leave texts or positions half
  // updated. Call it after an action and before reading geometry.
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
  }
  // A hidden home screen in the window's tree is passed over. The result is null without a window
  // or while no home is visible, so openApp's condition checks it before use.
  HomeScreen* screen() const {
    if (!window) return nullptr;
    for (HomeScreen* s : window->findChildren<HomeScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  // The tests use a null result as proof of absence, as well as a pointer to the widget when it is
  // there.
  template <class W = QWidget>
  W* shown(const QString& name) const {
    return findShown<W>(window.get(), name);
  }
  // The column's entries that take space, top to bottom, with their tops.
  QList<std::pair<QString, int>> entries() const {
    // Without a visible column the list is empty, so a test fails on its comparison of names and
    // not on a null pointer here.
    QWidget* column = shown(QStringLiteral("home-column"));
    if (!column) return {};
    // Direct children share the column as their origin, which is what makes their y() values
    // comparable and lets the tests subtract them. An entry of zero height is left out, as it
    // shows nothing.
    QList<QWidget*> list;
    for (QWidget* w : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->objectName().startsWith(QStringLiteral("home-")) && w->isVisible() && w->height() > 0) list << w;
    // Qt returns children in the order of the parent's child list, which need not match the
    // layout, so the entries are sorted by their tops.
    std::sort(list.begin(), list.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    QList<std::pair<QString, int>> out;
    for (QWidget* w : list) out << std::pair{w->objectName(), w->y()};
    return out;
  }
  // Drops the cached board and reloads the page as a revisit would.
  void reloadBoard() {
    // The reload below isn't forced, so a board still in the cache could answer it and no request
    // would reach the backend.
    LeagueCache::instance().invalidateHomeBoard();
    screen()->reload(QorScreen::LoadOptions{.force = false, .silent = true});
  }

  // Owned here so that a test can close it in the middle, before it opens another width.
  std::unique_ptr<QWidget> window;
  // What the board procedure answers next. A staff board is the default; a rider's test replaces
  // it before openApp.
  QJsonObject boardAnswer = staffBoard();
  // Goes up when the canned handler runs, so it tells an answered request from one that a fault
  // cut short.
  int boardCalls = 0;
};

TEST_F(HomeE2eTest, StaffSeeTheDeskAboveTheSectionsAtEveryWidth) {
  // The rider's squad card is the career page's, whatever the app installs:
  // the home adds no entry of its own.
  installRiderHomePieces({.mySquad = [](QWidget* parent) -> QWidget* { return new QWidget(parent); }});
  // A shared_ptr built from null with a deleter still runs that deleter when it goes out of scope.
  // The pieces are thus uninstalled even when an ASSERT leaves the test early.
  const std::shared_ptr<void> uninstall(nullptr, [](void*) { installRiderHomePieces({}); });
  for (int width : {600, 900, 1280}) {
    SCOPED_TRACE(width);
    // The board from the previous width would still be cached, so each round starts from an empty
    // cache and loads anew.
    LeagueCache::instance().clear();
    openApp(width);
    const auto shownEntries = entries();
    QStringList names;
    for (const auto& [name, y] : shownEntries) names << name;
    // The whole list is compared in order, so an extra entry, such as one for the squad card
    // installed above, fails just like a missing one.
    EXPECT_EQ(names, (QStringList{"home-entry-board", "home-entry-rider-home-top", "home-entry-season-progress",
                                  "home-section-team-report", "home-section-profile", "home-section-schedule",
                                  "home-section-news"}));
    // An ASSERT, because the indexes below would run past the end of a shorter list.
    ASSERT_EQ(shownEntries.size(), 7);
    // Nothing hidden takes space: the desk sits on the column's top padding, the
    // rider's block right under it, the season's progress 24 px below, and
    // 16 px under that the first section.
    QWidget* board = shown(QStringLiteral("home-entry-board"));
    QWidget* riderTop = shown(QStringLiteral("home-entry-rider-home-top"));
    QWidget* season = shown(QStringLiteral("home-entry-season-progress"));
    EXPECT_EQ(shownEntries[0].second, 16);
    EXPECT_EQ(shownEntries[1].second, board->y() + board->height());
    EXPECT_EQ(shownEntries[2].second, riderTop->y() + riderTop->height() + 24);
    EXPECT_EQ(shownEntries[3].second, season->y() + season->height() + 16);
    // Sections are 8 px apart. If the team report starts at 300 and is 200 high, the next section
    // starts at 508: 508 − 300 = 200 + 8.
    EXPECT_EQ(shownEntries[4].second - shownEntries[3].second, shown(QStringLiteral("home-section-team-report"))->height() + 8);
    ASSERT_NE(shown(QStringLiteral("home-todo-card")), nullptr);
    // Window before router, as in TearDown; the next openApp then builds both again for the new
    // width.
    window.reset();
    setAppRouterForTesting(nullptr);
  }
}

TEST_F(HomeE2eTest, ARiderWithoutAReminderDueSeesTheirBlockAboveTheSections) {
  // Has to come before openApp, whose first load already asks for the board.
  boardAnswer = riderBoard();
  for (int width : {600, 900, 1280}) {
    SCOPED_TRACE(width);
    LeagueCache::instance().clear();
    openApp(width);
    const auto shownEntries = entries();
    QStringList names;
    for (const auto& [name, y] : shownEntries) names << name;
    EXPECT_EQ(names, (QStringList{"home-entry-rider-home-top", "home-entry-season-progress", "home-section-team-report",
                                  "home-section-profile", "home-section-schedule", "home-section-news"}));
    ASSERT_EQ(shownEntries.size(), 6);
    QWidget* riderTop = shown(QStringLiteral("home-entry-rider-home-top"));
    QWidget* season = shown(QStringLiteral("home-entry-season-progress"));
    // With no desk the rider's block moves up to the column's padding, and the indexes of the
    // entries after it are one lower than in the staff test.
    EXPECT_EQ(shownEntries[0].second, 16);
    EXPECT_EQ(shownEntries[1].second, riderTop->y() + riderTop->height() + 24);
    EXPECT_EQ(shownEntries[2].second, season->y() + season->height() + 16);
    EXPECT_EQ(shown(QStringLiteral("home-todo-card")), nullptr);
    window.reset();
    setAppRouterForTesting(nullptr);
  }
}

TEST_F(HomeE2eTest, OnAPhoneTheModeSwitchComesFirst) {
  // At 600, the narrowest width in the staff test, no mode switch is listed; at 480 there is one,
  // so the layout changes somewhere between the two.
  openApp(480);
  const auto shownEntries = entries();
  ASSERT_GE(shownEntries.size(), 2);
  EXPECT_EQ(shownEntries[0].first, QStringLiteral("home-entry-mode-switch"));
  EXPECT_EQ(shownEntries[1].first, QStringLiteral("home-entry-board"));
}

TEST_F(HomeE2eTest, AFailedReloadKeepsTheShownDesk) {
  openApp(1024);
  ASSERT_NE(shown(QStringLiteral("home-todo-card")), nullptr);
  // The fault is set after the first load, so a good board is already on the page when the request
  // fails.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_my_home_board"), 500);
  const int before = boardCalls;
  reloadBoard();
  ASSERT_TRUE(waitFor([&] { return !screen()->isLoading(); }));
  settle();
  backend.clearFaults();
  EXPECT_EQ(before, boardCalls);  // the fault answered, the handler never ran
  ASSERT_TRUE(screen()->board().has_value());
  EXPECT_EQ(screen()->board()->teamName, QStringLiteral("Harbour Flyers"));
  EXPECT_NE(shown(QStringLiteral("home-todo-card")), nullptr);
  EXPECT_EQ(screen()->state(), QorScreen::State::content);  // no error view over the page
}

TEST_F(HomeE2eTest, AnOlderLoadsAnswerIsDropped) {
  openApp(1024);
  // Holds back one board reply. The second reload's request then gets through, which is how the
  // two answers come to arrive in the wrong order.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_my_home_board"), 1);
  reloadBoard();  // the older load waits on its stalled board
  // The older request has to be the stalled one before the newer is sent, or the stall could catch
  // the newer request.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  boardAnswer = staffBoard(QStringLiteral("Newer"));
  reloadBoard();
  ASSERT_TRUE(waitFor([&] { return screen()->board() && screen()->board()->teamName == QStringLiteral("Newer"); }));
  // Whenever the stalled reply is built, it can't say "Newer": at its request the board was still
  // Harbour Flyers, and at the release it is "Older". If the screen took the late answer, the last
  // check would see it.
  boardAnswer = staffBoard(QStringLiteral("Older"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !screen()->isLoading(); }));
  settle();
  EXPECT_EQ(screen()->board()->teamName, QStringLiteral("Newer"));
}

TEST_F(HomeE2eTest, EachToDoOpensItsRoute) {
  // The mail row comes from this badge and not from the board, so the count is set before the home
  // opens.
  OfficialMailBadge::instance().unreadOfficial().setValue(2);
  openApp(1280);
  // The team's offers and the rider's own offers lead to the same route, so the trace by id is
  // what tells the two rows apart in a failure.
  const QList<std::pair<QString, QString>> expected = {
      {"todo-lineup", "/stage/stage-4?tab=lineup"},
      {"todo-offers", "/contracts?tab=offers"},
      {"todo-expiring", "/contracts?tab=overview"},
      {"todo-treasury", "/finances"},
      {"todo-sponsors", "/my-team/sponsors"},
      {"todo-my-offers", "/contracts?tab=offers"},
      {"todo-my-renewals", "/renewals"},
      {"todo-mail", "/mail"},
  };
  for (const auto& [id, route] : expected) {
    SCOPED_TRACE(id.toStdString());
    // Looked up again on each pass, because the route change may have replaced the screen that the
    // previous row belonged to.
    auto* row = shown<HomeTodoRow>(id);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    EXPECT_EQ(appRouter().currentLocation(), route);
    appRouter().go(QStringLiteral("/"));
    settle();
    // The home may have to load again after the return, so the row is waited for before the next
    // one is clicked.
    ASSERT_TRUE(waitFor([&] { return shown<HomeTodoRow>(id) != nullptr; }));
  }
  // The rider's own availability is answered in place; its details open the stage.
  auto* details = shown<QPushButton>(QStringLiteral("quick-answer-details"));
  ASSERT_NE(details, nullptr);
  details->click();
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/stage/stage-5"));
  appRouter().go(QStringLiteral("/"));
  settle();
  auto* next = shown<QPushButton>(QStringLiteral("home-desk-next"));
  ASSERT_NE(next, nullptr);
  // The canned line-up has a number but no deadline, hence "is open"; with a deadline, as in the
  // demo league, the text says "due" and the time.
  EXPECT_EQ(next->text(), QStringLiteral("Next: Stage 4 line-up is open"));
  next->click();
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/stage/stage-4?tab=lineup"));
}

// The demo league (tools/run) holds what the home reads: the manager's desk
// and the rider's reminder of a stage that starts within the hour.
class HomeDemoLeagueTest : public HomeE2eTest {
 protected:
  // Doesn't call the base version, so neither canned handler is registered and nobody is signed in
  // yet. A test has to call signInAs before openApp.
  void seed() override {
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    // A warning from the seed fails the test but lets it go on, while a failed load stops the
    // seeding above.
    EXPECT_EQ(seeded.warnings, QStringList());
  }
  void signInAs(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }
};

TEST_F(HomeDemoLeagueTest, TheManagerSeesTheDesk) {
  signInAs("manager@demo.qorvane.test");
  openApp(1280);
  ASSERT_NE(shown(QStringLiteral("home-todo-card")), nullptr);
  auto* lineup = shown<HomeTodoRow>(QStringLiteral("todo-lineup"));
  ASSERT_NE(lineup, nullptr);
  // The expected text is built from the board's own deadline and the fixture's clock, so it holds
  // at whatever hour the test runs.
  EXPECT_EQ(lineup->item().title, QStringLiteral("Stage 4 line-up due ") +
                                      boardWhen(*screen()->board()->lineup->lineupDeadline, clock.nowDateTime()));
  EXPECT_NE(shown<HomeTodoRow>(QStringLiteral("todo-offers")), nullptr);
}

// The demo's times are resolved once, when the backend loads: a revisit a
// minute later shows the same deadline and start, and both are the stage's
// own (what the stage page reads from its row).
TEST_F(HomeDemoLeagueTest, TheDeadlineAndStartStayPutAcrossVisitsAndAreTheStages) {
  QDateTime deadline;
  QDateTime start;
  for (const QJsonValue& v : backend.table(QStringLiteral("stages"))) {
    const QJsonObject stage = v.toObject();
    // Stage 4 is picked from the raw table, so the expected times don't pass through the board
    // that they are compared with.
    if (stage.value("id").toString() != u"40000000-0000-4000-8000-000000000004") continue;
    // A missing or unreadable time becomes an invalid QDateTime. The assertion after the loop
    // stops the test there, before two invalid values could be compared and found equal.
    deadline = parseIsoTimestamp(stage.value("lineup_deadline").toString()).value_or(QDateTime());
    start = parseIsoTimestamp(stage.value("race_date").toString()).value_or(QDateTime());
  }
  ASSERT_TRUE(deadline.isValid() && start.isValid());
  signInAs("manager@demo.qorvane.test");
  openApp(1280);
  QStringList titles;
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE(visit);
    if (visit > 0) {
      // The steps add up: 1 × 3 − 2 = 1 and 2 × 3 − 2 = 4, so the third visit is five minutes
      // after the first. A deadline worked out afresh from the current time would have moved by
      // then.
      clock.advance(std::chrono::minutes(visit * 3 - 2));  // a minute, then four
      reloadBoard();
      ASSERT_TRUE(waitFor([&] { return !screen()->isLoading(); }));
      settle();
    }
    ASSERT_TRUE(screen()->board()->lineup.has_value());
    EXPECT_EQ(screen()->board()->lineup->lineupDeadline->toUTC(), deadline.toUTC());
    ASSERT_TRUE(screen()->board()->nextStage.has_value());
    EXPECT_EQ(screen()->board()->nextStage->raceDate->toUTC(), start.toUTC());
    auto* lineup = shown<HomeTodoRow>(QStringLiteral("todo-lineup"));
    ASSERT_NE(lineup, nullptr);
    titles << lineup->item().title;
  }
  EXPECT_EQ(titles.size(), 3);
  // The first title was read five minutes before this clock reading, so the wording must also not
  // depend on how much time is left within that span.
  EXPECT_EQ(titles.value(0), QStringLiteral("Stage 4 line-up due ") + boardWhen(deadline, clock.nowDateTime()));
  EXPECT_EQ(titles.value(1), titles.value(0));
  EXPECT_EQ(titles.value(2), titles.value(0));
}

// Stage 4's line-up locks at its deadline: from that moment the desk names
// neither it nor its deadline as next, on the open page and after a revisit
// (the board still carries the stage).
TEST_F(HomeDemoLeagueTest, ALockedLineupIsNoLongerNext) {
  signInAs("manager@demo.qorvane.test");
  openApp(1280);
  ASSERT_TRUE(screen()->board()->lineup && screen()->board()->lineup->lineupDeadline);
  const QDateTime deadline = *screen()->board()->lineup->lineupDeadline;
  // A missing button gives an empty text. The checks after the lock accept that too, since having
  // no next step at all also means that the line-up isn't named.
  const auto nextText = [&] {
    auto* next = shown<QPushButton>(QStringLiteral("home-desk-next"));
    return next ? next->text() : QString();
  };
  const auto chipText = [&] {
    auto* chip = shown<QorTextLine>(QStringLiteral("home-desk-deadline-text"));
    return chip ? chip->text() : QString();
  };
  // Stops a minute short of the deadline, however far off it is: with 30 minutes to go, 29 are
  // skipped. The texts must still name the line-up at this point.
  clock.advance(std::chrono::milliseconds(clock.nowDateTime().msecsTo(deadline)) - std::chrono::minutes(1));
  settle();
  EXPECT_EQ(nextText(), QStringLiteral("Next: Stage 4 line-up due ") + boardWhen(deadline, clock.nowDateTime()));
  EXPECT_EQ(chipText(), QStringLiteral("next ") + boardWhen(deadline, clock.nowDateTime()));

  for (const char* moment : {"at the lock", "after a revisit"}) {
    SCOPED_TRACE(moment);
    if (moment == std::string_view("at the lock")) {
      // This lands exactly on the deadline, so the lock has to hold at equality. There is no
      // reload in this round: the open page must change by itself.
      clock.advance(std::chrono::minutes(1));
    } else {
      clock.advance(std::chrono::minutes(5));
      reloadBoard();
      ASSERT_TRUE(waitFor([&] { return !screen()->isLoading(); }));
      ASSERT_TRUE(screen()->board()->lineup.has_value()) << "the board still names the stage";
    }
    settle();
    // The card has to be there still, otherwise the missing row below would prove nothing more
    // than a missing desk.
    ASSERT_NE(shown(QStringLiteral("home-todo-card")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("todo-lineup")), nullptr);
    EXPECT_FALSE(nextText().contains(QStringLiteral("line-up"))) << nextText().toStdString();
    EXPECT_NE(chipText(), QStringLiteral("next ") + boardWhen(deadline, clock.nowDateTime()));
  }
}

// The newcomer founds a team: his home is the founder's, with no way into a
// team he already has and no other club asking him over.
TEST_F(HomeDemoLeagueTest, AFounderSeesHisTeamNotTheWayIntoOne) {
  signInAs("newcomer@demo.qorvane.test");
  // The team is founded before the home opens, so the first board read can already name it.
  const QJsonValue created = await(SupabaseService::client().rpc(
      QStringLiteral("create_team_with_founders"),
      QJsonObject{{"p_name", "Fjord Flyers"}, {"p_tag", "FJF"}, {"p_commitment", "casual"}, {"p_founders", QJsonArray()}}));
  // The procedure answers with the new team's id as a plain string, which is compared with the
  // board's team below.
  ASSERT_TRUE(created.isString());
  openApp(1280);
  ASSERT_TRUE(screen()->board()->teamId.has_value());
  EXPECT_EQ(*screen()->board()->teamId, created.toString());
  settle();
  // The asks are matched by the start of their names and the invitation by its text, so the whole
  // visible tree is walked instead of looking up one fixed name.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    EXPECT_FALSE(w->objectName().startsWith(QStringLiteral("sign-on-ask-"))) << w->objectName().toStdString();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      EXPECT_FALSE(label->text().contains(QStringLiteral("Join a team"))) << w->objectName().toStdString();
    }
  }
}

TEST_F(HomeDemoLeagueTest, TheRiderIsRemindedOfTheStageAboutToStart) {
  signInAs("rider@demo.qorvane.test");
  openApp(1280);
  // openApp waits for the board, not for the reminder, which may appear later and so gets its own
  // wait.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("race-start-reminder")) != nullptr; }));
  EXPECT_EQ(shown(QStringLiteral("home-todo-card")), nullptr);
  auto* open = shown<QPushButton>(QStringLiteral("race-start-reminder-open"));
  ASSERT_NE(open, nullptr);
  open->click();
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/race-day/stage/40000000-0000-4000-8000-000000000004"));
}

TEST_F(HomeDemoLeagueTest, TheRiderSeesTheirHeroWeekAndForm) {
  signInAs("rider@demo.qorvane.test");
  openApp(1280);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("stage-hero-yes")) != nullptr; }));
  EXPECT_EQ(shown(QStringLiteral("stage-hero-status"))->accessibleName(), QStringLiteral("Line-up out · you're starting"));
  EXPECT_NE(shown(QStringLiteral("race-hero-instructions")), nullptr);
  EXPECT_NE(shown(QStringLiteral("stage-hero-race-day")), nullptr);  // 45 min to the start
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("form-training")) != nullptr; }));
  // The searches below start from this card and not from the window, so a row of the same name
  // elsewhere on the page doesn't count.
  QWidget* week = shown(QStringLiteral("rider-your-week"));
  ASSERT_NE(week, nullptr);
  // The hero asks about stage 4 already; the offer waits in the week.
  EXPECT_EQ(week->findChild<QWidget*>(QStringLiteral("todo-my-availability")), nullptr);
  EXPECT_NE(week->findChild<QWidget*>(QStringLiteral("todo-my-offers")), nullptr);
  // The team's week is busy: the card shows its first six events.
  ASSERT_TRUE(waitFor([&] { return week->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^your-week-event-"))).size() == 6; }));
}

}  // namespace
}  // namespace qor::test
