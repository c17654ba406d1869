/*
 * Tests the season page from two sides: the plain functions that mark stages, name the phase and
 * pick the countdown's target, and the screen itself, built in a test window behind a router.
 * Tests with a programmed API set its fields, call open() to build a new screen that reads them,
 * then look up widgets by name and compare their texts. SetUp installs that API through a static
 * setter and TearDown removes it. The failed-read test drops the override to reach the fake
 * backend, and the demo test reads the demo league without one.
 */
#include "app/core/league/league_cache.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/home/home_api.h"
#include "app/features/season_overview/models/season_overview_model.h"
#include "app/features/season_overview/screens/season_overview_screen.h"
#include "app/features/season_overview/services/season_overview_api.h"
#include "lib/backend/backend_errors.h"
#include "tests/app/features/journey/page_router_host.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

// Derives id and name from the number, so stage(2, ...) gives "st-2" and "Stage name 2", and the
// tests can find its row as "season-stage-st-2". The world is filled in by default; pass
// std::nullopt for a stage without one.
LeagueStage stage(int number, const char* status, QDateTime at, std::optional<QString> world = QStringLiteral("Watopia")) {
  LeagueStage s;
  s.id = QStringLiteral("st-%1").arg(number);
  s.stageNumber = number;
  s.name = QStringLiteral("Stage name %1").arg(number);
  s.status = QString::fromLatin1(status);
  s.raceDate = std::move(at);
  s.world = std::move(world);
  return s;
}

// The first stage that is not completed is the next one, and other open stages are later. A
// completed stage counts as raced even behind an open one: completed, upcoming, completed,
// upcoming gives raced, next, raced, later.
TEST(SeasonOverviewModel, MarksStagesAndNamesThePhase) {
  const QDateTime t(QDate(2027, 1, 5), QTime(19, 0));
  struct Case {
    QList<const char*> statuses;
    QList<StageMark> marks;
  };
  using M = StageMark;
  for (const Case& c : {Case{{"completed", "upcoming", "completed", "upcoming"}, {M::raced, M::next, M::raced, M::later}},
                        Case{{"completed", "completed"}, {M::raced, M::raced}},
                        Case{{"lineup_open", "upcoming"}, {M::next, M::later}},
                        Case{{}, {}}}) {
    QList<LeagueStage> stages;
    // size() is read before the append, so numbering starts at 1 and has no gaps.
    for (const char* s : c.statuses) stages << stage(int(stages.size()) + 1, s, t);
    EXPECT_EQ(stageMarks(stages), c.marks);
  }
  EXPECT_EQ(formatWeekdayDayMonth(t), QStringLiteral("Tue 5 Jan"));
  EXPECT_EQ(formatLongDate(t), QStringLiteral("Jan 5, 2027"));

  LeagueSeason season;
  struct Phase {
    LeagueSeasonPhase phase;
    SeasonStatus status;
    bool paused;
    const char* label;
  };
  // The paused flag wins over the phase: the last row has the same phase and status as the second,
  // yet reads "Paused" instead of "In play". Within inPlay the status decides between "Transfer
  // window" and "In play". A season still being built reads "Pre-season" even with an unknown
  // status.
  for (const Phase& p : {Phase{LeagueSeasonPhase::inPlay, SeasonStatus::transferWindow, false, "Transfer window"},
                         Phase{LeagueSeasonPhase::inPlay, SeasonStatus::active, false, "In play"},
                         Phase{LeagueSeasonPhase::preparing, SeasonStatus::preSeason, false, "Pre-season"},
                         Phase{LeagueSeasonPhase::building, SeasonStatus::unknown, false, "Pre-season"},
                         Phase{LeagueSeasonPhase::completed, SeasonStatus::completed, false, "Finished"},
                         Phase{LeagueSeasonPhase::inPlay, SeasonStatus::active, true, "Paused"}}) {
    season.phase = p.phase;
    season.status = p.status;
    EXPECT_EQ(seasonPhaseLabel(season, p.paused), QString::fromLatin1(p.label));
  }
  // The season's next stage time wins over the next stage's race date.
  season.nextStageAt = t.addDays(1);
  EXPECT_EQ(countdownTarget(season, stage(2, "upcoming", t)), t.addDays(1));
  season.nextStageAt.reset();
  EXPECT_EQ(countdownTarget(season, stage(2, "upcoming", t)), t);
  // With neither a time on the season nor a next stage there is no target, and so nothing to count
  // down to.
  EXPECT_FALSE(countdownTarget(season, std::nullopt));
}

// Answers the test sets, counting the reads.
class ProgrammedSeasonApi : public SeasonOverviewApi {
 public:
  QCoro::Task<std::optional<LeagueSeason>> season() override {
    ++seasonReads;
    // Copies: QCoro's promise moves from an lvalue it is handed.
    co_return std::optional<LeagueSeason>(seasonValue);
  }
  QCoro::Task<QList<LeagueStage>> stages(QString) override { co_return QList<LeagueStage>(stageList); }
  QCoro::Task<LeagueSettings> settings() override { co_return LeagueSettings(settingsValue); }
  // The read is counted before the failure is thrown, so failed reads are in zrlReads too. The
  // flag is looked at during the call, which lets a test clear it between a failure and the retry.
  QCoro::Task<ZrlBoard> zrl() override {
    ++zrlReads;
    if (zrlFails) throw backend::RestError(QStringLiteral("board down"), QStringLiteral("XX000"), {}, {}, 500);
    co_return ZrlBoard(board);
  }
  // Empty stands for a league without a season, which is a successful read with its own page state
  // and not an error.
  std::optional<LeagueSeason> seasonValue;
  QList<LeagueStage> stageList;
  LeagueSettings settingsValue;
  ZrlBoard board;
  bool zrlFails = false;
  int seasonReads = 0;
  int zrlReads = 0;
};

class SeasonOverviewTest : public ViewWindowTest {
 protected:
  // Builds a season in play with two of four stages raced and the transfer window open. Tests
  // change single fields from here before they call open(), so a change to these values shifts the
  // expected texts of several tests.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    openWindow({1024, 1200});
    // The dates below are offsets from the fixture's clock, in local time, so the expected weekday
    // labels can be formatted from the same base.
    now = clock.nowDateTime().toLocalTime();
    LeagueSeason s;
    s.id = QStringLiteral("season-9");
    s.name = QStringLiteral("Season 9");
    s.status = SeasonStatus::active;
    s.phase = LeagueSeasonPhase::inPlay;
    s.startDate = now.addDays(-20);
    s.endDate = now.addDays(60);
    s.nextStageAt = now.addDays(2);
    api.seasonValue = s;
    // The list is out of order on purpose of the sorting check, and stage 3 is completed while
    // stage 2 is not, so "next" cannot be taken from the highest raced number. Stage 4 has no
    // world, which covers the row without one.
    api.stageList = {stage(3, "completed", now.addDays(-2)), stage(1, "completed", now.addDays(-9)),
                     stage(2, "upcoming", now.addDays(2)), stage(4, "upcoming", now.addDays(9), std::nullopt)};
    api.settingsValue.loaded = true;
    api.settingsValue.transferWindowOpen = true;
    api.board.teamId = QStringLiteral("team-1");
    api.board.teamName = QStringLiteral("Harbour Flyers");
    // The override points at a member of this fixture, so TearDown has to clear it before the
    // fixture is destroyed.
    SeasonOverviewApi::setInstanceForTesting(&api);
  }
  // Goes from the user to the used: the host with its screen first, then the window whose layout
  // it was given, then the API the screen reads from.
  void TearDown() override {
    host.reset();
    closeWindow();
    SeasonOverviewApi::setInstanceForTesting(nullptr);
    FakeBackendServiceTest::TearDown();
  }
  // Drops the previous host first, so calling it again in one test gives a new screen that reads
  // the API's present values. The season and the ZRL board finish loading separately, hence the
  // two conditions. The wait is an EXPECT because gtest's ASSERT macros need a function that
  // returns void.
  SeasonOverviewScreen* open() {
    host.reset();
    host = std::make_unique<PageRouterHost>(layout, [] { return new SeasonOverviewScreen(); });
    host->router->start();
    auto* screen = host->page<SeasonOverviewScreen>();
    EXPECT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isZrlLoading(); }));
    settle();
    return screen;
  }
  // Returns null when no section with this name is shown, which the tests use to check that a
  // section is left out.
  QorCollapsibleSection* section(const char* key) const {
    auto* s = shown<RlSection>(QString::fromLatin1(key));
    return s ? s->section() : nullptr;
  }
  // A click toggles, so a section that is already open must not be clicked or it would close; this
  // happens when an earlier screen left it open. A failed ASSERT leaves this helper alone, and the
  // calling test runs on.
  void openSection(const char* key) {
    QorCollapsibleSection* s = section(key);
    ASSERT_NE(s, nullptr) << key;
    if (!s->isOpen()) s->header()->click();
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // Sends a mouse press and release to the middle of the target, so the tap takes the path of a
  // user's input instead of calling a handler.
  void tap(const QString& name) {
    auto* target = shown<TapTarget>(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    settle();
  }
  ProgrammedSeasonApi api;
  // Taken once in SetUp. It stays put when openSection() advances the clock, so the programmed
  // dates and the expected labels keep one base.
  QDateTime now;
  std::unique_ptr<PageRouterHost> host;
};

TEST_F(SeasonOverviewTest, TheHeroTellsWhereTheSeasonStands) {
  open();
  // The number is the count of completed stages, not the number of the last one raced: stages 1
  // and 3 are done, which gives 2 of 4.
  EXPECT_EQ(textOf(QStringLiteral("season-progress")), QStringLiteral("Stage 2 of 4 raced"));
  EXPECT_EQ(textOf(QStringLiteral("season-next")), QStringLiteral("Next: Stage 2 · Stage name 2"));
  EXPECT_EQ(shown<RlPill>(QStringLiteral("season-phase"))->label(), QStringLiteral("In play"));
  EXPECT_NE(shown(QStringLiteral("season-countdown")), nullptr);
  EXPECT_EQ(section("season-sec-stages")->options().subtitle,
            QStringLiteral("2 of 4 raced · next ") + formatWeekdayDayMonth(now.addDays(2)));
  openSection("season-sec-stages");
  // Sorted by number, marked raced, next, raced... and a tap opens the stage's page.
  QStringList marks;
  for (const QString id : {"st-1", "st-2", "st-3", "st-4"})
    marks << shown(QStringLiteral("season-stage-") + id)->findChild<QLabel*>(QStringLiteral("season-stage-mark"))->text();
  EXPECT_EQ(marks, (QStringList{"raced", "next", "raced", "later"}));
  tap(QStringLiteral("season-stage-st-2"));
  // Compares the start of the location, so anything the page adds after the stage's path does not
  // matter here.
  EXPECT_TRUE(waitFor([&] { return host->location().startsWith(u"/stage/st-2"); })) << host->location().toStdString();
}

TEST_F(SeasonOverviewTest, APausedSeasonShowsTheNoticeAndLeavesOutTheNextStage) {
  struct Case {
    bool seasonOnHold;
    bool leagueOnHold;
  };
  // A hold on the season or on the whole league is enough by itself. Both flags are written on
  // every pass, so the first case's hold does not leak into the second. The season keeps its next
  // stage time from SetUp, so the missing next line and countdown come from the pause and not from
  // missing data.
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    api.seasonValue->onHold = c.seasonOnHold;
    api.settingsValue.seasonsOnHold = c.leagueOnHold;
    open();
    EXPECT_EQ(shown<RlPill>(QStringLiteral("season-phase"))->label(), QStringLiteral("Paused"));
    EXPECT_NE(shown(QStringLiteral("season-paused")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("season-next")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("season-countdown")), nullptr);
    EXPECT_EQ(section("season-sec-stages")->options().subtitle, QStringLiteral("2 of 4 raced"));
  }
}

// Covers the three ways the hero goes without a countdown: every stage raced, no stages at all,
// and a next stage whose time has passed. In the last case the line still names the stage.
TEST_F(SeasonOverviewTest, TheHeroEndsByWhatIsLeftOfTheSeason) {
  struct Case {
    QList<const char*> statuses;
    bool pastNextTime;
    const char* next;
    bool countdown;
  };
  for (const Case& c : {Case{{"completed", "completed"}, false, "Every stage of Season 9 is raced.", false},
                        Case{{}, false, "The stages show here once the season’s calendar is set.", false},
                        Case{{"completed", "upcoming"}, true, "Next: Stage 2 · Stage name 2", false}}) {
    api.stageList.clear();
    for (const char* s : c.statuses) api.stageList << stage(int(api.stageList.size()) + 1, s, now.addDays(-1));
    // One minute before the fixture's time is enough to count as past. The other cases have no
    // season time at all.
    api.seasonValue->nextStageAt = c.pastNextTime ? std::optional<QDateTime>(now.addSecs(-60)) : std::nullopt;
    open();
    // Read as UTF-8 because one of the expected lines holds a curly apostrophe, which Latin-1
    // decoding would garble.
    EXPECT_EQ(textOf(QStringLiteral("season-next")), QString::fromUtf8(c.next));
    EXPECT_EQ(shown(QStringLiteral("season-countdown")) != nullptr, c.countdown) << c.next;
  }
  // Checks the screen of the last case. Its subtitle shows the stage's race date, one day back,
  // and not the season's next time, one minute back, so the two dates have separate sources.
  EXPECT_EQ(section("season-sec-stages")->options().subtitle, QStringLiteral("1 of 2 raced · next ") +
                                                                  formatWeekdayDayMonth(now.addDays(-1)));
}

TEST_F(SeasonOverviewTest, WithoutASeasonOnlyTheTransferAndZrlSectionsShow) {
  // The four stages from SetUp are still in the list, so the stages section is missing because
  // there is no season and not because there is nothing to show.
  api.seasonValue.reset();
  open();
  EXPECT_NE(shown(QStringLiteral("season-none")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("season-hero")), nullptr);
  EXPECT_EQ(section("season-sec-stages"), nullptr);
  EXPECT_NE(section("season-sec-transfer"), nullptr);
  EXPECT_NE(section("season-sec-zrl"), nullptr);
}

TEST_F(SeasonOverviewTest, TheTransferSectionSaysWhatTheSettingsKnow) {
  struct Case {
    bool loaded;
    bool open;
    const char* subtitle;
    const char* line;
    bool badge;
  };
  // The first case has the window flag set but the settings not loaded: the flag must then be
  // ignored, and the section says that the state is not known and shows no badge.
  for (const Case& c : {Case{false, true, "Not known right now", "The transfer window could not be read. Try again later.", false},
                        Case{true, true, "Open", "The transfer window is open: teams can sign and release riders.", true},
                        Case{true, false, "Closed", "The transfer window is closed right now.", false}}) {
    api.settingsValue.loaded = c.loaded;
    api.settingsValue.transferWindowOpen = c.open;
    open();
    EXPECT_EQ(section("season-sec-transfer")->options().subtitle, QString::fromLatin1(c.subtitle));
    openSection("season-sec-transfer");
    EXPECT_EQ(textOf(QStringLiteral("season-transfer-line")), QString::fromLatin1(c.line));
    EXPECT_EQ(shown<RlSection>(QStringLiteral("season-sec-transfer"))->findChild<QWidget*>(QStringLiteral("rl-section-badge")) !=
                  nullptr,
              c.badge);
  }
  // The open state is kept on this device.
  EXPECT_TRUE(DisclosureMemory::instance().isOpen(QStringLiteral("season.transfer"), false));
  // A new screen has the section open without a click, so it took the state from the memory and
  // not from the earlier widget.
  open();
  EXPECT_TRUE(section("season-sec-transfer")->isOpen());
}

TEST_F(SeasonOverviewTest, TheZrlSectionListsTheTeamsRoundsAndFailsOnItsOwn) {
  ZrlRound round;
  round.eventId = QStringLiteral("zrl-7");
  round.round = 2;
  round.startsAt = now.addDays(3);
  round.wtrlDeadline = now.addDays(1);
  // One round gives the singular "1 round". Its start, three days on, goes into the subtitle,
  // while the deadline, one day on, has a line of its own inside the section.
  api.board.rounds = {round};
  open();
  EXPECT_EQ(section("season-sec-zrl")->options().subtitle,
            QStringLiteral("1 round · next ") + formatWeekdayDayMonth(now.addDays(3)));
  openSection("season-sec-zrl");
  EXPECT_EQ(textOf(QStringLiteral("season-zrl-deadline")), QStringLiteral("WTRL deadline ") + formatWeekdayDayMonth(now.addDays(1)));
  EXPECT_NE(shown(QStringLiteral("season-zrl-later")), nullptr);
  // The row's name is the prefix "season-zrl-" followed by the event id "zrl-7", and the same id
  // ends the path of the page it opens.
  tap(QStringLiteral("season-zrl-zrl-7"));
  EXPECT_TRUE(waitFor([&] { return host->location() == u"/zrl/zrl-7"; }));

  api.board.rounds.clear();
  open();
  EXPECT_EQ(section("season-sec-zrl")->options().subtitle, QStringLiteral("No rounds planned"));
  EXPECT_EQ(textOf(QStringLiteral("season-zrl-none")), QStringLiteral("Harbour Flyers has no ZRL rounds planned."));

  // The team's name stays set, so it is the missing id that removes the section.
  api.board.teamId.reset();
  open();
  EXPECT_EQ(section("season-sec-zrl"), nullptr) << "a user without a team has no ZRL section";

  api.board.teamId = QStringLiteral("team-1");
  api.zrlFails = true;
  open();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("season-zrl-error")) != nullptr; }));
  EXPECT_EQ(section("season-sec-zrl")->options().subtitle, QString()) << "the failure is told by the error alone";
  // Noted after open(), so the comparison below covers just what the retry reads.
  const int seasonReads = api.seasonReads;
  api.zrlFails = false;
  auto* retry = shown(QStringLiteral("season-zrl-error"))->findChild<QPushButton*>();
  ASSERT_NE(retry, nullptr);
  retry->click();
  // The rounds were cleared further up, so a successful retry ends in the "no rounds" line.
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("season-zrl-none")).endsWith(u"has no ZRL rounds planned."); }));
  EXPECT_EQ(api.seasonReads, seasonReads) << "only the ZRL part is read again";
}

// Nothing reads again by itself: a change of the league's data while the
// page is hidden, and the page shown again, leave what it read.
TEST_F(SeasonOverviewTest, ThePageReadsNothingAgainByItself) {
  open();
  const int seasonReads = api.seasonReads;
  const int zrlReads = api.zrlReads;
  // A stage's page over it, the league's data changed meanwhile, and back.
  openSection("season-sec-stages");
  tap(QStringLiteral("season-stage-st-2"));
  ASSERT_TRUE(waitFor([&] { return host->location().startsWith(u"/stage/st-2"); }));
  LeagueCache::instance().changes().notify();
  settle();
  // The pop is started without being awaited; the wait on the location below tells when it is
  // done.
  startDetached(host->router->pop());
  ASSERT_TRUE(waitFor([&] { return host->location() == u"/"; }));
  settle();
  // Gives a delayed read time to run before the counters are compared with the values noted after
  // the first load.
  clock.advance(std::chrono::seconds(5));
  settle();
  EXPECT_EQ(api.seasonReads, seasonReads);
  EXPECT_EQ(api.zrlReads, zrlReads);
}

TEST_F(SeasonOverviewTest, AFailedSeasonReadOffersRetryForTheWholePage) {
  api.seasonValue.reset();
  SeasonOverviewApi::setInstanceForTesting(nullptr);
  // The live reads against a backend that refuses the season.
  backend.rpc().setError(QStringLiteral("fn_league_season"), 500, QStringLiteral("XX000"), QStringLiteral("down"));
  backend.rpc().setError(QStringLiteral("fn_zrl_board"), 500, QStringLiteral("XX000"), QStringLiteral("down"));
  // Built by hand because open() expects the content state, which this load does not reach.
  host = std::make_unique<PageRouterHost>(layout, [] { return new SeasonOverviewScreen(); });
  host->router->start();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("season-error")) != nullptr; }));
  EXPECT_TRUE(textsOf(QStringLiteral("load-error-text")).join(QString()).isEmpty() ||
              textsOf(QStringLiteral("load-error-text")).join(QString()).startsWith(u"Could not load the season"));
  // From here the programmed API answers, so the retry succeeds. A season with nothing but a name
  // is enough for the hero to show.
  SeasonOverviewApi::setInstanceForTesting(&api);
  api.seasonValue = LeagueSeason{};
  api.seasonValue->name = QStringLiteral("Season 9");
  auto* retry = shown(QStringLiteral("season-error"))->findChild<QPushButton*>();
  ASSERT_NE(retry, nullptr);
  retry->click();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("season-hero")) != nullptr; }));
  // The first load went past the programmed API, so its counter was still 0 and the read counted
  // here comes from the retry.
  EXPECT_GE(api.zrlReads, 1) << "Retry reads the ZRL board again too";
}

// The demo league as tools/run serves it.
class SeasonOverviewDemoTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({1024, 1200});
  }
  // The host and the window go before the demo league is left, so no screen is still standing on
  // data that is being taken away.
  void TearDown() override {
    host.reset();
    closeWindow();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  std::unique_ptr<PageRouterHost> host;
};

TEST_F(SeasonOverviewDemoTest, TheManagerSeesSeasonFourAndTheTeamsRoundsAtEveryWidth) {
  signInAs("manager@demo.qorvane.test");
  host = std::make_unique<PageRouterHost>(layout, [] { return new SeasonOverviewScreen(); });
  host->router->start();
  auto* screen = host->page<SeasonOverviewScreen>();
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isZrlLoading(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("season-progress")), QStringLiteral("Stage 3 of 8 raced"));
  EXPECT_EQ(textOf(QStringLiteral("season-next")), QStringLiteral("Next: Stage 4 · Royal Pump Room 8"));
  EXPECT_NE(shown(QStringLiteral("season-countdown")), nullptr);
  auto* transfer = shown<RlSection>(QStringLiteral("season-sec-transfer"));
  ASSERT_NE(transfer, nullptr);
  EXPECT_EQ(transfer->section()->options().subtitle, QStringLiteral("Open"));
  EXPECT_NE(shown(QStringLiteral("season-sec-zrl")), nullptr);
  // The palette is switched before the notification, so widgets that restyle on it find the new
  // colors. The same screen is kept through both palettes and the three widths, which also tests
  // restyling and resizing after the page is built.
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    qorThemeChanges().notify();
    for (int width : {600, 900, 1400}) {
      window->resize(width, 1200);
      settle();
      QWidget* hero = shown(QStringLiteral("season-hero"));
      ASSERT_NE(hero, nullptr);
      // Maps the hero's right edge into window coordinates: at a width of 600 it may lie at 600 at
      // most, otherwise the hero is cut off.
      EXPECT_LE(hero->mapTo(window.get(), QPoint(hero->width(), 0)).x(), width);
      grabAsShown(QStringLiteral("season_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
    }
  }
  // The loop ends on the light palette, and the active palette is not part of the fixture, so dark
  // is put back for the tests that follow.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
