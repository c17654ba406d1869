// Race calls on the race-day page over the demo league: the manager works
// the call pad of her race-day screen with the mouse and the keyboard, the
// rider's own app (his call cards over a client of his own) gets the calls
// live, answers, and as road captain takes the call.
#include "app/core/backend/supabase_service.h"
#include "app/core/discord/discord_availability.h"
#include "app/core/feature/live_card_slots.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/features/race_calls/race_calls_api.h"
#include "app/features/race_day/screens/race_day_screen.h"
#include "app/core/config/app_flags.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/routing/race_day_routes.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/screens/ds_live_screens.h"
#include "app/main/module_install.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/installed_module_guard.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/secret_store.h"
#include "tests/app/features/layout_checks.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_race_calls.h"

#include <QJsonArray>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace qor::test {
namespace {

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kCleo = QStringLiteral("50000000-0000-4000-8000-000000000002");
const QString kElin = QStringLiteral("50000000-0000-4000-8000-000000000004");
const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");

class RaceDayCallsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    QorColors::activate(QorPalette::light());
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    openWindow(QSize(1400, 1600));
  }
  void TearDown() override {
    riderCards.reset();
    riderCalls.reset();
    if (riderClient) run(riderClient->realtime().removeAllChannels());
    closeWindow();
    settle();
    riderClient.reset();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Stage 4 republished with Tomas as road captain, in slot 3.
  void republishWithTomasAsRoadCaptain() {
    const auto pick = [](const QString& id, const char* role, bool reserve = false) {
      return QJsonObject{{"rider_id", id}, {"reserve", reserve}, {"race_role", role}};
    };
    const QJsonArray picks{pick(kMara, "climber"), pick(kCleo, "leader"), pick(kTomas, "road_captain"),
                           pick(kElin, "rouleur"), pick(kBen, "sprinter", true)};
    run(SupabaseService::client().rpc(
        "fn_team_save_lineup",
        {{"p_stage", kStage4}, {"p_team", kTeam}, {"p_riders", picks}, {"p_override", QJsonValue()}}));
    run(SupabaseService::client().rpc("fn_team_submit_lineup", {{"p_stage", kStage4}, {"p_team", kTeam}}));
  }
  // The rider signs in on an app of his own and opens his call cards.
  void openRiderApp() {
    backend::BackendConfig config;
    config.projectUrl = backend.url();
    config.publishableKey = QStringLiteral("sb_publishable_test");
    config.http = &SupabaseService::http();
    riderClient = std::make_unique<backend::BackendClient>(config, &riderSecrets);
    run(riderClient->initialize());
    run(riderClient->auth().signInWithPassword(QStringLiteral("rider@demo.qorvane.test"),
                                               QStringLiteral("demo-league")));
    riderApi = std::make_unique<SupabaseRaceCallApi>(riderClient.get());
    riderCalls = std::make_unique<RaceCallsController>(RaceDayKind::stage, kStage4, riderApi.get(),
                                                       std::make_unique<SupabaseRaceCallFeed>(riderClient.get()));
    run(riderCalls->load());
    ASSERT_TRUE(waitUntil([&] { return riderCalls->status() == RaceCallFeedStatus::live; }));
    riderCards = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(riderCards.get());
    column->addWidget(new CallPadCard(riderCalls.get()));
    column->addWidget(new CallFeedCard(riderCalls.get()));
    riderCards->resize(500, 1400);
    riderCards->show();
    QApplication::setActiveWindow(window.get());
    settle();
  }
  template <class W = QWidget>
  W* riderShown(const QString& name) const {
    return findShown<W>(riderCards.get(), name);
  }
  QString riderText(const QString& name) const { return textOfView(riderShown(name)); }
  bool sent(qsizetype calls) {
    return waitFor(
        [&] { return screen->calls() && !screen->calls()->sending() && backend.table("race_calls").size() == calls; });
  }
  void press(Qt::Key key, const QString& text) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &e);
    settle();
  }
  QStringList storedTargets() const {
    QStringList out;
    for (const QJsonValue& v : backend.table("race_calls")) {
      const QJsonObject p = v.toObject().value("payload").toObject();
      const QJsonObject target = p.value("target").toObject();
      out.append(p.value("call").toString() + ">" + target.value("kind").toString() + ":" +
                 target.value("rk").toString() + target.value("role").toString());
    }
    return out;
  }

  RaceDayScreen* screen = nullptr;
  MemorySecretStore riderSecrets;
  std::unique_ptr<backend::BackendClient> riderClient;
  std::unique_ptr<SupabaseRaceCallApi> riderApi;
  std::unique_ptr<RaceCallsController> riderCalls;
  std::unique_ptr<QWidget> riderCards;
};

TEST_F(RaceDayCallsTest, TheManagersCallsReachTheRiderLiveAndHisAnswerAndTakeComeBack) {
  republishWithTomasAsRoadCaptain();
  screen = place(new RaceDayScreen(RaceDayKind::stage, kStage4));
  ASSERT_TRUE(waitFor([&] { return shown("race-call-pad") && shown("race-call-feed-live"); }));
  EXPECT_TRUE(shown("race-call-feed"));
  EXPECT_FALSE(shown("race-day-calls")) << "the pad stands in for the quick calls";
  QWidget* header = shown("race-day-header");
  openRiderApp();

  // By chip and word, by keyboard (slot 3, then C), to a role and to everybody.
  click("race-call-target-" + kTomas);
  settle();
  click("race-call-word-go");
  ASSERT_TRUE(sent(1));
  QApplication::setActiveWindow(window.get());
  settle();
  press(Qt::Key_Escape, QString());
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · ALL");
  press(Qt::Key_3, "3");
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · TOMAS REYES");
  press(Qt::Key_C, "c");
  ASSERT_TRUE(sent(2));
  click("race-call-role-road_captain");
  settle();
  click("race-call-word-follow");
  ASSERT_TRUE(sent(3));
  click("race-call-all");
  settle();
  click("race-call-word-easy");
  ASSERT_TRUE(sent(4));
  EXPECT_EQ(storedTargets(),
            (QStringList{"go>rider:" + kTomas, "cover>rider:" + kTomas, "follow>role:road_captain", "easy>all:"}));

  // The rider's live calls: all four for him, newest first.
  ASSERT_TRUE(waitFor([&] { return riderCalls->state().events().size() == 4; }));
  settle();
  const qint64 easy = riderCalls->state().events().first().seq;
  for (qint64 seq = easy - 3; seq <= easy; ++seq)
    EXPECT_TRUE(riderShown("race-call-for-you-" + QString::number(seq))) << seq;
  EXPECT_EQ(riderText("race-call-text-" + QString::number(easy)), riderCalls->state().events().first().text);

  auto* roger = riderShown<QAbstractButton>("race-call-roger-" + QString::number(easy));
  ASSERT_TRUE(roger);
  roger->click();
  ASSERT_TRUE(waitFor([&] { return riderShown("race-call-mine-" + QString::number(easy)) != nullptr; }));
  EXPECT_EQ(riderText("race-call-mine-text-" + QString::number(easy)), "You: ROGER");
  ASSERT_TRUE(waitFor([&] { return textOf("race-call-last-answers").startsWith("ROGER Tomas Reyes"); }))
      << textOf("race-call-last-answers").toStdString();
  EXPECT_EQ(textOf("race-call-last"), riderCalls->state().events().first().text);

  // The road captain takes the call: the manager's holder row follows.
  const QString before = textOf("race-call-holder");
  auto* take = riderShown<QAbstractButton>("race-call-take");
  ASSERT_TRUE(take);
  take->click();
  ASSERT_TRUE(waitFor([&] { return textOf("race-call-holder") == "Tomas Reyes (road captain) has the call"; }))
      << before.toStdString() << " / " << textOf("race-call-holder").toStdString();
  EXPECT_EQ(riderText("race-call-holder"), "You have the call");
  EXPECT_TRUE(shown("race-call-take")) << "the manager may take it back";
  EXPECT_EQ(shown("race-day-header"), header) << "the calls redraw their cards, not the page";

  // The page with both cards, at three widths in both palettes.
  for (const bool dark : {false, true}) {
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 2200);
      settle();
      grabAsShown(QStringLiteral("race_day_calls_%1_%2").arg(width).arg(dark ? "dark" : "light"));
    }
  }
  QorColors::activate(QorPalette::light());
}

// tools/run's race day for the manager, who rides Stage 4 herself: the pad
// says her calls post on Discord as the call context has it (Harbour Flyers
// are on the league's Discord), also while the app's own read of the
// league's Discord says it is not live; her ALL call is not hers to answer nor waits on her, and every
// rider whom nobody is signed in as (the demo's riders without an account
// too) answers it a few seconds later on the backend's clock.
TEST_F(RaceDayCallsTest, TheDemoRidersAnswerTheManagersAllCallAndSheIsNotWaitedFor) {
  DiscordAvailability::instance().setReader([]() -> QCoro::Task<bool> { co_return false; });
  const auto forgetReader = qScopeGuard([] { DiscordAvailability::instance().resetForTesting(); });
  ASSERT_FALSE(run(DiscordAvailability::instance().refresh()));
  scheduleFakeRaceCallDemo(backend, 20000);
  screen = place(new RaceDayScreen(RaceDayKind::stage, kStage4));
  ASSERT_TRUE(waitFor([&] { return shown("race-call-pad") && shown("race-call-feed-live"); }));
  ASSERT_TRUE(waitFor([&] { return textOf("race-call-discord") == "Calls post in Team Radio on Discord and here"; }))
      << textOf("race-call-discord").toStdString();

  click("race-call-all");
  settle();
  click("race-call-word-attack");
  ASSERT_TRUE(sent(1));
  settle();
  const qint64 seq = screen->calls()->state().events().first().seq;
  const QString id = screen->calls()->state().events().first().id;
  EXPECT_EQ(textOf("race-call-last"), "ALL \u2014 ATTACK");
  EXPECT_EQ(textOf("race-call-last-answers"), "waiting: Cleo Petit, Tomas Reyes, Elin Novak, Ben Ivanova")
      << "the sender is not among those it waits for";
  EXPECT_FALSE(shown("race-call-for-you-" + QString::number(seq))) << "her own call is not for her";
  EXPECT_FALSE(shown("race-call-roger-" + QString::number(seq)));

  const auto answered = [&] {
    QStringList out;
    for (const QJsonValue& v : backend.table("race_call_answers"))
      if (v.toObject().value("call_id").toString() == id) out.append(v.toObject().value("rider_id").toString());
    out.sort();
    return out;
  };
  // A moment on, nobody has answered yet; a few seconds on, all four have.
  clock.advance(std::chrono::seconds(2));
  settle();
  EXPECT_TRUE(answered().isEmpty());
  for (int i = 0; i < 20; ++i) {
    clock.advance(std::chrono::milliseconds(500));
    settle();
  }
  QStringList everyone{kCleo, kTomas, kElin, kBen};
  everyone.sort();
  EXPECT_EQ(answered(), everyone);
  ASSERT_TRUE(waitFor([&] { return !textOf("race-call-last-answers").contains("waiting"); }))
      << textOf("race-call-last-answers").toStdString();
  for (const char* name : {"Cleo Petit", "Tomas Reyes", "Elin Novak", "Ben Ivanova"})
    EXPECT_TRUE(textOf("race-call-last-answers").contains(QString::fromLatin1(name))) << name;
  EXPECT_FALSE(textOf("race-call-last-answers").contains("Mara")) << textOf("race-call-last-answers").toStdString();
}

// Calls that come in while the manager works the pad move nothing she may
// be about to click: the live calls scroll inside their block, and the deck
// card's downloads, the radio card and the plan stay where they were, in
// two columns and in one.
TEST_F(RaceDayCallsTest, IncomingCallsMoveNothingBelowThePad) {
  republishWithTomasAsRoadCaptain();
  screen = place(new RaceDayScreen(RaceDayKind::stage, kStage4));
  ASSERT_TRUE(waitFor([&] { return shown("race-call-pad") && shown("race-deck-profile-xl"); }));
  ASSERT_TRUE(waitUntil([&] { return screen->calls()->status() == RaceCallFeedStatus::live; }));
  settle();
  const QStringList below{"race-deck", "race-deck-profile-xl", "race-deck-pin", "race-day-radio", "race-day-plan"};
  const auto where = [&](const QString& key) {
    QWidget* w = shown(key);
    return w ? QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()) : QRect();
  };
  // The words the pad offers for everybody, each sent once at each width.
  QStringList words;
  for (QAbstractButton* key : window->findChildren<QAbstractButton*>())
    if (key->objectName().startsWith(QStringLiteral("race-call-word-")) && key->isVisible() && key->isEnabled())
      words << key->objectName();
  ASSERT_GE(words.size(), 4);
  words = words.mid(0, 5);
  qsizetype calls = 0;
  for (const int width : {1400, 700}) {
    SCOPED_TRACE(width);
    window->resize(width, 3000);
    settle();
    QMap<QString, QRect> before;
    for (const QString& key : below) {
      before.insert(key, where(key));
      ASSERT_TRUE(before.value(key).isValid()) << key.toStdString();
    }
    const QRect first = where(words.first());
    for (const QString& word : words) {
      click(word);
      ASSERT_TRUE(sent(++calls)) << word.toStdString();
      settle();
      for (const QString& key : below)
        EXPECT_EQ(where(key), before.value(key)) << key.toStdString() << " after " << word.toStdString();
      EXPECT_EQ(where(words.first()).topLeft(), first.topLeft()) << "the pad's keys stay put";
    }
    auto* feedWindow = shown<QScrollArea>("race-day-call-feed-window");
    ASSERT_TRUE(feedWindow);
    EXPECT_GT(feedWindow->verticalScrollBar()->maximum(), 0) << "the calls scroll in their window";
    EXPECT_TRUE(shown("race-call-row-" + QString::number(screen->calls()->state().events().first().seq)))
        << "the newest call shows at the top";
  }
}

// The live summary is placed by a build more than 20 minutes after the start
// (no timer brings it), last of the call cards after the live entry, in the
// side list at every width; the team's summary for a sender.
TEST_F(RaceDayCallsTest, TheLiveSummaryShowsOnABuildMoreThanTwentyMinutesIntoTheRace) {
  republishWithTomasAsRoadCaptain();
  QList<bool> asked;
  LiveCardSlots::instance().setSummaryCard([&asked](const LiveSummaryCardRequest& r) {
    asked << r.mine;
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("test-live-summary"));
    card->setFixedHeight(260);
    return card;
  });
  const auto guard = qScopeGuard([] { LiveCardSlots::instance().setSummaryCard({}); });
  window->resize(700, 900);
  screen = place(new RaceDayScreen(RaceDayKind::stage, kStage4));
  ASSERT_TRUE(waitFor([&] { return shown("race-call-pad") && shown("race-deck-profile-xl"); }));
  settle();
  ASSERT_TRUE(screen->calls()->context() && screen->calls()->context()->sender);
  ASSERT_FALSE(shown("test-live-summary")) << "the race has not started";
  // The page's own news (the radio's presence, the calls) is a build too, so
  // any build past the 20-minute mark places it; a reload is one.
  clock.advance(std::chrono::minutes(70));
  test::run(screen->refresh());
  ASSERT_TRUE(waitFor([&] { return shown("test-live-summary") != nullptr; }));
  settle();
  EXPECT_EQ(asked, QList<bool>{false}) << "the team's summary for a sender";
  const auto where = [&](const QString& key) {
    QWidget* w = shown(key);
    return w ? QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()) : QRect();
  };
  for (const int width : {700, 1400}) {
    SCOPED_TRACE(width);
    window->resize(width, 900);
    settle();
    const QRect summary = where("test-live-summary");
    EXPECT_GT(summary.top(), where("race-deck").top()) << "after the call cards";
    if (shown("race-day-live")) {
      EXPECT_GT(summary.top(), where("race-day-live").top()) << "after the live entry";
    }
    EXPECT_LT(summary.top(), where("race-day-radio").top()) << "before the radio card";
    EXPECT_EQ(summary.left(), where("race-call-pad").left()) << "in the side list";
  }
}

// A sender's race day joins the deck: its link takes the press focus, its
// selection is the pad's both ways, the deck card stands below the live
// calls, and the link lets go of the focus once the page has gone.
TEST_F(RaceDayCallsTest, ASendersRaceDayJoinsTheDeckAndLetsGoWithThePage) {
  republishWithTomasAsRoadCaptain();
  screen = place(new RaceDayScreen(RaceDayKind::stage, kStage4));
  ASSERT_TRUE(waitFor([&] { return shown("race-call-pad") && screen->deckLink() && screen->deckLink()->isStarted(); }));
  RadeVaziLink* link = screen->deckLink();
  ASSERT_TRUE(waitFor([&] { return DeckPressFocus::has(link); }));
  EXPECT_TRUE(shown("race-deck"));
  EXPECT_TRUE(shown("race-deck-profile-xl"));

  // A deck picks Tomas: the pad follows; the pad clears: the link follows.
  link->selection().setValue(kTomas);
  settle();
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · TOMAS REYES");
  click("race-call-target-" + kTomas);
  settle();
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · ALL");
  EXPECT_EQ(link->selection().value(), std::nullopt);

  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 1600);
      settle();
      grabAsShown(QStringLiteral("race-day-calls-%1-%2").arg(mode == QorThemeMode::dark ? "dark" : "light").arg(width));
    }
  }
  setThemeMode(QorThemeMode::system);

  const int before = DeckPressFocus::size();
  closeWindow();
  screen = nullptr;
  ASSERT_TRUE(waitFor([&] { return DeckPressFocus::size() == before - 1; }));
}

// Taking the call moves nothing under the pointer: the page keeps its
// scroll position and the pad's buttons their places on the screen, though
// the pressed button goes and the holder's line changes.
TEST_F(RaceDayCallsTest, TakingTheCallMovesNothingUnderThePointer) {
  window->resize(1280, 1000);
  screen = place(new RaceDayScreen(RaceDayKind::stage, kStage4));
  ASSERT_TRUE(waitFor([&] { return shown("race-call-pad") && shown("race-call-feed-live"); }));
  settle();
  ASSERT_EQ(textOf("race-call-holder"), "Nobody has the call yet");

  auto* take = shown<QPushButton>("race-call-take");
  ASSERT_TRUE(take);
  QScrollArea* page = nullptr;
  for (QWidget* w = take; w && !page; w = w->parentWidget()) page = qobject_cast<QScrollArea*>(w);
  ASSERT_TRUE(page);
  const int scrolled = page->verticalScrollBar()->value();
  QMap<QString, QPoint> where;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (b->isVisible() && b->objectName().startsWith(QStringLiteral("race-call-")) && b != take)
      where.insert(b->objectName(), b->mapToGlobal(QPoint(0, 0)));
  ASSERT_GE(where.size(), 6);

  QTest::mouseClick(take, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return textOf("race-call-holder") == "You have the call"; }));
  settle();
  EXPECT_EQ(page->verticalScrollBar()->value(), scrolled);
  for (auto it = where.cbegin(); it != where.cend(); ++it) {
    auto* b = shown<QAbstractButton>(it.key());
    ASSERT_TRUE(b) << it.key().toStdString();
    EXPECT_EQ(b->mapToGlobal(QPoint(0, 0)), it.value()) << it.key().toStdString();
  }

  // The page at common window sizes, each palette reached by a switch at run
  // time: every text has its room, no view is cut but by the page's scrolling,
  // no button lies under another view.
  const auto byScrolling = [](const QWidget* w) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
  };
  AppLook look(window.get());
  for (const QSize size : {QSize(900, 1000), QSize(1280, 1000), QSize(1400, 1100), QSize(1920, 1180)}) {
    window->resize(size);
    for (const QorThemeMode mode : {QorThemeMode::light, QorThemeMode::dark}) {
      look.switchTo(mode);
      settle();
      const std::string in = std::to_string(size.width()) + (mode == QorThemeMode::dark ? " dark" : " light");
      QWidget* day = shown("race-day-screen");
      ASSERT_TRUE(day) << in;
      EXPECT_EQ(cutTexts(day), QStringList()) << in;
      EXPECT_EQ(clippedViews(day, byScrolling), QStringList()) << in;
      EXPECT_EQ(coveredButtons(day), QStringList()) << in;
      grabToPng(window.get(), QStringLiteral("race_day_%1x%2_%3")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(mode == QorThemeMode::dark ? "dark" : "light"));
    }
  }
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// The race day as the app shows it: through the app's router, shell and
// features, the live cockpit opened over it from its live card.
class RaceDayBackStackTest : public RaceDayCallsTest {
 protected:
  void SetUp() override {
    RaceDayCallsTest::SetUp();
    FeatureRegistry::instance().clear();
    installModule(FeatureRegistry::instance());
    keptFlags = AppFlags::instance().flags().value();
    run(AppFlags::instance().refresh());
  }
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    AppFlags::instance().flags().setValue(keptFlags);
    installed.restore();
    RaceDayCallsTest::TearDown();
  }
  QString location() const { return appRouter().currentLocation(); }
  void answerNewest(const char* word) {
    ASSERT_TRUE(waitFor([&] { return !riderCalls->state().events().isEmpty(); }));
    settle();
    const qint64 seq = riderCalls->state().events().first().seq;
    auto* button = riderShown<QAbstractButton>(QStringLiteral("race-call-%1-%2").arg(QLatin1String(word)).arg(seq));
    ASSERT_TRUE(button) << seq;
    button->click();
    ASSERT_TRUE(waitFor([&] { return riderShown("race-call-mine-" + QString::number(seq)) != nullptr; }));
  }
  // The live cockpit over the race day, then back down to it.
  void openTheCockpit() {
    click("race-day-open-cockpit");
    ASSERT_TRUE(waitFor([&] { return location().startsWith("/race-live/stage/"); })) << location().toStdString();
    // The live screens have no meta-object of their own: found by their C++ type.
    ASSERT_TRUE(waitFor([&] {
      for (QWidget* w : window->findChildren<QWidget*>())
        if (auto* cockpit = dynamic_cast<DsLiveRaceScreen*>(w); cockpit && cockpit->isVisible())
          return !cockpit->loading() && cockpit->controller() &&
                 cockpit->controller()->calls().status() == RaceCallFeedStatus::live;
      return false;
    }));
    settle();
  }
  void backToTheRaceDay() {
    run(appRouter().pop());
    ASSERT_TRUE(waitFor([&] { return location() == raceDayRoute(RaceDayKind::stage, kStage4); }))
        << location().toStdString();
    settle();
  }

  InstalledModuleGuard installed;
  FlagMap keptFlags;
};

// The race day left under the live cockpit follows its calls again once the
// cockpit goes: the answer given while the cockpit was on top shows, and so
// does one given after.
TEST_F(RaceDayBackStackTest, TheRaceDayUnderTheCockpitShowsTheAnswersThatCame) {
  useSignedInAppRouter(raceDayRoute(RaceDayKind::stage, kStage4));
  layout->addWidget(new routing::RouterView(&appRouter(), window.get()));
  ASSERT_TRUE(waitFor([&] { return shown("race-call-pad") && shown("race-call-feed-live"); }));
  ASSERT_TRUE(waitFor([&] { return shown("race-day-open-cockpit") != nullptr; }));
  openRiderApp();

  click("race-call-target-" + kTomas);
  settle();
  click("race-call-word-go");
  ASSERT_TRUE(waitFor([&] { return backend.table("race_calls").size() == 1; }));
  ASSERT_TRUE(waitFor([&] { return textOf("race-call-last-answers") == "waiting: Tomas Reyes"; }))
      << textOf("race-call-last-answers").toStdString();

  openTheCockpit();
  answerNewest("roger");
  backToTheRaceDay();
  EXPECT_TRUE(waitFor([&] { return textOf("race-call-last-answers").startsWith("ROGER Tomas Reyes"); }))
      << "answered while the cockpit was on top: " << textOf("race-call-last-answers").toStdString();

  click("race-call-word-easy");
  ASSERT_TRUE(waitFor([&] { return backend.table("race_calls").size() == 2; }));
  openTheCockpit();
  backToTheRaceDay();
  answerNewest("negative");
  EXPECT_TRUE(waitFor([&] { return textOf("race-call-last-answers").startsWith("NEGATIVE Tomas Reyes"); }))
      << "answered after the cockpit went: " << textOf("race-call-last-answers").toStdString();
}

}  // namespace
}  // namespace qor::test
