#include "app/features/race_calls/controllers/race_calls_controller.h"
#include "app/features/race_calls/services/race_call_api.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/secret_store.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_race_calls.h"

#include <QJsonArray>

namespace qor::test {
namespace {

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kCleo = QStringLiteral("50000000-0000-4000-8000-000000000002");
const QString kElin = QStringLiteral("50000000-0000-4000-8000-000000000004");
const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");

// One demo account's side of race day: its own backend client (the
// manager's is the app's), its call controller over the real HTTP and
// realtime stack, and the alerts it raised.
struct Side {
  std::unique_ptr<MemorySecretStore> secrets = std::make_unique<MemorySecretStore>();
  std::unique_ptr<backend::BackendClient> client;  // none: the app's
  std::unique_ptr<SupabaseRaceCallApi> api;
  std::unique_ptr<RaceCallsController> controller;
  int buzzes = 0;

  RaceCallsController& c() { return *controller; }
};

// The race calls of the demo league's Stage 4, which starts 45 minutes after
// the backend starts, between the manager (Mara Lind, who rides it too) and
// the rider Tomas Reyes, each on a client of their own.
class RaceCallsFlowTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
  }
  void TearDown() override {
    for (Side* side : {&manager, &rider, &outsider}) {
      side->controller.reset();
      if (side->client) run(side->client->realtime().removeAllChannels());
    }
    settle();
    for (Side* side : {&manager, &rider, &outsider}) side->client.reset();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  void signInOwnClient(Side& side, const char* email) {
    backend::BackendConfig config;
    config.projectUrl = backend.url();
    config.publishableKey = QStringLiteral("sb_publishable_test");
    config.http = &SupabaseService::http();
    side.client = std::make_unique<backend::BackendClient>(config, side.secrets.get());
    run(side.client->initialize());
    run(side.client->auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }
  void open(Side& side) {
    side.api = std::make_unique<SupabaseRaceCallApi>(side.client.get());
    side.controller = std::make_unique<RaceCallsController>(RaceDayKind::stage, kStage4, side.api.get(),
                                                            std::make_unique<SupabaseRaceCallFeed>(side.client.get()),
                                                            [&side] { ++side.buzzes; });
    run(side.controller->load());
  }
  void openLive(Side& side) {
    open(side);
    ASSERT_TRUE(side.controller->context());
    ASSERT_TRUE(waitUntil([&] { return side.controller->status() == RaceCallFeedStatus::live; }));
  }
  std::optional<QString> send(Side& side, const char* call, QJsonObject target) {
    return run(side.controller->send(QString::fromLatin1(call), std::move(target)));
  }
  std::optional<QString> answer(Side& side, const QString& callId, RaceCallAnswer a) {
    return run(side.controller->answer(callId, a));
  }
  bool arrives(Side& side, qsizetype events) {
    return waitUntil([&] { return side.controller->state().events().size() == events; });
  }
  static QJsonObject toRider(const RaceCallsController& c, const QString& rk) {
    return RaceCallSelection{c.context()->riderByRk(rk), std::nullopt, RaceCallTargetKind::rider}.json().value_or(
        QJsonObject());
  }
  QStringList storedTargets() const {
    QStringList out;
    for (const QJsonValue& v : backend.table("race_calls")) {
      const QJsonObject target = v.toObject().value("payload").toObject().value("target").toObject();
      out.append(target.value("kind").toString() + ":" + target.value("rk").toString());
    }
    return out;
  }
  // The manager republishes Stage 4 with Tomas as road captain, in another order.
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

  Side manager, rider, outsider;
};

// The manager calls one rider, a role and everybody; the rider's app gets
// each call live, raises one alert a call, and answers; the answer reaches
// the manager's app, and the backend keeps one answer a rider and call.
TEST_F(RaceCallsFlowTest, TheManagersCallsReachTheRiderLiveAndHisAnswersComeBack) {
  signInOwnClient(rider, "rider@demo.qorvane.test");
  openLive(manager);
  openLive(rider);
  const RaceCallContext& mine = *manager.c().context();
  EXPECT_TRUE(mine.sender);
  EXPECT_TRUE(mine.open);
  EXPECT_TRUE(mine.meInLineup) << "the manager rides too";
  EXPECT_FALSE(rider.c().context()->sender);

  EXPECT_EQ(send(manager, "go", toRider(manager.c(), kTomas)), std::nullopt);
  EXPECT_EQ(send(manager, "pace", {{"role", "climber"}}), std::nullopt);
  EXPECT_EQ(send(manager, "attack", {{"all", true}}), std::nullopt);
  ASSERT_TRUE(arrives(rider, 3));
  EXPECT_EQ(rider.buzzes, 3);
  EXPECT_EQ(manager.buzzes, 0) << "the manager's own call to everybody does not alert her";
  EXPECT_EQ(manager.c().state().events().size(), 3);
  const RaceCallEvent go = rider.c().state().events().last();
  EXPECT_EQ(go.text, "TOMAS REYES \u2014 GO");
  EXPECT_EQ(rider.c().context()->holder->line(), "Mara Lind (manager) has the call");

  // Two quick taps: answers are not held back, so both go out; the backend
  // keeps the first and refuses the second.
  QCoro::Task<std::optional<QString>> roger = rider.c().answer(go.id, RaceCallAnswer::roger);
  EXPECT_EQ(answer(rider, go.id, RaceCallAnswer::negative), "You already answered this call.");
  EXPECT_EQ(run(std::move(roger)), std::nullopt);
  EXPECT_EQ(backend.table("race_call_answers").size(), 1);
  EXPECT_EQ(backend.table("race_call_answers").first().toObject().value("answer").toString(), "roger");
  ASSERT_TRUE(waitUntil([&] { return manager.c().state().myAnswer(go.id, kTomas).has_value(); }));
  EXPECT_EQ(
      raceCallAnswersLine(manager.c().state().events().last(), manager.c().state(), manager.c().context()->targets),
      "ROGER Tomas Reyes");

  EXPECT_EQ(answer(rider, go.id, RaceCallAnswer::negative), "You already answered this call.");
  EXPECT_EQ(answer(manager, go.id, RaceCallAnswer::roger), "This call is not for you.");
  EXPECT_EQ(storedTargets(), (QStringList{"rider:" + kTomas, "role:", "all:"}));
}

// Stage 4 is republished with Tomas as road captain after the manager's app
// loaded its line-up: her call still reaches Tomas, who now holds another
// slot. He takes the call, calls everybody, and hands it back.
TEST_F(RaceCallsFlowTest, TheRoadCaptainTakesTheCallCallsAndHandsItOver) {
  signInOwnClient(rider, "rider@demo.qorvane.test");
  openLive(manager);
  republishWithTomasAsRoadCaptain();
  EXPECT_EQ(send(manager, "bottle", toRider(manager.c(), kTomas)), std::nullopt);
  EXPECT_EQ(storedTargets(), (QStringList{"rider:" + kTomas})) << "a slot would have named Cleo now";

  openLive(rider);
  const RaceCallContext& captain = *rider.c().context();
  EXPECT_TRUE(captain.sender);
  EXPECT_EQ(captain.senderReason, "road_captain");
  EXPECT_TRUE(captain.roadCaptain && captain.roadCaptain->me);
  EXPECT_EQ(send(rider, "easy", {{"all", true}}),
            "Only the staff or the road captain holding the call can send calls.");

  EXPECT_EQ(send(rider, "handover", {}), std::nullopt);
  EXPECT_EQ(rider.c().context()->holder->line(), "You have the call");
  ASSERT_TRUE(arrives(manager, 2));
  EXPECT_EQ(manager.c().context()->holder->line(), "Tomas Reyes (road captain) has the call");

  EXPECT_EQ(send(rider, "easy", {{"all", true}}), std::nullopt);
  ASSERT_TRUE(arrives(manager, 3));
  EXPECT_EQ(manager.buzzes, 1) << "the manager rides: the road captain's call to everybody is for her";

  EXPECT_EQ(send(rider, "handover", toRider(rider.c(), kMara)), std::nullopt);
  ASSERT_TRUE(arrives(manager, 4));
  EXPECT_EQ(manager.c().context()->holder->line(), "You have the call");
  EXPECT_EQ(send(rider, "easy", {{"all", true}}),
            "Only the staff or the road captain holding the call can send calls.");

  EXPECT_EQ(send(manager, "handover", toRider(manager.c(), kTomas)), std::nullopt);
  ASSERT_TRUE(arrives(rider, 5));
  EXPECT_EQ(rider.c().context()->holder->line(), "You have the call");
}

// The rider opens race day after the first calls went out (his app joins
// from an hour before the start): they are replayed into his feed without
// an alert, and only a call that arrives live alerts him.
TEST_F(RaceCallsFlowTest, AJoinReplaysTheCallsSoFarWithoutAlerts) {
  signInOwnClient(rider, "rider@demo.qorvane.test");
  openLive(manager);
  EXPECT_EQ(send(manager, "go", toRider(manager.c(), kTomas)), std::nullopt);
  EXPECT_EQ(send(manager, "attack", {{"all", true}}), std::nullopt);
  clock.advance(std::chrono::minutes(2));

  openLive(rider);
  ASSERT_TRUE(arrives(rider, 2));
  settle();
  EXPECT_EQ(rider.buzzes, 0);

  EXPECT_EQ(send(manager, "move_up", toRider(manager.c(), kTomas)), std::nullopt);
  ASSERT_TRUE(arrives(rider, 3));
  EXPECT_EQ(rider.buzzes, 1);

  // A retry subscribes afresh in place of the old channel; its replay alerts nobody again.
  run(rider.c().retry());
  EXPECT_EQ(rider.client->realtime().channels().size(), 1);
  ASSERT_TRUE(waitUntil([&] { return rider.c().status() == RaceCallFeedStatus::live; }));
  settle();
  EXPECT_EQ(rider.c().state().events().size(), 3);
  EXPECT_EQ(rider.buzzes, 1);
}

// Someone outside the team has no call context, may not send, and is
// refused the team's private channel.
TEST_F(RaceCallsFlowTest, OutsidersAreKeptOutOfTheTeamsCalls) {
  openLive(manager);
  signInOwnClient(outsider, "newcomer@demo.qorvane.test");
  open(outsider);
  EXPECT_FALSE(outsider.c().context());
  EXPECT_EQ(outsider.c().status(), RaceCallFeedStatus::idle);
  SupabaseRaceCallApi api(outsider.client.get());
  EXPECT_EQ(run(api.send(RaceDayKind::stage, kStage4, "attack", {{"all", true}})).reason,
            "This race has no calls for you.");

  SupabaseRaceCallFeed feed(outsider.client.get());
  std::optional<RaceCallFeedStatus> status;
  int events = 0;
  feed.join([&](const QString&, const QJsonObject&, RaceCallDelivery) { ++events; },
            [&](RaceCallFeedStatus s) { status = s; }, manager.c().context()->startsAt->addSecs(-3600),
            manager.c().context()->topic);
  ASSERT_TRUE(waitUntil([&] { return status == RaceCallFeedStatus::unavailable; }));
  EXPECT_EQ(send(manager, "attack", {{"all", true}}), std::nullopt);
  settle();
  EXPECT_EQ(events, 0);
  run(feed.leave());
}

// What the backend refuses comes back as the result's reason; an error
// status never passes for a success, and a backend without the procedure
// has no calls rather than a failure.
TEST_F(RaceCallsFlowTest, RefusalsAreResultsAndAMissingProcedureIsARaceWithoutCalls) {
  SupabaseRaceCallApi api;
  const QString fallback = "The call did not go out. Check your connection and try again.";
  const struct {
    FakeReply reply;
    bool ok;
    QString reason;
  } cases[] = {
      {FakeReply::json(QJsonObject{{"ok", false}, {"code", "closed"}, {"reason", "Calls are shut."}}, 409), false,
       "Calls are shut."},
      {FakeReply::json(QJsonObject{{"ok", true}}, 500), false, fallback},
      {FakeReply::text("Bad gateway", 502), false, fallback},
      {FakeReply::json(QJsonObject{{"ok", true}, {"discord", "Relayed"}}), true, QString()},
  };
  for (const auto& c : cases) {
    backend.onFunction("race-call", [reply = c.reply](const FakeRequest&) { return reply; });
    const RaceCallResult r = run(api.send(RaceDayKind::stage, kStage4, "attack", {{"all", true}}));
    EXPECT_EQ(r.ok, c.ok) << c.reason.toStdString();
    EXPECT_EQ(r.reason.value_or(QString()), c.reason);
  }
  backend.rpc().remove("fn_race_call_context");
  EXPECT_FALSE(run(api.context(RaceDayKind::stage, kStage4)));
}

// The local server's demo acts only as accounts that no client is signed in
// as: whoever opens the race's calls meets the other demo account there while
// it is signed out, calling the rider or answering the manager live; once both
// are signed in, nothing is called or answered that neither sent.
TEST_F(RaceCallsFlowTest, TheDemoActsOnlyForAccountsNobodyIsSignedInAs) {
  scheduleFakeRaceCallDemo(backend, 20000);
  const auto answers = [&] { return backend.table("race_call_answers").size(); };

  // Both signed in: the rider's calls stay silent, the manager's call waits for him.
  signInOwnClient(rider, "rider@demo.qorvane.test");
  openLive(rider);
  openLive(manager);
  EXPECT_EQ(send(manager, "go", toRider(manager.c(), kTomas)), std::nullopt);
  const QString go = manager.c().state().events().first().id;
  ASSERT_TRUE(arrives(rider, 1));
  for (int turn = 0; turn < 3; ++turn) {
    clock.advance(std::chrono::seconds(20));
    settle();
  }
  EXPECT_EQ(rider.c().state().events().size(), 1) << "only the manager's own call";
  EXPECT_EQ(backend.table("race_calls").size(), 1);
  EXPECT_FALSE(manager.c().state().myAnswer(go, kTomas).has_value());
  EXPECT_FALSE(rider.c().state().myAnswer(go, kTomas).has_value());
  EXPECT_EQ(answers(), 0);

  // He answers himself and leaves the next call unanswered; then he signs
  // out and the demo answers for him what is called since, never the call
  // he left.
  EXPECT_EQ(answer(rider, go, RaceCallAnswer::roger), std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return manager.c().state().myAnswer(go, kTomas).has_value(); }));
  EXPECT_EQ(answers(), 1);
  EXPECT_EQ(send(manager, "easy", toRider(manager.c(), kTomas)), std::nullopt);
  const QString easy = manager.c().state().events().first().id;
  ASSERT_TRUE(arrives(rider, 2));
  clock.advance(std::chrono::seconds(20));
  settle();
  run(rider.client->realtime().removeAllChannels());
  run(rider.client->auth().signOut());
  clock.advance(std::chrono::seconds(1));
  EXPECT_EQ(send(manager, "attack", {{"all", true}}), std::nullopt);
  const QString attack = manager.c().state().events().first().id;
  clock.advance(std::chrono::seconds(20));
  ASSERT_TRUE(waitUntil([&] { return manager.c().state().myAnswer(attack, kTomas).has_value(); }));
  clock.advance(std::chrono::seconds(20));
  settle();
  EXPECT_FALSE(manager.c().state().myAnswer(easy, kTomas).has_value()) << "a call he left before he signed out";
}

TEST_F(RaceCallsFlowTest, TheSignedOutManagerIsTheDemosCallerForTheRider) {
  scheduleFakeRaceCallDemo(backend, 20000);
  run(SupabaseService::client().auth().signOut());
  signInOwnClient(rider, "rider@demo.qorvane.test");
  openLive(rider);
  clock.advance(std::chrono::seconds(20));
  ASSERT_TRUE(arrives(rider, 1));
  EXPECT_EQ(rider.c().state().events().first().text, "TOMAS REYES \u2014 MOVE UP");
  EXPECT_EQ(rider.buzzes, 1);
}

}  // namespace
}  // namespace qor::test
