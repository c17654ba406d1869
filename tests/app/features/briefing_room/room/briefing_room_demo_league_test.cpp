// The briefing room as tools/run serves it: the demo league's manager opens
// stage 4's room from the stage page through the app's own router and
// features and presents; the rider, in a second app on a client of his own,
// follows her slides.
#include "app/core/account/sign_out.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/config/app_flags.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/live/briefing_live_service.h"
#include "app/features/briefing_room/room/briefing_room_screen.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/services/briefing_room_service.h"
#include "app/features/race_review/race_review_api.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/secret_store.h"
#include "lib/deck/shared_deck_hub.h"
#include "lib/routing/router.h"
#include "tests/app/features/briefing_room/room/rider_room_support.h"
#include "tests/app/features/module_app_fixture.h"
#include "tests/app/features/signed_in_router.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");

// The bus stands still (the fixture reduces motion): its motion would repaint
// it on every virtual frame.
class BriefingRoomDemoLeagueTest : public ModuleAppTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ModuleAppTest::SetUp();
    // The drawn bus: a lit plate on every frame is slow under the sanitizers.
    BusPlates::resetForTesting(std::make_shared<NoPlates>());
    openWindow({1400, 900});
  }
  void TearDown() override {
    settle();
    rider.closeWindow();
    closeWindow();
    settle();
    if (rider.client) run(rider.client->realtime().removeAllChannels());
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    rider.liveApi.reset();
    rider.client.reset();
    BusPlates::resetForTesting();
    ModuleAppTest::TearDown();
  }

  RiderRoom rider;
};

TEST_F(BriefingRoomDemoLeagueTest, TheManagerPresentsFromTheStagePageAndTheRiderFollows) {
  // The rider's own view of the briefing, read before the manager signs in here.
  signInAs("rider@demo.qorvane.test");
  std::optional<BriefingData> riderData = run(SupabaseBriefingRoomApi().load(RaceDayKind::stage, kStage4), &clock);
  ASSERT_TRUE(riderData.has_value());

  signInAs("manager@demo.qorvane.test");
  run(AppFlags::instance().refresh());
  ASSERT_TRUE(briefingRoomEnabled()) << "the demo league switches the room on";
  useSignedInAppRouter(QStringLiteral("/stage/") + kStage4);
  showAppRouter();
  tap(QStringLiteral("stage-briefing-room"));
  clock.advance(1s);
  settle();
  ASSERT_TRUE(waitFor([&] {
    auto* room = window->findChild<BriefingRoomScreen*>();
    return room && room->isVisible() && room->state().live() && room->state().live()->context();
  }));
  auto* room = window->findChild<BriefingRoomScreen*>();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/briefing/stage/") + kStage4);
  settle();
  grabAsShown(QStringLiteral("briefing_walk_room"));

  // The rider's app, signed in on a client of its own.
  rider.signIn(backend.url(), *riderData, [this](auto task) { run(std::move(task)); });
  rider.open(RaceDayKind::stage, kStage4, QSize(1400, 900));
  BriefingRoomScreen* riderRoom = rider.room;
  ASSERT_TRUE(waitFor([&] { return riderRoom->state().live() && riderRoom->state().live()->context(); }));

  tap(QStringLiteral("briefing-present"));
  tap(QStringLiteral("present-start"));
  ASSERT_TRUE(waitFor([&] { return room->state().live()->presentingMe() && riderRoom->state().live()->followingSomeone(); }));
  tap(QStringLiteral("slide-next"));
  tap(QStringLiteral("slide-next"));
  const QString slide = room->state().currentSlide().id;
  ASSERT_TRUE(waitFor([&] {
    clock.advance(200ms);
    return riderRoom->state().currentSlide().id == slide;
  }));
  settle();
  grabAsShown(QStringLiteral("briefing_walk_presenting"));
  grabAsShownToPng(rider.window.get(), QStringLiteral("briefing_walk_rider_follows"));
}

// The rider signs out from the sidebar while the manager presents and his
// hand is up: he leaves the briefing first, so the presenter sees his hand
// go down and his seat in the bus empty.
TEST_F(BriefingRoomDemoLeagueTest, SigningOutFromALiveBriefingLowersTheHandAndLeavesTheBus) {
  const QString tomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  // The manager presents from a client of her own.
  MemorySecretStore secrets;
  backend::BackendConfig config;
  config.projectUrl = backend.url();
  config.publishableKey = QStringLiteral("sb_publishable_test");
  config.http = &SupabaseService::http();
  auto manager = std::make_unique<backend::BackendClient>(config, &secrets);
  run(manager->initialize());
  run(manager->auth().signInWithPassword(QStringLiteral("manager@demo.qorvane.test"), QStringLiteral("demo-league")));
  SupabaseBriefingLiveApi managerApi(manager.get());
  auto presenter = std::make_unique<BriefingLiveController>(
      managerApi, RaceDayKind::stage, QStringLiteral("briefing"), [this] { return clock.nowDateTime(); }, kStage4,
      manager->auth().currentUser()->id);
  run(presenter->open(), &clock);
  ASSERT_TRUE(run(presenter->start(false), &clock));

  // The rider in the app, in the room, with his hand up.
  signInAs("rider@demo.qorvane.test");
  run(AppFlags::instance().refresh());
  useSignedInAppRouter(QStringLiteral("/briefing/stage/") + kStage4);
  showAppRouter();
  ASSERT_TRUE(waitFor([&] {
    auto* room = window->findChild<BriefingRoomScreen*>();
    return room && room->isVisible() && room->state().live() && room->state().live()->followingSomeone();
  }));
  ASSERT_TRUE(waitFor([&] { return presenter->present() >= 2; })) << "the rider is in the bus";
  ASSERT_TRUE(waitFor([&] { return shown("live-hand") && shown("live-hand")->isEnabled(); }));
  QTest::mouseClick(shown("live-hand"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] {
    clock.advance(100ms);
    const QList<HandEntry>& hands = presenter->live().board().hands;
    return std::any_of(hands.begin(), hands.end(), [&](const HandEntry& h) { return h.rk == tomas; });
  })) << "the presenter sees his hand";

  // The sidebar's account menu, then "Sign out".
  ASSERT_TRUE(waitFor([&] { return shown("shell-sidebar-avatar") != nullptr; }));
  QTest::mouseClick(shown("shell-sidebar-avatar"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return shown("account-sign-out") != nullptr; }));
  QTest::mouseClick(shown("account-sign-out"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([] { return !SupabaseService::currentUser(); })) << "signed out";
  EXPECT_TRUE(waitFor([&] {
    clock.advance(100ms);
    return presenter->live().board().hands.isEmpty();
  })) << "his hand is down";
  EXPECT_TRUE(waitFor([&] {
    clock.advance(100ms);
    const QList<BusSeat>& seats = presenter->live().board().inBus;
    return presenter->present() == 1 &&
           std::none_of(seats.begin(), seats.end(), [&](const BusSeat& s) { return s.rk == tomas; });
  })) << "his seat is empty: " << presenter->present();

  run(presenter->close(), &clock);
  presenter.reset();
  run(manager->realtime().removeAllChannels());
}

// Tomas, who rides and (here) also presents, signs out with his hand up
// while the backend holds the call that lowers it: the stop and the leave
// go out with it, all three with his session, before the session ends at
// the sign-out's limit. Meanwhile the sidebar's "Sign out" reads "Signing
// out…" and a second tap on it sends nothing more.
TEST_F(BriefingRoomDemoLeagueTest, ASignOutWhoseLoweredHandIsHeldStillStopsAndLeavesWithTheSession) {
  const QString tomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  QJsonArray boards = backend.table(QStringLiteral("lineup_boards"));
  for (QJsonValueRef ref : boards) {
    QJsonObject board = ref.toObject();
    if (board.value("stage_id").toString() != kStage4) continue;
    QJsonArray editors = board.value("editors").toArray();
    editors.append(tomas);
    board.insert("editors", editors);
    ref = board;
  }
  backend.setTable(QStringLiteral("lineup_boards"), boards);

  signInAs("rider@demo.qorvane.test");
  run(AppFlags::instance().refresh());
  useSignedInAppRouter(QStringLiteral("/briefing/stage/") + kStage4);
  showAppRouter();
  ASSERT_TRUE(waitFor([&] {
    auto* room = window->findChild<BriefingRoomScreen*>();
    return room && room->isVisible() && room->state().live() && room->state().live()->context();
  }));
  BriefingLiveController& live = *window->findChild<BriefingRoomScreen*>()->state().live();
  ASSERT_TRUE(run(live.start(false), &clock)) << "he presents";
  run(live.toggleHand(), &clock);
  ASSERT_TRUE(live.handUp());
  const auto callers = [&](const char* procedure) {
    QStringList ids;
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/rest/v1/rpc/") + QLatin1String(procedure)))
      ids << r.userId;
    return ids;
  };
  const qsizetype handsBefore = callers("fn_briefing_hand").size();
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_briefing_hand"));

  // Only real time passes until the limit: the session holds meanwhile.
  const auto showUp = [&](const char* key) {
    for (int i = 0; i < 20 && !shown(QString::fromLatin1(key)); ++i) {
      clock.advance(std::chrono::milliseconds(50));
      settle();
    }
    return shown(QString::fromLatin1(key));
  };
  ASSERT_NE(showUp("shell-sidebar-avatar"), nullptr);
  QTest::mouseClick(shown("shell-sidebar-avatar"), Qt::LeftButton);
  ASSERT_NE(showUp("account-sign-out"), nullptr);
  QTest::mouseClick(shown("account-sign-out"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return callers("fn_briefing_leave").size() == 1; })) << "the leave went out";
  EXPECT_TRUE(SupabaseService::currentUser().has_value()) << "before the limit";
  EXPECT_EQ(callers("fn_briefing_hand").mid(handsBefore), QStringList{tomas}) << "the hand, held";
  EXPECT_EQ(callers("fn_briefing_stop"), QStringList{tomas});
  EXPECT_EQ(callers("fn_briefing_leave"), QStringList{tomas});

  // The menu again: its "Sign out" shows the sign-out and takes no tap.
  QTest::mouseClick(shown("shell-sidebar-avatar"), Qt::LeftButton);
  QWidget* again = showUp("account-sign-out");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->isEnabled());
  QLabel* label = again->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("Signing out…"));
  QTest::mouseClick(again, Qt::LeftButton);
  settle();

  ASSERT_TRUE(waitFor([] { return !SupabaseService::currentUser() && !signOutRunning().value(); }))
      << "signed out at the limit";
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/auth/v1/logout")).size(), 1) << "one sign-out";
  EXPECT_EQ(callers("fn_briefing_stop").size(), 1);
  EXPECT_EQ(callers("fn_briefing_leave").size(), 1);
  backend.releaseStalled();
  settle();
}

// Presenting the briefing as it was saved changes nothing of its draft: the
// row keeps saying "Draft saved" and no save is sent; a slide moved on
// afterwards is a change again. The quick poll's answer fields show their
// hints whole.
TEST_F(BriefingRoomDemoLeagueTest, PresentingTheSavedDraftLeavesNothingUnsaved) {
  signInAs("manager@demo.qorvane.test");
  run(AppFlags::instance().refresh());
  useSignedInAppRouter(QStringLiteral("/briefing/stage/") + kStage4);
  showAppRouter();
  ASSERT_TRUE(waitFor([&] {
    auto* room = window->findChild<BriefingRoomScreen*>();
    return room && room->isVisible() && room->state().live() && room->state().live()->context() &&
           room->state().live()->draftSavedAt();
  }));
  auto* room = window->findChild<BriefingRoomScreen*>();
  clock.advance(1s);
  settle();
  const QString saved = textOf(QStringLiteral("draft-status"));
  ASSERT_TRUE(saved.startsWith(QStringLiteral("Draft saved "))) << saved.toStdString();
  const qsizetype saves = rpcRequests(QStringLiteral("fn_briefing_draft_save")).size();

  tap(QStringLiteral("briefing-present"));
  tap(QStringLiteral("present-start"));
  ASSERT_TRUE(waitFor([&] { return room->state().live()->presentingMe(); }));
  settle();
  EXPECT_FALSE(room->state().live()->draftDirty());
  EXPECT_EQ(textOf(QStringLiteral("draft-status")), saved);
  clock.advance(BriefingLiveController::kDraftDelay + 1s);
  settle();
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_briefing_draft_save")).size(), saves) << "nothing to save";
  EXPECT_EQ(textOf(QStringLiteral("draft-status")), saved);

  tap(QStringLiteral("slide-next"));
  EXPECT_EQ(textOf(QStringLiteral("draft-status")), QStringLiteral("Unsaved draft changes"));

  // The quick poll: the four answer fields side by side, each 150 wide.
  tap(QStringLiteral("poll-start"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("poll-option-3")) != nullptr; }));
  clock.advance(400ms);
  settle();
  const auto fieldsWide = [&](int width) {
    for (int i = 0; i < 4; ++i) {
      auto* field = shown<QLineEdit>(QStringLiteral("poll-option-") + QString::number(i));
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(field->width(), 150) << field->placeholderText().toStdString() << " at " << width;
    }
  };
  renderAcross(QStringLiteral("briefing_quick_poll"), 900, fieldsWide);
}

}  // namespace
}  // namespace qor::test
