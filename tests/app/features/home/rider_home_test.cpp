/*
 * Drives the manager home as a signed-in rider sees it, with answers from a fake backend, and
 * checks what is shown, which route each click opens and what is sent back. A test first sets the
 * JSON that the board call will return, then opens the app at a chosen width and looks widgets up
 * by object name. The RPC handlers read that JSON when they are called, so a test can change it
 * and reload to play a later visit. Registry, cache, reminders and flags are process-wide, so the
 * fixture clears them on both sides of a test. Closing and reopening the app inside one test
 * clears the league cache but keeps the layout hints.
 */
#include "app/core/config/app_flags.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/mail/official_mail_badge.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/disclosure/qor_tabbed_card.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/home/screens/home_screen.h"
#include "app/features/home/services/home_layout_hints.h"
#include "app/features/home/services/race_start_reminders.h"
#include "app/features/home/views/form_progress_card.h"
#include "app/features/home/views/quick_answer.h"
#include "app/features/home/views/race_hero_stage.h"
#include "app/features/home/views/rider_home_top.h"
#include "app/features/home/views/rl_page_title.h"
#include "app/features/home/views/rl_status_line.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/qt_printers.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qor {
void installHomeFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

// Gives a time relative to the test's own now as an ISO string in UTC. Qt::ISODate drops
// milliseconds, so a parsed value can be up to a second earlier than the QDateTime it came from.
QString at(const QDateTime& now, qint64 secs) {
  return now.addSecs(secs).toUTC().toString(Qt::ISODate);
}

// A ZRL card as the ZRL area will give one: it holds a board and draws its
// own round hero when the home's hero builder gives nothing.
class TestZrlCard : public ZrlHomeCard {
 public:
  // The board is handed to the home before the first hero is built, so heroWith runs when the home
  // already knows the rounds. The virtual call in the constructor resolves to this class's
  // rebuildHero, which is the one wanted here.
  TestZrlCard(ZrlHomeCardOptions options, ZrlBoard board, QWidget* parent)
      : ZrlHomeCard(parent), options_(std::move(options)), board_(std::move(board)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (options_.onBoard) options_.onBoard(board_);
    rebuildHero();
  }
  // Asks the home for a hero first and falls back to a plain label with a name the tests can look
  // for. A builder that returns the view already on show leaves the layout untouched; the fallback
  // makes a new label on each call and so replaces the old one.
  void rebuildHero() override {
    QWidget* view = options_.heroWith ? options_.heroWith(board_, board_.upcoming(clock().nowDateTime()), {}) : nullptr;
    if (!view) {
      auto* own = new QLabel(QStringLiteral("ZRL round hero"));
      own->setObjectName(QStringLiteral("test-zrl-round-hero"));
      view = own;
    }
    if (view == shown_) return;
    if (shown_) {
      // The old view is hidden at once because deleteLater only frees it when the event loop runs.
      // Until then it would still be visible beside its replacement.
      shown_->hide();
      shown_->deleteLater();
    }
    shown_ = view;
    view->setParent(this);
    layout()->addWidget(view);
    view->show();
  }
  // Only stores the flag; the hero is not built again, so heroWith is not asked anew when the
  // width changes.
  void setWide(bool wide) override { options_.wide = wide; }

 private:
  ZrlHomeCardOptions options_;
  ZrlBoard board_;
  QWidget* shown_ = nullptr;
};

// The rider's block on the manager home, end to end: the router showing "/",
// the home feature, and the fake backend behind the app's HTTP stack.
class RiderHomeTest : public FakeBackendServiceTest {
 protected:
  // The base fixture comes first because the clock and backend used below belong to it. The
  // registry is emptied before the account and home features go in, so nothing registered by an
  // earlier test remains. Signing in comes last, once the handlers are in place.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installHomeFeature(FeatureRegistry::instance());
    LeagueCache::instance().clear();
    RaceStartReminders::instance().reset();
    // An override for the briefing room flag, so the briefing button the stage hero test clicks
    // does not depend on the flag's default.
    AppFlags::debugOverrides()[AppFlag::briefingRoom] = true;
    now = clock.nowDateTime();
    // The handler captures the fixture and reads boardAnswer on each call, so assigning a new
    // board is enough to change what the next load gets.
    backend.onRpc(QStringLiteral("fn_my_home_board"),
                  [this](const QJsonObject&, const FakeRequest&) { return FakeReply::json(boardAnswer); });
    backend.onRpc(QStringLiteral("fn_stage_my_status"), [this](const QJsonObject& args, const FakeRequest&) {
      return FakeReply::json(statusFor(args.value("p_stage").toString()));
    });
    // Keeps the arguments of each sent answer, in order, and replies with JSON null. Later status
    // replies do not reflect the answer, so an answer still shown after a reload was held by the
    // app.
    backend.onRpc(QStringLiteral("fn_set_stage_availability"), [this](const QJsonObject& args, const FakeRequest&) {
      answers << args;
      return FakeReply::json(QJsonValue());
    });
    signIn();
  }
  void TearDown() override {
    // The window goes first, while the router and the singletons its widgets may use are still in
    // place.
    window.reset();
    setAppRouterForTesting(nullptr);
    installZrlHomePieces({});
    AppFlags::debugOverrides().clear();
    LeagueCache::instance().clear();
    RaceStartReminders::instance().reset();
    OfficialMailBadge::instance().reset();
    FeatureRegistry::instance().clear();
    FakeBackendServiceTest::TearDown();
  }

  // The line-up deadline lies half an hour before the start. With startsIn 10800 it is 9000
  // seconds away; with 1800 it falls exactly on now.
  QJsonObject stageJson(const QString& id, int number, qint64 startsIn) const {
    return QJsonObject{{"stage_id", id},         {"stage_number", number},
                       {"name", "Col Loop"},     {"race_date", at(now, startsIn)},
                       {"world", "Watopia"},     {"route_name", "Volcano Circuit"},
                       {"division_name", "Pro"}, {"lineup_deadline", at(now, startsIn - 1800)}};
  }
  // Without a next stage or an open question the key is left out altogether, not set to null. The
  // "mine" object is present either way, with zero offers.
  QJsonObject riderBoard(std::optional<QJsonObject> next, std::optional<QJsonObject> ask = std::nullopt) const {
    QJsonObject board{{"team_id", "team-1"}, {"team_name", "Harbour Flyers"}, {"staff", false}};
    if (next) board.insert("next_stage", *next);
    QJsonObject mine{{"offers", 0}};
    if (ask) mine.insert("availability", *ask);
    board.insert("mine", mine);
    return board;
  }
  // Gives the same answer for any stage apart from the echoed id: in the team, slot 2 of at most 6
  // starters, line-up submitted. It carries no availability answer, so a hero that reads it starts
  // without one.
  QJsonValue statusFor(const QString& stageId) const {
    return QJsonObject{{"stage_id", stageId},
                       {"racing", true},
                       {"can_answer", true},
                       {"team", QJsonObject{{"team_id", "team-1"}, {"name", "Harbour Flyers"}}},
                       {"selection", QJsonObject{{"slot", 2}, {"reserve", false}, {"race_role", "sprinter"}}},
                       {"lineup", QJsonObject{{"state", "submitted"}, {"max_starters", 6}}}};
  }

  // Shows the home at the given width and returns once the board has arrived and loading is over.
  // An ASSERT that fails here leaves only this helper, not the test that called it.
  void openApp(int width) {
    useSignedInAppRouter(QStringLiteral("/"));
    window = showAppRouterWindow(QSize(width, 1400));
    ASSERT_TRUE(waitFor([this] { return screen() && screen()->board().has_value() && !screen()->isLoading(); }));
    settle();
  }
  // Clearing the league cache makes the next openApp fetch the board again instead of showing the
  // one from the previous pass.
  void closeApp() {
    window.reset();
    setAppRouterForTesting(nullptr);
    LeagueCache::instance().clear();
  }
  // Pumps events with the fake clock until the condition holds or the limit is reached. The
  // condition is evaluated once more at the end, so a timeout comes back as false and the
  // condition must be cheap and free of side effects.
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  // Handling one event can post others, such as a layout request or a deferred delete, so one
  // round may not be enough.
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
  }
  // Skips hidden home screens that may still be in the widget tree, and gives null before the
  // window exists, which lets openApp poll it.
  HomeScreen* screen() const {
    if (!window) return nullptr;
    for (HomeScreen* s : window->findChildren<HomeScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  template <class W = QWidget>
  W* shown(const QString& name) const {
    return findShown<W>(window.get(), name);
  }
  QString text(const char* key) const {
    auto* label = shown<QLabel>(QString::fromLatin1(key));
    return label ? label->text() : QStringLiteral("<none>");
  }
  // Stays on whatever page the click opened. A caller that needs the home again goes to "/"
  // itself.
  void clickAndBack(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    button->click();
    settle();
  }
  // The load is not forced, so the cached home board has to be invalidated first for the changed
  // boardAnswer to be fetched. The app stays open, which tests how existing widgets take the new
  // data.
  void reloadBoard() {
    LeagueCache::instance().invalidateHomeBoard();
    screen()->reload(QorScreen::LoadOptions{.force = false, .silent = true});
    ASSERT_TRUE(waitFor([&] { return !screen()->isLoading(); }));
    settle();
  }
  void installZrlBoard(ZrlBoard board) {
    // The board is captured by value, so the builder outlives the local variable it came from and
    // each card gets its own copy.
    installZrlHomePieces(ZrlHomePieces{[board](ZrlHomeCardOptions options, QWidget* parent) -> ZrlHomeCard* {
                                         return new TestZrlCard(std::move(options), board, parent);
                                       },
                                       {}, {}});
  }

  // Taken once in SetUp. Stage times are counted from this fixed moment even when the fake clock
  // has moved on since.
  QDateTime now;
  std::unique_ptr<QWidget> window;
  QJsonObject boardAnswer;
  QList<QJsonObject> answers;
};

TEST_F(RiderHomeTest, TheZrlCardGetsItsRememberedHeightAndReportsBackToTheHints) {
  HomeLayoutHints& hints = HomeLayoutHints::instance();
  // The hints outlive a test, so they are cleared here and again at the end.
  run(hints.clear());
  hints.rememberZrlCard(true);
  hints.rememberZrlCardSize(800, 312, 14);
  std::optional<ZrlHomeCardOptions> given;
  installZrlHomePieces(ZrlHomePieces{[&given](ZrlHomeCardOptions options, QWidget* parent) -> ZrlHomeCard* {
                                       // The options are copied for the test before they are moved
                                       // into the card. The test can then call onSize and onShown
                                       // itself, in place of a real card.
                                       given = options;
                                       return new TestZrlCard(std::move(options), ZrlBoard{}, parent);
                                     },
                                     {}, {}});
  boardAnswer = riderBoard(std::nullopt);
  openApp(1280);
  ASSERT_TRUE(given.has_value());
  EXPECT_TRUE(given->reserve) << "the card was shown at the last visit";
  ASSERT_TRUE(given->heightFor);
  EXPECT_EQ(given->heightFor(800, 14), 312.0);
  // A height counts only for the width it was measured at: 312 was stored for 800, so 640 has none
  // and no value is scaled from it.
  EXPECT_EQ(given->heightFor(640, 14), std::nullopt);
  ASSERT_TRUE(given->onShown && given->onSize);
  given->onSize(QSize(640, 280), 14);
  EXPECT_EQ(hints.zrlCardHeight(640, 14), 280.0);
  // The stored hint holds a single size, so the report for 640 has replaced the one for 800.
  EXPECT_EQ(prefs.getString(QStringLiteral("home_hints.zrl_card_size")), QStringLiteral("640.00;280.00;14.00"));
  given->onShown(false);
  EXPECT_FALSE(hints.zrlCard());
  EXPECT_EQ(hints.zrlCardHeight(640, 14), std::nullopt) << "a card that showed nothing reserves nothing";
  closeApp();
  // The next visit reserves nothing.
  given.reset();
  openApp(1280);
  ASSERT_TRUE(given.has_value());
  EXPECT_FALSE(given->reserve);
  run(hints.clear());
}

// Runs three kinds of next race at three window widths, nine passes in all, and opens and closes
// the app in each. The passes share one fixture, so what a pass leaves behind must be reset before
// the next.
TEST_F(RiderHomeTest, TheHeroForEachChoiceAtEveryWidth) {
  enum class Choice { none, stage, zrl };
  for (Choice choice : {Choice::none, Choice::stage, Choice::zrl}) {
    for (int width : {600, 900, 1280}) {
      SCOPED_TRACE(testing::Message() << "choice " << int(choice) << " width " << width);
      installZrlHomePieces({});
      boardAnswer = riderBoard(std::nullopt);
      if (choice == Choice::stage) boardAnswer = riderBoard(stageJson(QStringLiteral("s/4"), 4, 3 * 3600));
      if (choice == Choice::zrl) {
        // The league stage is three days away and the ZRL round one day. Both count for the
        // headline, which says two races, while the earlier one, the round, takes the hero.
        boardAnswer = riderBoard(stageJson(QStringLiteral("s-9"), 9, 3 * 86400));
        ZrlBoard zrl;
        zrl.teamId = QStringLiteral("team-1");
        ZrlRound round;
        round.eventId = QStringLiteral("z1");
        round.startsAt = now.addSecs(86400);
        zrl.rounds = {round};
        installZrlBoard(zrl);
      }
      openApp(width);
      auto* top = shown<RiderHomeTop>(QStringLiteral("rider-home-top"));
      ASSERT_NE(top, nullptr);
      // The limit applies to the width of the block itself, which need not equal the window's.
      EXPECT_EQ(top->wide(), top->width() >= 900);
      const QString headline = text("rl-page-heading");
      QWidget* hero = shown(QStringLiteral("rider-home-hero"));
      ASSERT_NE(hero, nullptr);

      if (choice == Choice::none) {
        EXPECT_EQ(headline, QStringLiteral("No race this week"));
        ASSERT_NE(shown(QStringLiteral("empty-race-hero")), nullptr);
        EXPECT_EQ(text("race-hero-title"), QStringLiteral("No race on the calendar yet"));
        EXPECT_EQ(shown(QStringLiteral("empty-hero-plan-zrl")), nullptr);  // no ZRL board to plan on
        clickAndBack(shown<QPushButton>(QStringLiteral("empty-hero-calendar")));
        EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/calendar"));
      } else if (choice == Choice::stage) {
        EXPECT_EQ(headline, QStringLiteral("One race this week"));
        // The answer buttons depend on the rider's status, which comes from a separate call after
        // the board, so they may not be there when openApp returns.
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("stage-hero-yes")) != nullptr; }));
        EXPECT_EQ(text("race-hero-kicker"), QStringLiteral("NEXT RACE · LEAGUE · STAGE 4 · PRO"));
        EXPECT_EQ(text("race-hero-title"), QStringLiteral("Col Loop"));
        EXPECT_EQ(shown<QWidget>(QStringLiteral("stage-hero-status"))->accessibleName(),
                  QStringLiteral("Line-up out · you're starting"));
        EXPECT_EQ(text("race-hero-slot"), QStringLiteral("· starter 2 of 6"));
        EXPECT_NE(shown(QStringLiteral("race-hero-countdown")), nullptr);
        EXPECT_EQ(shown(QStringLiteral("stage-hero-race-day")), nullptr);  // 3 h out: not race day yet
        shown<RlAnswerButton>(QStringLiteral("stage-hero-yes"))->button()->click();
        ASSERT_TRUE(waitFor([&] { return answers.size() == 1; }));
        EXPECT_EQ(answers[0].value("p_stage").toString(), QStringLiteral("s/4"));
        EXPECT_EQ(answers[0].value("p_status").toString(), QStringLiteral("yes"));
        // The list belongs to the fixture, so without this the next width would count two answers
        // and the size check would not hold.
        answers.clear();
        clickAndBack(shown<QPushButton>(QStringLiteral("stage-hero-briefing")));
        // The id "s/4" contains a slash on purpose. It must arrive as %2F, otherwise the path
        // would gain a segment and the id would be cut.
        EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/briefing/stage/s%2F4"));
        appRouter().go(QStringLiteral("/"));
        settle();
        clickAndBack(shown<QPushButton>(QStringLiteral("stage-hero-open")));
        EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/stage/s%2F4"));
      } else {
        EXPECT_EQ(headline, QStringLiteral("Two races this week"));
        EXPECT_NE(shown(QStringLiteral("test-zrl-round-hero")), nullptr);
        EXPECT_EQ(shown(QStringLiteral("stage-race-hero")), nullptr);
        ASSERT_TRUE(screen()->zrlBoard().value().has_value());  // the card's board reached the home
      }
      // Wide: the week card beside the hero; narrow: under it.
      appRouter().go(QStringLiteral("/"));
      settle();
      QWidget* week = shown(QStringLiteral("rider-your-week"));
      hero = shown(QStringLiteral("rider-home-hero"));
      ASSERT_TRUE(week && hero);
      // Both corners are taken in the coordinates of the top block, so they can be compared
      // although the two widgets may have different parents.
      const QPoint weekAt = week->mapTo(top, QPoint(0, 0));
      const QPoint heroAt = hero->mapTo(top, QPoint(0, 0));
      if (top->wide()) {
        EXPECT_GT(weekAt.x(), heroAt.x() + hero->width());
      } else {
        EXPECT_GE(weekAt.y(), heroAt.y() + hero->height());
      }
      EXPECT_NE(shown(QStringLiteral("rider-form-progress")), nullptr);
      closeApp();
    }
  }
}

// The week's title takes its colours as it is built; a palette change must
// build it again, or it keeps the old palette's ink on the new background.
TEST_F(RiderHomeTest, APaletteChangeRepaintsTheTitleInTheNewPalette) {
  boardAnswer = riderBoard(stageJson(QStringLiteral("s/4"), 4, 3 * 3600));
  openApp(900);
  // Looks the heading up on each call because a rebuild can put a new label in its place. A
  // missing label gives an invalid colour, which does not equal the expected ink.
  const auto inkOfHeading = [&] {
    auto* heading = shown<QLabel>(QStringLiteral("rl-page-heading"));
    return heading ? heading->palette().color(QPalette::WindowText) : QColor();
  };
  EXPECT_EQ(inkOfHeading(), QorColors::textPrimary());
  // The expected colour is read after each switch, so it belongs to the new palette. Going to
  // light and then to dark means at least one real change, whichever palette was active at the
  // start.
  QorColors::activate(QorPalette::light());
  qorThemeChanges().notify();
  settle();
  EXPECT_EQ(inkOfHeading(), QorColors::textPrimary());
  QorColors::activate(QorPalette::dark());
  qorThemeChanges().notify();
  settle();
  EXPECT_EQ(inkOfHeading(), QorColors::textPrimary());
}

TEST_F(RiderHomeTest, TheWeeksQuickAnswerSendsAndStartsAfreshForTheNextStage) {
  // The hero shows stage 9; stage 3 waits for the rider's answer in the week card.
  boardAnswer = riderBoard(stageJson(QStringLiteral("s-9"), 9, 3 * 86400), stageJson(QStringLiteral("s-3"), 3, 86400));
  openApp(1280);
  auto* quick = shown<NextRaceQuickAnswer>(QStringLiteral("todo-my-availability"));
  ASSERT_NE(quick, nullptr);
  EXPECT_EQ(text("quick-answer-question"), QStringLiteral("Can you race Stage 3?"));
  shown<RlAnswerButton>(QStringLiteral("quick-answer-yes"))->button()->click();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("quick-answer-saved")) != nullptr; }));
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(answers[0].value("p_stage").toString(), QStringLiteral("s-3"));
  EXPECT_EQ(answers[0].value("p_status").toString(), QStringLiteral("yes"));
  reloadBoard();  // the same stage after a reload: still answered
  EXPECT_NE(shown(QStringLiteral("quick-answer-saved")), nullptr);

  boardAnswer = riderBoard(stageJson(QStringLiteral("s-9"), 9, 3 * 86400), stageJson(QStringLiteral("s-4"), 4, 2 * 86400));
  reloadBoard();
  EXPECT_EQ(text("quick-answer-question"), QStringLiteral("Can you race Stage 4?"));
  EXPECT_EQ(shown(QStringLiteral("quick-answer-saved")), nullptr);  // nothing was sent for stage 4
  ASSERT_NE(shown(QStringLiteral("quick-answer-yes")), nullptr);
  // Still one sent answer: neither the reload nor the change of stage sends anything by itself.
  EXPECT_EQ(answers.size(), 1);
  // The reloads must reuse or replace the quick answer; a second one left in the card would show
  // two questions.
  EXPECT_EQ(shown<QWidget>(QStringLiteral("rider-your-week"))->findChildren<NextRaceQuickAnswer*>().size(), 1);

  // The desk of staff answers the same question in place.
  QJsonObject staff = riderBoard(std::nullopt, stageJson(QStringLiteral("s-5"), 5, 86400));
  // Insert replaces the false that riderBoard put there, and this flag alone turns the rider's
  // board into one for staff.
  staff.insert("staff", true);
  boardAnswer = staff;
  reloadBoard();
  QWidget* desk = shown(QStringLiteral("home-todo-card"));
  ASSERT_NE(desk, nullptr);
  auto* deskQuick = desk->findChild<NextRaceQuickAnswer*>();
  ASSERT_NE(deskQuick, nullptr);
  EXPECT_EQ(deskQuick->stage().stageId, QStringLiteral("s-5"));
  deskQuick->findChild<QPushButton*>(QStringLiteral("quick-answer-details"))->click();
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/stage/s-5"));
}

TEST_F(RiderHomeTest, TheStageHeroOpensRaceDayInItsWindowAndAnotherStageReloadsItsStatus) {
  // The start is 1800 seconds away, inside the race day window; at three hours the button is
  // absent, as the hero test above checks.
  boardAnswer = riderBoard(stageJson(QStringLiteral("s-4"), 4, 1800));
  openApp(1280);
  // Race day opens from the board alone; the answers wait for the rider's status.
  ASSERT_TRUE(waitFor([&] {
    return shown(QStringLiteral("stage-hero-race-day")) != nullptr && shown(QStringLiteral("stage-hero-no")) != nullptr;
  }));
  // This pointer is used again after the reload, so the test relies on the home keeping the same
  // hero and giving it the new stage. Its object name follows the stage, from stage-hero-s-4 to
  // stage-hero-s-5.
  auto* hero = shown<StageRaceHero>(QStringLiteral("stage-hero-s-4"));
  ASSERT_NE(hero, nullptr);
  shown<RlAnswerButton>(QStringLiteral("stage-hero-no"))->button()->click();
  // Waits for the save to finish as well, so the reload below does not overlap with an answer
  // still on its way.
  ASSERT_TRUE(waitFor([&] { return hero->answer() == StageAvailability::no && !hero->saving(); }));
  boardAnswer = riderBoard(stageJson(QStringLiteral("s-5"), 5, 1800));
  reloadBoard();
  // The name changes with the board, but the status for the new stage comes later. Waiting for
  // both means the missing answer below is read from a loaded hero, not from one still loading.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("stage-hero-s-5")) != nullptr && hero->status(); }));
  EXPECT_EQ(hero->stage().stageId, QStringLiteral("s-5"));
  EXPECT_EQ(hero->answer(), std::nullopt);  // stage 4's answer stays with stage 4
  clickAndBack(shown<QPushButton>(QStringLiteral("stage-hero-race-day")));
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/race-day/stage/s-5"));
}

// The form card's status follows the wide flag alone: on the title row when
// wide (a title too long for the row is cut with an ellipsis there), under
// the title otherwise; the card never moves it for want of room.
TEST_F(RiderHomeTest, TheFormCardsStatusSitsOnTheTitleRowWhenWide) {
  boardAnswer = riderBoard(std::nullopt);
  backend.onRpc(QStringLiteral("fn_rider_cv"), [](const QJsonObject& args, const FakeRequest&) {
    // A CV with nothing but the rider's id has no results, which leads to the status text awaited
    // below.
    return FakeReply::json(QJsonObject{{"rider_id", args.value("p_rider")}});
  });
  for (const int width : {1280, 1440, 1920}) {
    SCOPED_TRACE(width);
    openApp(width);
    ASSERT_TRUE(waitFor([&] {
      QWidget* card = shown(QStringLiteral("rider-form-progress"));
      auto* s = card ? findShown<QorTextLine>(card, QStringLiteral("qor-tabbed-card-status")) : nullptr;
      return s && s->text() == QStringLiteral("Your first race shows here");
    }));
    settle();
    auto* card = shown<QorTabbedCard>(QStringLiteral("rider-form-progress"));
    ASSERT_NE(card, nullptr);
    auto* title = findShown<QorTextLine>(card, QStringLiteral("qor-tabbed-card-title"));
    auto* status = findShown<QorTextLine>(card, QStringLiteral("qor-tabbed-card-status"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Form & progress"));
    EXPECT_TRUE(card->statusIsInline());
    const int titleMiddle = title->mapTo(card, title->rect().center()).y();
    const int statusMiddle = status->mapTo(card, status->rect().center()).y();
    // Title and status can differ in height, so their middles are compared, with three pixels
    // allowed for fonts and rounding.
    EXPECT_LE(std::abs(titleMiddle - statusMiddle), 3) << "one row";
    closeApp();
  }
  // Not wide: the status stands under the title, whatever the room.
  FormProgressCard narrow(
      false, nullptr, [](QString) -> QCoro::Task<std::optional<RiderCv>> { co_return std::nullopt; },
      QStringLiteral("r1"));
  // Plenty of room at 1400 pixels, so the status standing under the title can only come from the
  // false flag.
  narrow.resize(1400, 400);
  narrow.show();
  settle();
  auto* card = findShown<QorTabbedCard>(&narrow, QStringLiteral("rider-form-progress"));
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->statusIsInline());
  // Wide but with too little room for both: the status stays on the title row
  // (the title is cut there), it does not move under it.
  FormProgressCard cramped(
      true, nullptr, [](QString) -> QCoro::Task<std::optional<RiderCv>> { co_return std::nullopt; },
      QStringLiteral("r1"));
  cramped.resize(260, 400);
  cramped.show();
  settle();
  auto* crampedCard = findShown<QorTabbedCard>(&cramped, QStringLiteral("rider-form-progress"));
  ASSERT_NE(crampedCard, nullptr);
  auto* crampedStatus = findShown<QorTextLine>(crampedCard, QStringLiteral("qor-tabbed-card-status"));
  ASSERT_NE(crampedStatus, nullptr);
  EXPECT_EQ(crampedStatus->text(), QStringLiteral("Your first race shows here"));
  EXPECT_TRUE(crampedCard->statusIsInline());

  // The card as the home lays it out at each width (wide from 900 px), to look at.
  for (const int width : {600, 900, 1400}) {
    FormProgressCard shownCard(
        width >= RiderHomeTop::kWideWidth, nullptr,
        [](QString) -> QCoro::Task<std::optional<RiderCv>> { co_return std::nullopt; }, QStringLiteral("r1"));
    shownCard.resize(width / 2, 320);
    shownCard.show();
    settle();
    // Takes pictures in both palettes and checks nothing. The cards are half the window's width:
    // 300 pixels not wide, then 450 and 700 wide.
    test::grabInBothPalettes(&shownCard, QStringLiteral("form_card_status_%1").arg(width), [this] { settle(); });
  }
}

TEST_F(RiderHomeTest, TheCardsLinksOpenTheirPages) {
  boardAnswer = riderBoard(std::nullopt);
  QJsonObject mine{{"offers", 1}};
  // Replaces the whole "mine" object from riderBoard; the one offer is what gives the week card
  // its offers entry.
  boardAnswer.insert("mine", mine);
  // One stage two days ahead, while the team calendar is empty, so the event clicked in the
  // calendar tab comes from the stage cards.
  backend.setRpcResult(QStringLiteral("fn_stage_cards"),
                       QJsonObject{{"cards", QJsonArray{QJsonObject{{"id", "st/7"}, {"name", "Loop"}, {"stage_number", 7},
                                                                    {"starts_at", at(now, 2 * 86400)}}}}});
  backend.setRpcResult(QStringLiteral("fn_team_calendar"), QJsonObject{{"events", QJsonArray()}});
  backend.onRpc(QStringLiteral("fn_rider_cv"), [](const QJsonObject& args, const FakeRequest&) {
    return FakeReply::json(QJsonObject{
        {"milestones", QJsonArray{QJsonObject{{"key", "first_race_completed"}, {"achieved_at", "2026-03-03T20:00:00Z"}}}},
        {"league", QJsonArray{QJsonObject{{"results", QJsonArray{QJsonObject{{"stage_id", "st/3"}, {"stage_number", 3},
                                                                             {"race_date", "2026-03-03T19:00:00Z"}}}}}}},
        {"rider_id", args.value("p_rider")}});
  });
  openApp(1280);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("form-last-race")) || shown(QStringLiteral("form-training-empty")); }));
  const QString riderId = SupabaseService::currentUser()->id;
  auto tab = [&](const char* key) {
    QWidget* segment = shown(QString::fromLatin1(key));
    ASSERT_NE(segment, nullptr);
    QTest::mouseClick(segment, Qt::LeftButton);
    settle();
    // Moves the fake clock on by a second between two rounds of events, so anything the tab change
    // has timed on that clock can finish before the next lookup.
    clock.advance(std::chrono::seconds(1));
    settle();
  };
  auto openLink = [&](const char* key, const QString& route) {
    SCOPED_TRACE(key);
    auto* link = shown<RlLink>(QString::fromLatin1(key));
    ASSERT_NE(link, nullptr);
    link->button()->click();
    settle();
    EXPECT_EQ(appRouter().currentLocation(), route);
    // Back to the home, because the next link is looked up among the widgets on show.
    appRouter().go(QStringLiteral("/"));
    settle();
  };
  // Needs no tab click, as the training link is already visible when the card opens.
  openLink("form-training-connect", QStringLiteral("/onboarding/intervals"));
  tab("form-tab-milestones");
  openLink("form-milestones-cv", QStringLiteral("/rider/") + routing::RouteLocation::encodePathSegment(riderId) +
                                     QStringLiteral("/cv"));
  tab("form-tab-last-race");
  openLink("form-last-race-open", QStringLiteral("/stage/st%2F3/your-race"));

  clickAndBack(shown<QAbstractButton>(QStringLiteral("todo-my-offers")));
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/contracts?tab=offers"));
  appRouter().go(QStringLiteral("/"));
  settle();
  tab("your-week-tab-calendar");
  // The object name holds the raw id with its slash; only the route encodes it.
  clickAndBack(shown<QAbstractButton>(QStringLiteral("your-week-event-stage_st/7")));
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/stage/st%2F7"));
  appRouter().go(QStringLiteral("/"));
  settle();
  openLink("your-week-open-calendar", QStringLiteral("/calendar"));
}

}  // namespace
}  // namespace qor::test
