// Who may send on a team's live channels, over the demo league's Stage 4 on
// the local backend: the manager (Mara Lind) on the app's own client and the
// rider Tomas Reyes on a client of his own, which here also plays the
// hostile teammate who writes broadcasts by hand. The backend lets a member
// send only what its channel rules allow; the manager's screens show the
// real calls, answers and frames and nothing the rider forged.
#include "app/core/backend/supabase_service.h"
#include "app/core/config/app_flags.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/screens/ds_live_screens.h"
#include "app/features/ds_live/views/live_ticker.h"
#include "app/features/race_calls/race_calls_api.h"
#include "app/features/race_calls/views/call_feed_card.h"
#include "app/features/race_day/screens/race_day_screen.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_channel.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/log.h"
#include "lib/base/secret_store.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_ds_live.h"

#include <QJsonArray>

namespace qor::test {
namespace {

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");

const QString kCallTopic = QStringLiteral("race-calls:stage:") + kStage4 + QLatin1Char(':') + kTeam;
const QString kLiveTopic = QStringLiteral("ds-live:stage:") + kStage4 + QLatin1Char(':') + kTeam;
const QString kRadioTopic = QStringLiteral("radio:") + kTeam;

class TeamChannelSendersTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    AppFlags::debugOverrides()[AppFlag::dsLive] = true;
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    openWindow(QSize(1400, 1600));
  }
  void TearDown() override {
    riderCards.reset();
    riderCalls.reset();
    if (riderClient) run(riderClient->realtime().removeAllChannels());
    if (hostile) run(hostile->realtime().removeAllChannels());
    closeWindow();
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    riderClient.reset();
    hostile.reset();
    AppFlags::debugOverrides().remove(AppFlag::dsLive);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // The rider signs in on a client of his own; `hostile` is a second one,
  // on which he writes broadcasts by hand.
  std::unique_ptr<backend::BackendClient> signInRider(MemorySecretStore& secrets) {
    backend::BackendConfig config;
    config.projectUrl = backend.url();
    config.publishableKey = QStringLiteral("sb_publishable_test");
    config.http = &SupabaseService::http();
    auto client = std::make_unique<backend::BackendClient>(config, &secrets);
    run(client->initialize());
    run(client->auth().signInWithPassword(QStringLiteral("rider@demo.qorvane.test"), QStringLiteral("demo-league")));
    return client;
  }
  void signInRider() {
    riderClient = signInRider(riderSecrets);
    hostile = signInRider(hostileSecrets);
  }
  // The rider's own call cards, as his app shows them.
  void openRiderCards() {
    riderApi = std::make_unique<SupabaseRaceCallApi>(riderClient.get());
    riderCalls = std::make_unique<RaceCallsController>(RaceDayKind::stage, kStage4, riderApi.get(),
                                                       std::make_unique<SupabaseRaceCallFeed>(riderClient.get()));
    run(riderCalls->load());
    ASSERT_TRUE(waitUntil([&] { return riderCalls->status() == RaceCallFeedStatus::live; }));
    riderCards = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(riderCards.get());
    column->addWidget(new CallFeedCard(riderCalls.get()));
    riderCards->resize(500, 1200);
    riderCards->show();
    QApplication::setActiveWindow(window.get());
    settle();
  }
  QWidget* riderShown(const QString& name) const { return findShown<QWidget>(riderCards.get(), name); }

  // A channel the rider opens by hand, as a hostile app would: with
  // acknowledgements, so the backend's verdict on each broadcast comes back.
  // A public join skips the backend's join rules, which its send rules must
  // not depend on.
  backend::RealtimeChannel* riderJoins(const QString& topic, bool isPrivate = true, bool ack = true) {
    backend::ChannelOptions options;
    options.isPrivate = isPrivate;
    options.broadcastAck = ack;
    options.presenceEnabled = false;
    backend::RealtimeChannel* channel = hostile->realtime().channel(topic, options);
    auto subscribed = std::make_shared<bool>(false);
    channel->subscribe([subscribed](backend::RealtimeStatus status, const QString&) {
      if (status == backend::RealtimeStatus::Subscribed) *subscribed = true;
    });
    EXPECT_TRUE(waitUntil([subscribed] { return *subscribed; })) << topic.toStdString();
    return channel;
  }
  backend::PushStatus riderSends(backend::RealtimeChannel* channel, const char* event, const QJsonObject& payload) {
    return run(channel->sendBroadcast(QString::fromLatin1(event), payload));
  }
  // Broadcasts of `event` that reached the manager's app on `topic`.
  int managerHears(const QString& topic, const QString& event) const { return int(managerHeard.count({topic, event})); }
  // The manager's app listening on `topic` as its screens do.
  void managerListens(const QString& topic) {
    backend::ChannelOptions options;
    options.isPrivate = true;
    options.presenceEnabled = false;
    backend::RealtimeChannel* channel = SupabaseService::client().realtime().channel(topic, options);
    for (const char* event : {"call", "ack", "frame", "speaking", "deck_talk", "presence", "status"})
      channel->onBroadcast(QString::fromLatin1(event), window.get(), [this, topic, event](const QJsonObject&) {
        managerHeard.append({topic, QString::fromLatin1(event)});
      });
    auto subscribed = std::make_shared<bool>(false);
    channel->subscribe([subscribed](backend::RealtimeStatus status, const QString&) {
      if (status == backend::RealtimeStatus::Subscribed) *subscribed = true;
    });
    ASSERT_TRUE(waitUntil([subscribed] { return *subscribed; })) << topic.toStdString();
  }
  // A message of the server's own on both topics after all the rider sent:
  // once it is in, whatever of his got through is in too (one socket keeps
  // its order).
  void markAndWait(int marks) {
    for (const QString& topic : {kCallTopic, kRadioTopic})
      backend.realtime().broadcast("realtime:" + topic, "status", {{"live", true}});
    ASSERT_TRUE(waitUntil(
        [&] { return managerHears(kCallTopic, "status") == marks && managerHears(kRadioTopic, "status") == marks; }));
  }
  bool sent(qsizetype calls) {
    return waitUntil(
        [&] { return screen->calls() && !screen->calls()->sending() && backend.table("race_calls").size() == calls; });
  }

  RaceDayScreen* screen = nullptr;
  MemorySecretStore riderSecrets, hostileSecrets;
  std::unique_ptr<backend::BackendClient> riderClient, hostile;
  std::unique_ptr<SupabaseRaceCallApi> riderApi;
  std::unique_ptr<RaceCallsController> riderCalls;
  std::unique_ptr<QWidget> riderCards;
  QList<std::pair<QString, QString>> managerHeard;  // (topic, event)
};

// Each topic's send rule, for a rider of the team who holds a socket of his
// own: a refused broadcast is answered with an error (its join asked for
// acknowledgements), logged with its topic and sender, and reaches nobody;
// an allowed one reaches the team.
TEST_F(TeamChannelSendersTest, TheBackendLetsEachMemberSendOnlyWhatTheChannelRulesAllow) {
  signInRider();
  managerListens(kCallTopic);
  managerListens(kRadioTopic);
  LogCapture logs;
  using backend::PushStatus;
  const QJsonObject forgedCall{{"id", "forged"},
                               {"seq", 900},
                               {"call", "crash"},
                               {"text", "ALL \u2014 CRASH"},
                               {"target", QJsonObject{{"kind", "all"}}},
                               {"by", QJsonObject{{"name", "Mara Lind"}, {"role", "manager"}}}};
  const struct {
    const char* what;
    QString topic;
    bool isPrivate;
    const char* event;
    QJsonObject payload;
    PushStatus status;
  } cases[] = {
      {"a call of his own making", kCallTopic, true, "call", forgedCall, PushStatus::Error},
      {"his own answer, past the answer function", kCallTopic, true, "ack",
       QJsonObject{{"id", "forged"}, {"rk", kTomas}, {"answer", "roger"}}, PushStatus::Error},
      {"a frame on the team's live topic, joined in public", kLiveTopic, false, "frame",
       QJsonObject{{"v", 1}, {"type", "frame"}, {"seq", 1}}, PushStatus::Error},
      {"a frame on his own live topic", kLiveTopic + ":" + kTomas, true, "frame",
       QJsonObject{{"v", 1}, {"type", "frame"}, {"seq", 1}}, PushStatus::Error},
      {"that he speaks", kRadioTopic, true, "speaking", QJsonObject{{"k", "k-tomas"}, {"on", true}}, PushStatus::Ok},
      {"that the manager speaks", kRadioTopic, true, "speaking", QJsonObject{{"k", "k-mara"}, {"on", true}},
       PushStatus::Error},
      {"that he talks through his deck", kRadioTopic, true, "deck_talk",
       QJsonObject{{"rk", kTomas}, {"name", "Tomas Reyes"}, {"on", true}}, PushStatus::Ok},
      {"that the manager talks through hers", kRadioTopic, true, "deck_talk",
       QJsonObject{{"rk", kMara}, {"name", "Mara Lind"}, {"on", true}}, PushStatus::Error},
      {"the bot's presence", kRadioTopic, true, "presence", QJsonObject{{"members", QJsonArray{}}}, PushStatus::Error},
      {"a selection on his own deck topic", "deck-me:" + kTomas, true, "select", QJsonObject{{"rk", kTomas}},
       PushStatus::Ok},
      {"a selection on the manager's deck topic, joined in public", "deck-me:" + kMara, false, "select",
       QJsonObject{{"rk", kTomas}}, PushStatus::Error},
      {"a self-test press of his own", "deck-me:" + kTomas, true, "selftest", QJsonObject{{"label", "A"}},
       PushStatus::Error},
  };
  QHash<QString, backend::RealtimeChannel*> channels;
  qsizetype refused = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString key = c.topic + (c.isPrivate ? "" : " (public)");
    if (!channels.contains(key)) channels.insert(key, riderJoins(c.topic, c.isPrivate));
    EXPECT_EQ(riderSends(channels.value(key), c.event, c.payload), c.status);
    if (c.status == PushStatus::Error) ++refused;
    EXPECT_EQ(backend.realtime().refusedBroadcasts().size(), refused);
  }
  markAndWait(1);
  EXPECT_TRUE(logs.contains(QString(QStringLiteral("[FakeRealtime] refused broadcast \"call\" on realtime:") +
                                    kCallTopic + " from " + kTomas)))
      << logs.lines().join('\n').toStdString();
  EXPECT_EQ(managerHears(kCallTopic, "call"), 0);
  EXPECT_EQ(managerHears(kCallTopic, "ack"), 0);
  EXPECT_EQ(managerHears(kRadioTopic, "speaking"), 1) << "only his own";
  EXPECT_EQ(managerHears(kRadioTopic, "deck_talk"), 1) << "only his own";
  EXPECT_EQ(managerHears(kRadioTopic, "presence"), 0);

  // Without acknowledgements a refused broadcast is only dropped.
  backend::RealtimeChannel* quiet = riderJoins(kCallTopic, true, false);
  EXPECT_EQ(riderSends(quiet, "call", forgedCall), PushStatus::Ok) << "written, and nothing comes back";
  EXPECT_TRUE(waitUntil([&] { return backend.realtime().refusedBroadcasts().size() == refused + 1; }));
  markAndWait(2);
  EXPECT_EQ(managerHears(kCallTopic, "call"), 0);
}

// The rider's app cannot put a call or an answer for another rider on the
// manager's race-day screen, however it dresses them; the manager's real
// call reaches the rider, and his real answer comes back.
TEST_F(TeamChannelSendersTest, TheRidersAppCannotPutACallOrAnotherRidersAnswerOnTheManagersRaceDay) {
  screen = place(new RaceDayScreen(RaceDayKind::stage, kStage4));
  ASSERT_TRUE(waitFor([&] { return shown("race-call-pad") && shown("race-call-feed-live"); }));
  signInRider();
  openRiderCards();

  click("race-call-all");
  settle();
  click("race-call-word-attack");
  ASSERT_TRUE(sent(1));
  ASSERT_TRUE(waitUntil([&] { return riderCalls->state().events().size() == 1; }));
  const RaceCallEvent attack = riderCalls->state().events().first();
  settle();
  EXPECT_TRUE(riderShown("race-call-for-you-" + QString::number(attack.seq))) << "the manager's call reaches him";

  // Another rider of the line-up whom the call to everybody reaches.
  QString other;
  for (const RaceCallRider& r : screen->calls()->context()->targets)
    if (r.rk != kTomas && r.rk != kMara) other = r.rk;
  ASSERT_FALSE(other.isEmpty());

  backend::RealtimeChannel* forged = riderJoins(kCallTopic);
  ASSERT_TRUE(waitUntil([&] { return screen->calls()->status() == RaceCallFeedStatus::live; }));
  const qint64 seq = attack.seq + 1;
  EXPECT_EQ(riderSends(forged, "call",
                       QJsonObject{{"id", "forged"},
                                   {"seq", seq},
                                   {"call", "crash"},
                                   {"text", "ALL \u2014 CRASH"},
                                   {"target", QJsonObject{{"kind", "all"}}},
                                   {"by", QJsonObject{{"name", "Mara Lind"}, {"role", "manager"}}},
                                   {"at", qor::clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs)}}),
            backend::PushStatus::Error);
  EXPECT_EQ(riderSends(forged, "ack",
                       QJsonObject{{"id", attack.id}, {"rk", other}, {"name", "Someone"}, {"answer", "negative"}}),
            backend::PushStatus::Error);
  // His real answer goes out after the forgeries: once it shows, they would have too.
  auto* roger = findShown<QAbstractButton>(riderCards.get(), "race-call-roger-" + QString::number(attack.seq));
  ASSERT_TRUE(roger);
  roger->click();
  // Real time only from here: a jump of the virtual clock could let the
  // manager's socket miss a heartbeat and drop what was on its way.
  ASSERT_TRUE(waitUntil([&] { return screen->calls()->state().myAnswer(attack.id, kTomas).has_value(); }));
  settle();
  EXPECT_FALSE(shown("race-call-row-" + QString::number(seq))) << "no forged call on the manager's feed";
  EXPECT_EQ(textOf("race-call-last"), attack.text);
  EXPECT_TRUE(textOf("race-call-last-answers").startsWith("ROGER Tomas Reyes"))
      << textOf("race-call-last-answers").toStdString();
  EXPECT_EQ(screen->calls()->state().events().size(), 1);
  EXPECT_EQ(screen->calls()->state().answersFor(attack.id).size(), 1) << "no answer in another rider's name";
  EXPECT_FALSE(textOf("race-call-last-answers").contains("NEGATIVE"));
}

// The rider's app cannot move the riders on the manager's live race: only
// the relay's frames reach her cockpit.
TEST_F(TeamChannelSendersTest, TheRidersAppCannotPutAFrameOnTheManagersLiveRace) {
  // The staff view runs the race on its own ticker, as the team car does.
  const LiveStaffViewFactory ticking = [](LiveRaceController& controller, std::function<void()>) -> QWidget* {
    return new LiveTicker(
        controller, [](LiveTick&) { return new QWidget; }, false);
  };
  auto* live = place(new DsLiveRaceScreen(RaceDayKind::stage, kStage4, false, ticking));
  ASSERT_TRUE(waitFor([live] { return live->controller() != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return backend.realtime().subscriberCount("realtime:" + kLiveTopic) > 0; }));
  LiveRaceController& race = *live->controller();
  signInRider();

  QJsonArray riders;
  for (const LiveRosterRider& r : race.roster().riders)
    riders.append(QJsonObject{{"rk", r.rk}, {"d", 25000}, {"lap", 1}, {"kph", 80}});
  const QJsonObject frame{{"v", 1},
                          {"type", "frame"},
                          {"seq", 5000},
                          {"ts", qor::clock().nowDateTime().toMSecsSinceEpoch()},
                          {"race", QJsonObject{{"kind", "stage"}, {"id", kStage4}}},
                          {"riders", riders},
                          {"field", QJsonObject{{"n", riders.size()}, {"d", QJsonArray{25000}}}}};
  backend::RealtimeChannel* forged = riderJoins(kLiveTopic, false);
  EXPECT_EQ(riderSends(forged, "frame", frame), backend::PushStatus::Error);
  // The relay's frame five minutes in, after the forged one: had that got
  // through, its higher sequence would hold every rider 25 km down the road.
  ASSERT_TRUE(sendFakeDsLiveFrame(backend, kStage4, 300) > 0);
  ASSERT_TRUE(waitUntil([&] { return !race.snapshot().isEmpty(); }));
  for (const LiveRiderState& r : race.snapshot().riders) {
    SCOPED_TRACE(r.rider.name.toStdString());
    ASSERT_TRUE(r.sample);
    EXPECT_LT(r.sample->d, 10000) << "where the relay puts him";
  }
}

// The user's deck channel takes a selection from his own devices and the
// deck service; one that names another sender is dropped.
TEST_F(TeamChannelSendersTest, TheDeckChannelDropsASelectionThatNamesAnotherSender) {
  signInRider();
  SupabaseDeckMeChannel channel(riderClient.get());
  QStringList selected;
  bool live = false;
  channel.join(
      [&](const QString& event, const QJsonObject& payload) {
        if (event == u"select") selected << payload.value("rk").toString();
      },
      [&](RaceCallFeedStatus status) { live = status == RaceCallFeedStatus::live; }, kTomas);
  ASSERT_TRUE(waitUntil([&] { return live; }));
  LogCapture logs;
  const QString topic = "realtime:deck-me:" + kTomas;
  backend.realtime().broadcastPrivate(topic, "select", {{"rk", "a"}});
  backend.realtime().broadcastPrivate(topic, "select", {{"rk", "b"}, {"by", kMara}});
  backend.realtime().broadcastPrivate(topic, "select", {{"rk", "c"}, {"from", QJsonObject{{"id", kTomas}}}});
  ASSERT_TRUE(waitUntil([&] { return selected.size() == 2; }));
  settle();
  EXPECT_EQ(selected, (QStringList{"a", "c"}));
  EXPECT_TRUE(logs.contains(QString(QStringLiteral("[DeckMe] dropped \"select\" from ") + kMara)))
      << logs.lines().join('\n').toStdString();
  run(channel.leave());
}

}  // namespace
}  // namespace qor::test
