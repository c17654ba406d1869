// The live race screens: the practice on the demo race and one real race of
// the demo league (Harbour Flyers' Stage 4) over the local backend: who gets
// which view or which message, what the race screen holds while it is open
// and that it lets go of all of it, and the way out.
#include "app/features/ds_live/screens/ds_live_screens.h"

#include "app/core/config/app_flags.h"
#include "app/core/discord/discord_availability.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/routing/app_router.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/ds_live_api.h"
#include "app/features/ds_live/services/broadcast_race_source.h"
#include "app/features/ds_live/services/ds_live_race_loader.h"
#include "app/features/ds_live/services/live_channel.h"
#include "app/features/ds_live/views/live_rider_row.h"
#include "app/features/ds_live/views/live_style.h"
#include "app/features/ds_live/views/rider_position_card.h"
#include "app/features/ds_live/views/ds_live_cockpit.h"
#include "app/features/ds_live/views/cockpit_top_bar.h"
#include "app/features/ds_live/views/comms_panel.h"
#include "app/features/ds_live/views/live_ticker.h"
#include "app/features/ds_live/views/rider_live_hud.h"
#include "app/features/race_calls/race_calls_api.h"
#include "app/features/radio_presence/radio_presence_api.h"
#include "app/main/module_install.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/secret_store.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/installed_module_guard.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_ds_live.h"

#include <QJsonArray>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace qor::test {
namespace {

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");

class DsLiveScreensTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow(QSize(900, 700));
    AppFlags::debugOverrides()[AppFlag::dsLive] = true;
  }
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    AppFlags::debugOverrides().remove(AppFlag::dsLive);
    ViewWindowTest::TearDown();
  }
  // The staff view stands in for the team car: a plain widget that keeps its leave action.
  LiveStaffViewFactory staffView() {
    return [this](LiveRaceController& controller, std::function<void()> leave) {
      staffController = &controller;
      staffLeave = std::move(leave);
      auto* view = new QWidget;
      view->setObjectName(QStringLiteral("staff-view"));
      return view;
    };
  }
  static QString titleOf(QWidget* content) {
    auto* message = dynamic_cast<Message*>(content);
    return message ? message->title() : QString();
  }

  LiveRaceController* staffController = nullptr;
  std::function<void()> staffLeave;
};

TEST_F(DsLiveScreensTest, ThePracticeShowsTheViewOfItsSideOnlyWhileTheFlagIsOn) {
  AppFlags::debugOverrides()[AppFlag::dsLive] = false;
  auto* off = place(new DsLivePracticeScreen(false, staffView()));
  EXPECT_EQ(titleOf(off->content()), DsLivePracticeScreen::flagOffText());
  EXPECT_EQ(off->controller(), nullptr) << "no demo race is made for a message";
  delete off;

  AppFlags::debugOverrides()[AppFlag::dsLive] = true;
  auto* staff = place(new DsLivePracticeScreen(false, staffView()));
  ASSERT_NE(staff->controller(), nullptr);
  EXPECT_EQ(staff->content()->objectName(), "staff-view");
  EXPECT_EQ(staffController, staff->controller());
  EXPECT_EQ(staff->controller()->meRk(), std::nullopt);
  delete staff;

  auto* rider = place(new DsLivePracticeScreen(true, staffView()));
  ASSERT_NE(rider->controller(), nullptr);
  EXPECT_NE(dynamic_cast<RiderLiveHud*>(rider->content()), nullptr);
  EXPECT_EQ(rider->controller()->meRk(), LiveRaceController::practiceRiderRk());
}

TEST_F(DsLiveScreensTest, LeavingGoesBackOrHomeWhenThereIsNoPageToGoBackTo) {
  useSignedInAppRouter(QStringLiteral("/race-tools"));
  place(new routing::RouterView(&appRouter(), window.get()));
  settle();
  // Opened on top of a page: back to it.
  place(new DsLivePracticeScreen(false, staffView()));
  startDetached(appRouter().push(QStringLiteral("/standings")));
  ASSERT_TRUE(waitFor([] { return appRouter().currentLocation() == "/standings"; }));
  staffLeave();
  ASSERT_TRUE(waitFor([] { return appRouter().currentLocation() == "/race-tools"; }));
  // Opened directly: home.
  staffLeave();
  ASSERT_TRUE(waitFor([] { return appRouter().currentLocation() == "/"; }));
}

class DsLiveRaceScreenTest : public DsLiveScreensTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    DsLiveScreensTest::SetUp();
    loadDemoLeague();
  }
  void TearDown() override {
    window.reset();
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    leaveDemoLeague();
    DsLiveScreensTest::TearDown();
  }
  // The staff's Stage 4 on a view that runs the race on its own ticker, as
  // the team car does; returned once its controller is there.
  DsLiveRaceScreen* openTickingStaffView() {
    const LiveStaffViewFactory ticking = [](LiveRaceController& controller, std::function<void()>) -> QWidget* {
      return new LiveTicker(
          controller, [](LiveTick&) { return new QWidget; }, false);
    };
    auto* staff = place(new DsLiveRaceScreen(RaceDayKind::stage, kStage4, false, ticking));
    EXPECT_TRUE(waitFor([staff] { return staff->controller() != nullptr; }));
    return staff;
  }
  DsLiveRaceScreen* open(bool rider, const QString& raceId = kStage4) {
    auto* screen = place(new DsLiveRaceScreen(RaceDayKind::stage, raceId, rider, staffView()));
    EXPECT_TRUE(waitFor([screen] { return !screen->loading(); }));
    settle();
    return screen;
  }
};

TEST_F(DsLiveRaceScreenTest, TheStaffGetTheTeamCarWithTheTeamRadioAndASpeakingRequestAndLetGoOfAll) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = place(new DsLiveRaceScreen(RaceDayKind::stage, kStage4, false, staffView()));
  EXPECT_EQ(screen->content()->objectName(), "ds-live-opening");
  ASSERT_TRUE(waitFor([screen] { return !screen->loading(); }));
  settle();
  ASSERT_NE(screen->controller(), nullptr);
  EXPECT_EQ(screen->content()->objectName(), "staff-view");
  EXPECT_EQ(staffController, screen->controller());
  EXPECT_EQ(screen->controller()->meRk(), std::nullopt);
  EXPECT_EQ(screen->controller()->roster().teamName, "Harbour Flyers");
  ASSERT_NE(screen->speakingRequest(), nullptr);
  EXPECT_TRUE(screen->speakingRequest()->running());
  ASSERT_NE(screen->teamRadio(), nullptr);
  EXPECT_EQ(radioPresenceProviderCount(), 1);
  // The bot's rows put the manager in Team Radio, but she is signed in here
  // and her own Discord never joined: the cockpit has her off the radio.
  ASSERT_TRUE(waitFor([&] { return screen->teamRadio()->state().counts(); }));
  settle();
  const LiveRadioState radio = screen->controller()->radio().presence().value();
  EXPECT_TRUE(radio.available);
  ASSERT_TRUE(radio.of(QStringLiteral("60000000-0000-4000-8000-000000000001")).has_value());
  EXPECT_EQ(radio.of(QStringLiteral("60000000-0000-4000-8000-000000000001"))->state, RadioState::offRadio);
  ASSERT_TRUE(radio.of(QStringLiteral("50000000-0000-4000-8000-000000000002")).has_value());
  EXPECT_EQ(radio.of(QStringLiteral("50000000-0000-4000-8000-000000000002"))->state, RadioState::onRadio)
      << "Cleo, whom nobody is signed in as, is on it";
  EXPECT_FALSE(radio.dsIsMe);

  delete screen;
  EXPECT_EQ(radioPresenceProviderCount(), 0) << "the last holder lets the team radio go";
}

TEST_F(DsLiveRaceScreenTest, ARiderGetsHisOwnViewWithTheTeamRadioButNoSpeakingRequest) {
  signInAs("rider@demo.qorvane.test");
  auto* screen = open(true);
  ASSERT_NE(screen->controller(), nullptr);
  EXPECT_NE(dynamic_cast<RiderLiveHud*>(screen->content()), nullptr);
  EXPECT_EQ(screen->controller()->meRk(), QStringLiteral("60000000-0000-4000-8000-000000000002"));
  EXPECT_EQ(screen->speakingRequest(), nullptr);
  ASSERT_NE(screen->teamRadio(), nullptr);
  // The bot's rows put him in Radio 1:1, but he is signed in here and his
  // own Discord never joined: his view does not say he is on the radio.
  ASSERT_TRUE(waitFor([&] { return screen->teamRadio()->state().counts(); }));
  settle();
  auto* radio = shown<QAbstractButton>(QStringLiteral("hud-radio"));
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->toolTip(), QStringLiteral("Join Team Radio"));
}

TEST_F(DsLiveRaceScreenTest, WhoCannotWatchGetsTheMessageThatSaysWhy) {
  struct Case {
    const char* email;
    bool rider;
    std::function<void(FakeBackend&)> arrange;
    QString title;
  };
  const Case cases[] = {
      {"newcomer@demo.qorvane.test", false, {}, DsLiveRaceScreen::noDataText()},
      {"newcomer@demo.qorvane.test", true, {}, DsLiveRaceScreen::noDataText()},
      {"manager@demo.qorvane.test", false,
       [](FakeBackend& b) {
         b.setRpcResult(QStringLiteral("fn_ds_live_context"),
                        QJsonObject{{"topic", "ds-live:stage:x"}, {"watch", false}});
       },
       DsLiveRaceScreen::staffOnlyText()},
      {"manager@demo.qorvane.test", false,
       [](FakeBackend& b) {
         b.setRpcResult(QStringLiteral("fn_ds_live_context"),
                        QJsonObject{{"topic", "ds-live:stage:x"}, {"watch", false}, {"reason", "Not in this race."}});
       },
       QStringLiteral("Not in this race.")},
      {"manager@demo.qorvane.test", true,
       [](FakeBackend& b) {
         b.setRpcResult(QStringLiteral("fn_ds_live_context"),
                        QJsonObject{{"topic", "ds-live:stage:x"}, {"watch", true}});
       },
       DsLiveRaceScreen::lineUpOnlyText()},
      {"manager@demo.qorvane.test", false,
       [](FakeBackend& b) {
         b.rpcError(QStringLiteral("fn_ds_live_context"), 500, QStringLiteral("XX000"), QStringLiteral("down"));
       },
       DsLiveRaceScreen::connectionText()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    signInAs(c.email);
    if (c.arrange) c.arrange(backend);
    auto* screen = open(c.rider);
    EXPECT_EQ(screen->controller(), nullptr);
    EXPECT_EQ(titleOf(screen->content()), c.title);
    auto* message = dynamic_cast<Message*>(screen->content());
    if (message) {
      EXPECT_EQ(message->detail(), DsLiveRaceScreen::practiceHint());
    }
    delete screen;
    backend.rpc().remove(QStringLiteral("fn_ds_live_context"));
  }
  EXPECT_EQ(radioPresenceProviderCount(), 0);
}

// The demo league's Stage 4 runs live on the local backend: the staff's
// team topic places every starter on the road but carries the numbers only
// of riders who share them; a rider's own topic carries his own.
TEST_F(DsLiveRaceScreenTest, TheDemoStageRunsLiveForTheStaffAndTheRider) {
  const QString tomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  signInAs("manager@demo.qorvane.test");
  auto* staff = openTickingStaffView();
  ASSERT_NE(staff->controller(), nullptr);
  LiveRaceController& race = *staff->controller();
  const bool joined = waitFor([&] { return sendFakeDsLiveFrame(backend, kStage4, 300) > 0; });
  ASSERT_TRUE(joined) << "the team topic is joined";
  ASSERT_TRUE(waitFor([&] { return !race.snapshot().isEmpty(); }));
  const LiveSnapshot& snap = race.snapshot();
  ASSERT_EQ(snap.riders.size(), race.roster().riders.size());
  for (const LiveRiderState& r : snap.riders) {
    SCOPED_TRACE(r.rider.name.toStdString());
    ASSERT_TRUE(r.sample);
    EXPECT_GT(r.sample->d, 2000);
    EXPECT_EQ(r.sample->w.has_value(), r.rider.sharesLive);
  }
  const auto ben = std::find_if(snap.riders.begin(), snap.riders.end(),
                                [](const LiveRiderState& r) { return r.rider.name == "Ben Ivanova"; });
  ASSERT_NE(ben, snap.riders.end());
  EXPECT_FALSE(ben->sample->hr) << "Ben does not share his numbers";
  EXPECT_TRUE(snap.hasField);
  delete staff;

  signInAs("rider@demo.qorvane.test");
  auto* own = open(true);
  ASSERT_NE(own->controller(), nullptr);
  ASSERT_TRUE(waitFor([&] { return sendFakeDsLiveFrame(backend, kStage4, 320) > 0; }));
  ASSERT_TRUE(waitFor([&] { return own->controller()->me() && own->controller()->me()->sample; }));
  EXPECT_EQ(own->controller()->me()->rider.rk, tomas);
  EXPECT_TRUE(own->controller()->me()->sample->w) << "his own numbers on his own topic";
}

// Whatever widget of type T `root` holds, visible or not, that `match` takes.
template <class T>
T* childOf(QWidget* root, const std::function<bool(T&)>& match = {}) {
  for (QWidget* w : root->findChildren<QWidget*>())
    if (auto* t = dynamic_cast<T*>(w); t && (!match || match(*t))) return t;
  return nullptr;
}

// The finish of the demo league's Stage 4: once everyone has crossed the
// line the race is over for the cockpit, and the riders keep the order and
// the gaps they finished with, not one bunch at +0:00; a minute later the
// relay has stopped.
TEST_F(DsLiveRaceScreenTest, TheDemoStagesFinishEndsTheRaceWithTheGapsItWasWonBy) {
  signInAs("manager@demo.qorvane.test");
  auto* staff = openTickingStaffView();
  ASSERT_NE(staff->controller(), nullptr);
  LiveRaceController& race = *staff->controller();
  ASSERT_TRUE(waitFor([&] { return sendFakeDsLiveFrame(backend, kStage4, 1900) > 0; })) << "the team topic is joined";
  ASSERT_TRUE(waitFor([&] { return !race.snapshot().isEmpty(); }));
  EXPECT_NE(race.source().status().value(), LiveSourceStatus::finished) << "the field is still on the road";
  // 21.2 km: the slowest of the field crosses the line at about 2,000 s.
  ASSERT_GT(sendFakeDsLiveFrame(backend, kStage4, 2040), 0);
  ASSERT_TRUE(waitFor([&] { return race.source().status().value() == LiveSourceStatus::finished; }));
  ASSERT_TRUE(waitFor([&] { return race.snapshot().seq > 19001; }));
  double widest = 0;
  QSet<int> places;
  for (const LiveRiderState& r : race.snapshot().riders) {
    SCOPED_TRACE(r.rider.name.toStdString());
    ASSERT_TRUE(r.gapS);
    ASSERT_TRUE(r.place);
    widest = std::max(widest, *r.gapS);
    places.insert(*r.place);
  }
  EXPECT_GT(widest, 5) << "the line-up finished apart";
  EXPECT_EQ(places.size(), race.snapshot().riders.size());
  const QString tomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  const std::optional<LiveRiderState> finished = race.snapshot().rider(tomas);
  ASSERT_TRUE(finished && finished->place && finished->gapS);
  const std::optional<int> field = race.snapshot().fieldSize;

  // After the line the cockpit's clock stands at the finish and nothing
  // more is raised.
  const LiveSnapshot atTheLine = race.snapshot();
  const auto clockAtTheLine = race.raceClock();
  clock.advance(std::chrono::seconds(10));
  settle();
  EXPECT_EQ(race.snapshot().alerts.size(), atTheLine.alerts.size()) << "no alert after the finish";
  EXPECT_EQ(race.raceClock(), clockAtTheLine) << "the clock stops at the finish";
  delete staff;

  // The rider's own view at the same finish: the place and the gap he
  // finished with (not "P1 · You lead" for a rider who did not win), and the
  // race no longer live.
  signInAs("rider@demo.qorvane.test");
  auto* own = open(true);
  ASSERT_NE(own->controller(), nullptr);
  LiveRaceController& mine = *own->controller();
  ASSERT_TRUE(waitFor([&] { return sendFakeDsLiveFrame(backend, kStage4, 1900) > 0; })) << "his topic is joined";
  ASSERT_TRUE(waitFor([&] { return mine.me() && mine.me()->sample; }));
  ASSERT_GT(sendFakeDsLiveFrame(backend, kStage4, 2040), 0);
  ASSERT_TRUE(waitFor([&] { return mine.source().status().value() == LiveSourceStatus::finished; }));
  clock.advance(std::chrono::milliseconds(500));
  settle();
  const std::optional<LiveRiderState> me = mine.me();
  ASSERT_TRUE(me && me->place && me->gapS);
  EXPECT_EQ(*me->place, *finished->place);
  EXPECT_EQ(mine.snapshot().fieldSize, field);
  // His gap is turned into seconds at the speed of the riders his own topic
  // carries (he alone), the cockpit's at its line-up's: near, not equal.
  EXPECT_NEAR(*me->gapS, *finished->gapS, std::max(5.0, *finished->gapS * 0.15));
  auto* card = childOf<RiderPositionCard>(own);
  auto* hud = childOf<RiderLiveHud>(own);
  ASSERT_TRUE(card && hud);
  EXPECT_EQ(card->placeText(), riderPlaceText(finished->place, field));
  EXPECT_EQ(card->gapText(), riderGapToFront(*me->gapS));
  EXPECT_EQ(*me->place == 1, card->gapText() == QStringLiteral("You lead")) << card->gapText().toStdString();
  EXPECT_EQ(hud->statusText(), "WAITING") << "the race source is no longer live";
  // A later frame moves neither his place, nor his gap, nor the clock.
  const QString placeAtTheLine = card->placeText();
  const QString gapAtTheLine = card->gapText();
  const QString hudClock = hud->clockText();
  const qint64 seqAtTheLine = mine.snapshot().seq;
  clock.advance(std::chrono::seconds(10));
  ASSERT_GT(sendFakeDsLiveFrame(backend, kStage4, 2050), 0);
  ASSERT_TRUE(waitFor([&] { return mine.snapshot().seq > seqAtTheLine; }));
  clock.advance(std::chrono::milliseconds(500));
  settle();
  EXPECT_EQ(card->placeText(), placeAtTheLine);
  EXPECT_EQ(card->gapText(), gapAtTheLine);
  EXPECT_EQ(hud->clockText(), hudClock);
  EXPECT_EQ(sendFakeDsLiveFrame(backend, kStage4, 2200), 0) << "the relay stops after the race";
}

// The demo league's Stage 4 on the local backend as tools/run serves it: its
// race goes out from the stage's start on the backend's clock, and the
// manager's cockpit and the rider's own view (on an app of his own) show one
// race: nothing live before the start, a race clock from 00:00 at the start
// that counts race time, and the rider in the same place in both at the
// same moment.
TEST_F(DsLiveRaceScreenTest, TheDemoStageGoesLiveAtItsStartAndBothViewsShowOneRace) {
  const QString tomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  scheduleFakeDsLiveDemo(backend, 2000);
  QDateTime start;
  for (const QJsonValue& v : backend.table("stages"))
    if (v.toObject().value("id").toString() == kStage4)
      start = QDateTime::fromString(v.toObject().value("race_date").toString(), Qt::ISODateWithMs).toUTC();
  ASSERT_TRUE(start.isValid());
  ASSERT_GT(clock.nowDateTime().secsTo(start), 30 * 60) << "the stage starts later in the demo";
  // Moves the clock to `at`, the last seconds in short steps, so that frames
  // arrive about when they were sent (the views' race clock allows for the
  // smallest delay it saw).
  const auto runTo = [&](const QDateTime& at, std::chrono::milliseconds step) {
    while (clock.nowDateTime() < at) {
      const qint64 left = clock.nowDateTime().msecsTo(at);
      clock.advance(std::chrono::milliseconds(std::min<qint64>(left > 3000 ? step.count() : 100, left)));
      pumpEvents();
    }
    settle();
  };
  runTo(start.addSecs(-60), std::chrono::minutes(5));

  signInAs("manager@demo.qorvane.test");
  const std::optional<DsLiveRace> loaded = run(loadDsLiveRace(RaceDayKind::stage, kStage4));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->roster.startsAt, start);
  const LiveStaffViewFactory cockpit = [](LiveRaceController& controller, std::function<void()> leave) -> QWidget* {
    return new DsLiveCockpit(controller, {}, std::move(leave));
  };
  window->resize(1400, 900);
  auto* staff = place(new DsLiveRaceScreen(RaceDayKind::stage, kStage4, false, cockpit));
  ASSERT_TRUE(waitFor([staff] { return staff->controller() != nullptr; }));
  LiveRaceController& ds = *staff->controller();

  // The rider's own view of his own topic, on his own app.
  MemorySecretStore riderSecrets;
  backend::BackendConfig config;
  config.projectUrl = backend.url();
  config.publishableKey = QStringLiteral("sb_publishable_test");
  config.http = &SupabaseService::http();
  auto riderClient = std::make_unique<backend::BackendClient>(config, &riderSecrets);
  run(riderClient->initialize());
  run(riderClient->auth().signInWithPassword(QStringLiteral("rider@demo.qorvane.test"), QStringLiteral("demo-league")));
  SupabaseRaceCallApi riderCallApi(riderClient.get());
  LiveRaceSetup mine;
  mine.meRk = tomas;
  auto own = std::make_unique<LiveRaceController>(
      std::make_unique<RaceCallsController>(RaceDayKind::stage, kStage4, &riderCallApi,
                                            std::make_unique<SupabaseRaceCallFeed>(riderClient.get()), [] {}),
      nullptr, loaded->roster,
      std::make_unique<BroadcastRaceSource>(std::make_shared<const LiveCourse>(loaded->course),
                                            loaded->context.topic + QLatin1Char(':') + tomas,
                                            std::make_unique<SupabaseLiveChannel>(riderClient.get()),
                                            loaded->race.teamId),
      std::move(mine));
  auto riderWindow = std::make_unique<QWidget>();
  auto* riderLayout = new QVBoxLayout(riderWindow.get());
  auto* hud = new RiderLiveHud(*own, [] {});
  riderLayout->addWidget(hud);
  riderWindow->resize(600, 900);
  riderWindow->show();
  settle();
  auto* bar = childOf<LiveTopBar>(staff);
  ASSERT_NE(bar, nullptr);
  const auto joinedBoth = [&] {
    return backend.realtime().subscriberCount(QStringLiteral("realtime:") + loaded->context.topic) > 0 &&
           backend.realtime().subscriberCount(QStringLiteral("realtime:") + loaded->context.topic +
                                              QLatin1Char(':') + tomas) > 0;
  };
  ASSERT_TRUE(waitFor(joinedBoth));

  // Half a minute before the start: waiting on both sides, the clock at 00:00.
  runTo(start.addSecs(-30), std::chrono::seconds(5));
  EXPECT_TRUE(ds.snapshot().isEmpty()) << "no frame before the start";
  EXPECT_TRUE(own->snapshot().isEmpty());
  EXPECT_EQ(bar->status().text, "WAITING");
  EXPECT_EQ(hud->statusText(), "WAITING");
  EXPECT_EQ(bar->clockText(), "00:00");
  EXPECT_EQ(hud->clockText(), "00:00");

  // The start: the first frames are the race's first seconds.
  runTo(start.addMSecs(2500), std::chrono::milliseconds(100));
  ASSERT_TRUE(waitUntil([&] { return !ds.snapshot().isEmpty() && !own->snapshot().isEmpty(); }));
  EXPECT_LE(ds.snapshot().seq, 26) << "the frame of race time " << ds.snapshot().seq / 10.0 << " s";
  EXPECT_EQ(bar->status().text, "LIVE");
  EXPECT_EQ(hud->statusText(), "LIVE");
  EXPECT_EQ(bar->clockText(), "00:02");
  EXPECT_EQ(hud->clockText(), "00:02");
  const std::optional<LiveRiderState> early = ds.snapshot().rider(tomas);
  ASSERT_TRUE(early && early->sample);
  EXPECT_LT(early->sample->d, 100) << "he has just left the line";

  // Race time goes on: at every moment both views place him the same.
  for (const int seconds : {30, 65}) {
    SCOPED_TRACE(seconds);
    runTo(start.addMSecs(seconds * 1000 + 500), std::chrono::seconds(5));
    EXPECT_EQ(bar->clockText(), LiveStyle::clock(std::chrono::seconds(seconds)));
    EXPECT_EQ(hud->clockText(), LiveStyle::clock(std::chrono::seconds(seconds)));
    ASSERT_TRUE(waitUntil([&] { return ds.snapshot().seq == own->snapshot().seq; })) << "the same frame on both topics";
    EXPECT_GE(ds.snapshot().seq, (seconds - 2) * 10) << "the frame of the race's time";
    const std::optional<LiveRiderState> his = ds.snapshot().rider(tomas);
    const std::optional<LiveRiderState> me = own->me();
    ASSERT_TRUE(his && his->sample && his->place && me && me->sample && me->place);
    EXPECT_DOUBLE_EQ(his->sample->d, me->sample->d);
    EXPECT_EQ(*his->place, *me->place);
    EXPECT_EQ(ds.snapshot().fieldSize, own->snapshot().fieldSize);
    EXPECT_NE(bar->status().text, "FINISHED");
    auto* card = childOf<RiderPositionCard>(hud);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->placeText(), riderPlaceText(his->place, ds.snapshot().fieldSize));
    if (auto* tile = childOf<LiveRiderTile>(staff, [&](LiveRiderTile& t) { return t.state().rider.rk == tomas; }))
      EXPECT_EQ(tile->placeText(), liveTilePlace(me->place, own->snapshot().fieldSize));
  }

  riderWindow.reset();
  own.reset();
  run(riderClient->realtime().removeAllChannels());
}

// The cockpit's team radio says where the calls go as the call context has
// it: Harbour Flyers are on the league's Discord, also while the app's own
// read of the league's Discord says it is not live.
TEST_F(DsLiveRaceScreenTest, TheCockpitSaysWhereCallsGoAsTheCallContextHasIt) {
  DiscordAvailability::instance().setReader([]() -> QCoro::Task<bool> { co_return false; });
  const auto forgetReader = qScopeGuard([] { DiscordAvailability::instance().resetForTesting(); });
  ASSERT_FALSE(run(DiscordAvailability::instance().refresh()));
  signInAs("manager@demo.qorvane.test");
  const LiveStaffViewFactory cockpit = [](LiveRaceController& controller, std::function<void()> leave) -> QWidget* {
    return new DsLiveCockpit(controller, {}, std::move(leave));
  };
  window->resize(1400, 900);
  auto* screen = place(new DsLiveRaceScreen(RaceDayKind::stage, kStage4, false, cockpit));
  ASSERT_TRUE(waitFor([screen] { return screen->controller() && screen->controller()->calls().context(); }));
  ASSERT_TRUE(screen->controller()->calls().context()->discord) << "the local backend has the team on Discord";
  const auto route = [screen] {
    LiveCommsPanel* panel = childOf<LiveCommsPanel>(screen, [](LiveCommsPanel& p) { return p.isVisible(); });
    return panel ? panel->routeText() : QString();
  };
  // A moment for any later read to land: the line stays.
  for (int i = 0; i < 10; ++i) {
    clock.advance(std::chrono::milliseconds(200));
    settle();
  }
  EXPECT_EQ(route(), QStringLiteral("Calls post in Team Radio on Discord and here"));
}

// This computer's clock runs minutes behind the broadcaster's: the cockpit
// takes every frame and shows the race, with no line of its own about the clock.
TEST_F(DsLiveRaceScreenTest, TheCockpitShowsTheRaceWhenThisComputersClockIsBehind) {
  signInAs("manager@demo.qorvane.test");
  const std::optional<DsLiveContext> context = run(SupabaseDsLiveApi().context(RaceDayKind::stage, kStage4));
  ASSERT_TRUE(context);
  const LiveStaffViewFactory cockpit = [](LiveRaceController& controller, std::function<void()> leave) -> QWidget* {
    return new DsLiveCockpit(controller, {}, std::move(leave));
  };
  auto* screen = place(new DsLiveRaceScreen(RaceDayKind::stage, kStage4, false, cockpit));
  ASSERT_TRUE(waitFor([screen] { return screen->controller() != nullptr; }));
  LiveRaceController& race = *screen->controller();
  ASSERT_TRUE(waitFor([&] { return race.source().status().value() == LiveSourceStatus::waiting; }));
  const QString rk = race.roster().riders.value(0).rk;
  const auto sendAhead = [&](qint64 seq, qint64 aheadMs) {
    const qint64 ts = clock.nowDateTime().toMSecsSinceEpoch() + aheadMs;
    backend.realtime().broadcastPrivate(
        QStringLiteral("realtime:") + context->topic, QStringLiteral("frame"),
        QJsonObject{{"v", 1}, {"seq", seq}, {"ts", ts}, {"riders", QJsonArray{QJsonObject{{"rk", rk}, {"d", 900 + seq}}}}});
    return waitFor([&] { return race.snapshot().seq >= seq; });
  };
  ASSERT_TRUE(sendAhead(1, 7 * 60'000 - 400));
  ASSERT_TRUE(sendAhead(2, 7 * 60'000 - 250));
  EXPECT_EQ(race.source().status().value(), LiveSourceStatus::live) << "the race shows";
  ASSERT_TRUE(sendAhead(3, 7 * 60'000 - 300));
  ASSERT_TRUE(sendAhead(4, 12 * 60'000));
  settle();
  EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("ds-live-clock-off")), nullptr);
  for (QLabel* label : screen->findChildren<QLabel*>())
    EXPECT_FALSE(label->text().contains(QStringLiteral("clock is off"))) << label->text().toStdString();
  for (QorStateText* line : screen->findChildren<QorStateText*>())
    EXPECT_FALSE(line->text().contains(QStringLiteral("clock is off"))) << line->text().toStdString();
  ASSERT_TRUE(race.snapshot().rider(rk));
  EXPECT_DOUBLE_EQ(race.snapshot().rider(rk)->sample->d, 904) << "every frame's data is taken";
}

TEST_F(DsLiveRaceScreenTest, AScreenThatGoesWhileLoadingKeepsNothingAndResumingBeforeTheRaceDoesNothing) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = place(new DsLiveRaceScreen(RaceDayKind::stage, kStage4, false, staffView()));
  screen->resume();  // nothing to retry yet
  delete screen;
  settle();
  pumpEvents();
  EXPECT_EQ(staffController, nullptr);
  EXPECT_EQ(radioPresenceProviderCount(), 0);

  AppFlags::debugOverrides()[AppFlag::dsLive] = false;
  backend.clearRequests();
  auto* off = place(new DsLiveRaceScreen(RaceDayKind::stage, kStage4, false, staffView()));
  settle();
  EXPECT_EQ(titleOf(off->content()), DsLiveRaceScreen::flagOffText());
  EXPECT_TRUE(backend.requestsTo("/rest/v1/rpc/fn_ds_live_context").isEmpty()) << "nothing is loaded";
}

// The live views through the app's router, shell and features.
class RiderLiveAppTest : public DsLiveRaceScreenTest {
 protected:
  void SetUp() override {
    DsLiveRaceScreenTest::SetUp();
    FeatureRegistry::instance().clear();
    installModule(FeatureRegistry::instance());
  }
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    if (ds) run(ds->realtime().removeAllChannels());
    ds.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    installed.restore();
    DsLiveRaceScreenTest::TearDown();
  }
  // Another app's client, signed in as `email` (the DS beside the rider).
  std::unique_ptr<backend::BackendClient> signedInClient(const char* email) {
    backend::BackendConfig config;
    config.projectUrl = backend.url();
    config.publishableKey = QStringLiteral("sb_publishable_test");
    config.http = &SupabaseService::http();
    auto client = std::make_unique<backend::BackendClient>(config, &secrets);
    run(client->initialize());
    run(client->auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
    return client;
  }

  // From before installModule: what the install left behind goes in TearDown.
  InstalledModuleGuard installed;
  MemorySecretStore secrets;
  std::unique_ptr<backend::BackendClient> ds;
};

// The rider's own live view as he opens it from his race day: a call of the
// DS to him takes the view, and R (or N) answers it as a click does, with the
// focus where opening the view left it, in portrait and in landscape.
TEST_F(RiderLiveAppTest, TheKeysAnswerTheDsWhereverOpeningTheViewLeftTheFocus) {
  struct Case {
    QSize window;
    Qt::Key key;
    RaceCallAnswer answer;
    const char* call;
  };
  const Case cases[] = {
      {{600, 900}, Qt::Key_R, RaceCallAnswer::roger, "go"},
      {{1280, 800}, Qt::Key_N, RaceCallAnswer::negative, "easy"},
  };
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  signInAs("rider@demo.qorvane.test");
  ds = signedInClient("manager@demo.qorvane.test");
  SupabaseRaceCallApi dsCalls(ds.get());
  const QString tomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    window->resize(c.window);
    useSignedInAppRouter(raceDayRoute(RaceDayKind::stage, kStage4));
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    ASSERT_TRUE(waitFor([&] { return shown("race-day-open-hud") != nullptr; }));
    click("race-day-open-hud");
    LiveRaceController* live = nullptr;
    ASSERT_TRUE(waitFor([&] {
      for (QWidget* w : window->findChildren<QWidget*>())
        if (auto* s = dynamic_cast<DsLiveRaceScreen*>(w); s && s->isVisible() && s->controller())
          live = s->controller();
      return live && live->calls().status() == RaceCallFeedStatus::live;
    }));
    ASSERT_TRUE(run(dsCalls.send(RaceDayKind::stage, kStage4, QString::fromLatin1(c.call), {{"rk", tomas}})).ok);
    ASSERT_TRUE(waitFor([&] { return shown("hud-takeover") != nullptr; }));
    ASSERT_TRUE(live->openCallForMe());
    const QString call = live->openCallForMe()->id;

    QTest::keyClick(window->windowHandle(), c.key);
    ASSERT_TRUE(waitFor([&] { return !live->openCallForMe(); })) << "the key sent no answer";
    settle();
    ASSERT_TRUE(live->lastCallFor(tomas));
    EXPECT_EQ(live->lastCallFor(tomas)->call.id, call);
    EXPECT_EQ(live->lastCallFor(tomas)->answer, c.answer);
    EXPECT_EQ(shown("hud-takeover"), nullptr) << "the card no longer asks";

    layout->removeWidget(view);
    delete view;
    setAppRouterForTesting(nullptr);
    settle();
  }
}

}  // namespace
}  // namespace qor::test

