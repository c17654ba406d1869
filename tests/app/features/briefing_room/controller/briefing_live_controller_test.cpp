// The live briefing controller of two or three demo accounts, each on a
// backend client of its own, over the real HTTP and realtime stack against
// the fake backend; the controller's timers run on virtual time.
#include "app/features/briefing_room/live/briefing_live_controller.h"

#include "app/features/lineup_board/lineup_board_api.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/secret_store.h"
#include "tests/app/features/briefing_room/controller/hooked_briefing_api.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_briefing_live.h"

#include <QJsonArray>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kAdmin = QStringLiteral("60000000-0000-4000-8000-000000000004");
const QString kBriefing = QStringLiteral("briefing");
const QString kTopic = "realtime:briefing:stage:" + kStage4 + ":" + kTeam + ":briefing";

InkStroke stroke(const QString& id, double x = 0.5) {
  return InkStroke{id, InkTool::pen, InkColor::red, {QPointF(x, 0.2), QPointF(x, 0.4)}, std::nullopt};
}

PenStroke segment(const QString& id, QPointF from, QPointF to) {
  PenStroke s;
  s.id = id;
  s.from = from;
  s.to = to;
  s.slide = QStringLiteral("race");
  return s;
}

LineupDraft lineupOf(std::initializer_list<const char*> starters) {
  LineupDraft draft;
  for (const char* name : starters) {
    LineupPick pick;
    pick.rider.riderId = QString::fromLatin1(name);
    pick.rider.name = QString::fromLatin1(name);
    draft.starters.append(pick);
  }
  return draft;
}

// One demo account: its own client, its backend access and its controller.
struct User {
  QString id;
  std::unique_ptr<MemorySecretStore> secrets = std::make_unique<MemorySecretStore>();
  std::unique_ptr<backend::BackendClient> client;
  std::unique_ptr<SupabaseBriefingLiveApi> api;
  std::unique_ptr<HookedBriefingApi> hooked;
  std::unique_ptr<BriefingLiveController> ctl;
  int contexts = 0;  // context reads answered
};

class BriefingLiveControllerTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
  }
  void TearDown() override {
    int opened = 0;
    for (User* u : {&manager, &rider, &admin}) {
      if (!u->ctl) continue;
      opened += u->ctl->context() ? 1 : 0;
      run(u->ctl->close());
    }
    // The leaves that close sent (not awaited) are answered before the clients go.
    waitUntil([&] { return backend.requestsTo("/rest/v1/rpc/fn_briefing_leave").size() >= opened; });
    settle();
    for (User* u : {&manager, &rider, &admin}) {
      u->ctl.reset();
      if (u->client) run(u->client->realtime().removeAllChannels());
    }
    settle();
    for (User* u : {&manager, &rider, &admin}) u->client.reset();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  void signIn(User& u, const char* email, const QString& id) {
    backend::BackendConfig config;
    config.projectUrl = backend.url();
    config.publishableKey = QStringLiteral("sb_publishable_test");
    config.http = &SupabaseService::http();
    u.id = id;
    u.client = std::make_unique<backend::BackendClient>(config, u.secrets.get());
    run(u.client->initialize());
    run(u.client->auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
    u.api = std::make_unique<SupabaseBriefingLiveApi>(u.client.get());
    u.hooked = std::make_unique<HookedBriefingApi>(*u.api);
    u.hooked->afterRead = [&u] { ++u.contexts; };
    u.ctl = std::make_unique<BriefingLiveController>(*u.hooked, RaceDayKind::stage, kBriefing,
                                                     [this] { return clock.nowDateTime(); }, kStage4, id);
  }
  // Opens the controller and waits for the read it makes once both channels listen.
  void open(User& u) {
    run(u.ctl->open());
    ASSERT_TRUE(u.ctl->isOpen());
    ASSERT_TRUE(waitUntil([&] { return u.contexts == 2; })) << u.id.toStdString();
    settle();
  }
  void makeAdminAnEditor() {
    QJsonArray boards = backend.table("lineup_boards");
    for (qsizetype i = 0; i < boards.size(); ++i) {
      QJsonObject board = boards[i].toObject();
      if (board.value("stage_id") != kStage4) continue;
      QJsonArray editors = board.value("editors").toArray();
      editors.append(kAdmin);
      board.insert("editors", editors);
      boards.replace(i, board);
    }
    backend.setTable("lineup_boards", boards);
  }
  QJsonObject session() const {
    for (const QJsonValue& v : backend.table("briefing_sessions"))
      if (v.toObject().value("race_id") == kStage4) return v.toObject();
    return {};
  }
  // The broadcasts of one event that the clients sent on the briefing channel.
  QList<QJsonObject> sent(const char* event) {
    QList<QJsonObject> out;
    for (const FakeRealtime::Frame& f : backend.realtime().frames(kTopic, "broadcast"))
      if (f.payload.value("event") == QLatin1String(event)) out.append(f.payload.value("payload").toObject());
    return out;
  }
  qsizetype calls(const char* function) {
    return backend.requestsTo(QStringLiteral("/rest/v1/rpc/") + QLatin1String(function)).size();
  }

  User manager, rider, admin;
};

// The manager presents to a rider: one state message for a burst of
// publishes, then ink, lights and the laser as small events, each shown in
// the rider's followed state.
TEST_F(BriefingLiveControllerTest, TheFollowerSeesWhatThePresenterPublishes) {
  signIn(manager, "manager@demo.qorvane.test", kMara);
  signIn(rider, "rider@demo.qorvane.test", kTomas);
  open(manager);
  open(rider);
  BriefingLiveController& presenter = *manager.ctl;
  BriefingLiveController& follower = *rider.ctl;
  EXPECT_TRUE(presenter.canEdit());
  EXPECT_FALSE(follower.canEdit());
  ASSERT_TRUE(waitUntil([&] { return presenter.present() == 2; }));

  // A rider cannot present: publishing before presenting sends nothing and numbers nothing.
  presenter.publish(SlideDeck::standard(), lineupOf({"Ada"}), std::nullopt, true, false);
  clock.advance(200ms);
  ASSERT_TRUE(run(presenter.start(false)));
  EXPECT_EQ(presenter.message(), "Presenting");
  EXPECT_TRUE(presenter.presentingMe());
  ASSERT_TRUE(waitUntil([&] { return follower.followingSomeone(); }));
  EXPECT_EQ(follower.live().presenterName(), "Mara Lind");
  EXPECT_EQ(follower.lights(), LightState::defaults()) << "the presenter has sent no lights yet";

  const SlideDeck roles = SlideDeck::standard().goTo("roles");
  presenter.publish(SlideDeck::standard(), lineupOf({"Ada"}), std::nullopt, true, true);
  clock.advance(100ms);
  presenter.publish(roles, lineupOf({"Ada", "Cleo"}), QString("Cleo"), false, true);
  clock.advance(149ms);
  settle();
  EXPECT_TRUE(sent("state").isEmpty()) << "the burst is still settling";
  clock.advance(1ms);
  ASSERT_TRUE(waitUntil([&] { return follower.live().seq() == 2; }));
  EXPECT_EQ(sent("state").size(), 1);
  EXPECT_EQ(follower.live().deck(), roles);
  EXPECT_EQ(follower.live().focusName(), "Cleo");
  EXPECT_FALSE(follower.live().lineupSaved());
  ASSERT_TRUE(follower.live().lineup());
  EXPECT_EQ(follower.live().lineup()->size(), 2);
  EXPECT_EQ(calls("fn_briefing_slide"), 2) << "each slide change is reported";

  presenter.addInk("roles", stroke("s1"));
  presenter.addInk("roles", stroke("s2", 0.7));
  presenter.undoInk("roles");
  presenter.setLights(LightState::defaults().withCinema(true));
  ASSERT_TRUE(waitUntil([&] { return follower.lights().cinema(); }));
  ASSERT_TRUE(waitUntil([&] { return follower.ink().of("roles").size() == 1; }));
  EXPECT_EQ(follower.ink().of("roles").first().id, "s1");
  follower.addInk("roles", stroke("x"));
  EXPECT_EQ(follower.ink().of("roles").size(), 1) << "a follower draws nothing";

  // The laser: every segment goes out as it comes, however close together.
  const qsizetype before = sent("laser").size();
  presenter.laser(segment("l1", {0.1, 0.1}, {0.2, 0.2}));
  clock.advance(20ms);
  presenter.laser(segment("l2", {0.2, 0.2}, {0.3, 0.3}));
  clock.advance(20ms);
  presenter.laser(segment("l3", {0.3, 0.3}, {0.4, 0.4}));
  EXPECT_EQ(presenter.live().strokes().size(), 3) << "the presenter sees every segment";
  ASSERT_TRUE(waitUntil([&] { return follower.live().strokes().size() == 3; }));
  const QList<QJsonObject> lasers = sent("laser").mid(before);
  ASSERT_EQ(lasers.size(), 3);
  const std::optional<PenStroke> last = PenStroke::fromJson(lasers[2].value("stroke"), Micros(0));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->id, "l3");
  EXPECT_EQ(last->from, QPointF(0.3, 0.3));
  EXPECT_EQ(last->to, QPointF(0.4, 0.4));

  run(presenter.stop());
  ASSERT_TRUE(waitUntil([&] { return !follower.live().presenting(); }));
  EXPECT_EQ(follower.live().deck(), roles) << "the last picture stays";
  EXPECT_EQ(follower.lights(), LightState::defaults()) << "each client returns to its own lights";
}

// A rider who comes late gets the state and the running poll when joining;
// the presenter's own "live" sends the state again for followers who got
// it before they knew a session runs.
TEST_F(BriefingLiveControllerTest, LateRidersAndFreshFollowersGetTheStateAgain) {
  signIn(manager, "manager@demo.qorvane.test", kMara);
  signIn(rider, "rider@demo.qorvane.test", kTomas);
  open(manager);
  BriefingLiveController& presenter = *manager.ctl;
  ASSERT_TRUE(run(presenter.start(false)));
  const SlideDeck race = SlideDeck::standard().goTo("race");
  presenter.publish(race, lineupOf({"Ada"}), std::nullopt, true, true);
  clock.advance(150ms);
  presenter.startPoll("  Pace on the climb?  ", {"Hard", " ", "Steady"});
  ASSERT_TRUE(presenter.poll());
  EXPECT_EQ(presenter.poll()->q, "Pace on the climb?");

  open(rider);
  BriefingLiveController& follower = *rider.ctl;
  ASSERT_TRUE(waitUntil([&] { return follower.live().deck() == race && follower.poll(); }));
  EXPECT_EQ(follower.poll()->o, QStringList({"Hard", "Steady"}));
  // The rider's join was heard (the state came from it): nobody else joins from here on.
  ASSERT_TRUE(waitUntil([&] { return presenter.present() == 2; }));

  // The presenter's feed announces the session (again): the rider starts
  // from a clean slate and gets the state once more.
  const qsizetype states = sent("state").size();
  pushFakeBriefingFeedEvent(backend, kStage4, kTeam, kBriefing, "live",
                            {{"presenter", "Mara Lind"}, {"label", "Manager"}, {"rk", kMara}});
  ASSERT_TRUE(waitUntil([&] { return sent("state").size() == states + 1; }));
  ASSERT_TRUE(waitUntil([&] { return follower.live().seq() == 1; }));
  EXPECT_EQ(follower.live().deck(), race);
  EXPECT_TRUE(presenter.presentingMe());

  follower.answerPoll(1);
  ASSERT_TRUE(waitUntil([&] { return presenter.pollTally() && presenter.pollTally()->counts == QList<int>({0, 1}); }));
  EXPECT_EQ(follower.myPollAnswer(), 1);
  presenter.closePoll();
  ASSERT_TRUE(waitUntil([&] { return !follower.poll(); }));
  EXPECT_EQ(follower.myPollAnswer(), std::nullopt);
}

// Staff who do not ride present under "me:" and their id: what they publish
// reaches the riders, and closing the room ends their session (saving the
// pending draft at once).
TEST_F(BriefingLiveControllerTest, StaffWithoutARiderKeyPresentAndCloseEndsTheirSession) {
  makeAdminAnEditor();
  signIn(admin, "admin@demo.qorvane.test", kAdmin);
  signIn(rider, "rider@demo.qorvane.test", kTomas);
  open(admin);
  open(rider);
  BriefingLiveController& presenter = *admin.ctl;
  ASSERT_EQ(presenter.context()->rk, std::nullopt);
  EXPECT_EQ(presenter.selfKey(), "me:" + kAdmin);

  ASSERT_TRUE(run(presenter.start(false)));
  EXPECT_TRUE(presenter.presentingMe());
  const SlideDeck board = SlideDeck::standard().goTo("board");
  presenter.publish(board, lineupOf({"Ada"}), std::nullopt, true, true);
  clock.advance(150ms);
  ASSERT_TRUE(waitUntil([&] { return rider.ctl->live().deck() == board; }));
  EXPECT_EQ(rider.ctl->live().presenterName(), "Staff");
  presenter.deckChanged(board);
  presenter.addInk("board", stroke("a1"));
  ASSERT_TRUE(waitUntil([&] { return rider.ctl->ink().of("board").contains(stroke("a1")); }));
  EXPECT_EQ(calls("fn_briefing_draft_save"), 0);

  run(presenter.close());
  ASSERT_TRUE(waitUntil([&] { return !rider.ctl->live().presenting(); }));
  EXPECT_FALSE(session().value("presenting").toBool());
  ASSERT_TRUE(waitUntil([&] { return calls("fn_briefing_draft_save") == 1; })) << "saved at once, not 3 s later";
  const std::optional<BriefingDraft> draft = run(admin.api->draft(RaceDayKind::stage, kStage4, kBriefing));
  ASSERT_TRUE(draft);
  EXPECT_TRUE(draft->ink.of("board").contains(stroke("a1")));
}

// The presenter leaves the room and comes back: the room she comes back to
// is built before the one she left has gone. The old room's close neither
// ends her session nor takes her seat in the bus; the rider goes on
// following, and the last of her rooms to close ends the session.
TEST_F(BriefingLiveControllerTest, APresenterWhoComesBackGoesOnPresenting) {
  signIn(manager, "manager@demo.qorvane.test", kMara);
  signIn(rider, "rider@demo.qorvane.test", kTomas);
  open(manager);
  open(rider);
  ASSERT_TRUE(run(manager.ctl->start(false)));
  ASSERT_TRUE(waitUntil([&] { return rider.ctl->followingSomeone(); }));

  User back;
  signIn(back, "manager@demo.qorvane.test", kMara);
  open(back);
  EXPECT_TRUE(back.ctl->presentingMe()) << "the room she came back to is hers to present from";
  EXPECT_EQ(BriefingLiveController::openRoomsForTesting(kMara, RaceDayKind::stage, kStage4, kBriefing), 2);
  const qsizetype leaves = backend.requestsTo("/rest/v1/rpc/fn_briefing_leave").size();

  run(manager.ctl->close());
  manager.ctl.reset();
  settle();
  clock.advance(std::chrono::seconds(5));
  settle();
  EXPECT_EQ(calls("fn_briefing_stop"), 0) << "leaving the old room ends nothing";
  EXPECT_EQ(backend.requestsTo("/rest/v1/rpc/fn_briefing_leave").size(), leaves) << "she still sits in the bus";
  EXPECT_TRUE(session().value("presenting").toBool());
  EXPECT_TRUE(back.ctl->presentingMe());
  EXPECT_TRUE(rider.ctl->followingSomeone());
  EXPECT_EQ(rider.ctl->live().presenterName(), "Mara Lind");

  // Her next slide still reaches the rider.
  const SlideDeck deck = SlideDeck::standard().goTo("board");
  back.ctl->publish(deck, lineupOf({"Ada"}), std::nullopt, true, true);
  clock.advance(150ms);
  ASSERT_TRUE(waitUntil([&] { return rider.ctl->live().deck() == deck; }));

  // Her last room closes: the session ends with it.
  run(back.ctl->close());
  ASSERT_TRUE(waitUntil([&] { return !rider.ctl->live().presenting(); }));
  EXPECT_FALSE(session().value("presenting").toBool());
  EXPECT_EQ(BriefingLiveController::openRoomsForTesting(kMara, RaceDayKind::stage, kStage4, kBriefing), 0);
  ASSERT_TRUE(waitUntil([&] { return backend.requestsTo("/rest/v1/rpc/fn_briefing_leave").size() > leaves; }));
  settle();
  back.ctl.reset();
  run(back.client->realtime().removeAllChannels());
  settle();
}

// A session that starts or ends between the first context read and the
// channels' joins is caught up by the read made once both listen.
TEST_F(BriefingLiveControllerTest, WhatHappensBeforeTheChannelsListenIsCaughtUp) {
  signIn(manager, "manager@demo.qorvane.test", kMara);
  signIn(rider, "rider@demo.qorvane.test", kTomas);
  struct Case {
    const char* what;
    bool presentingFirst;
    bool expected;
  };
  for (const Case c : {Case{"a start in between", false, true}, Case{"an end in between", true, false}}) {
    SCOPED_TRACE(c.what);
    if (c.presentingFirst) {
      ASSERT_TRUE(run(manager.api->start(RaceDayKind::stage, kStage4, kBriefing, false, {})).ok());
    }
    rider.ctl = std::make_unique<BriefingLiveController>(*rider.hooked, RaceDayKind::stage, kBriefing,
                                                         [this] { return clock.nowDateTime(); }, kStage4, kTomas);
    rider.contexts = 0;
    BriefingLiveApi* presenter = manager.api.get();
    const bool start = !c.presentingFirst;
    rider.hooked->afterContext = [presenter, start]() -> QCoro::Task<> {
      if (start) {
        co_await presenter->start(RaceDayKind::stage, kStage4, kBriefing, false, std::nullopt);
      } else {
        co_await presenter->stop(RaceDayKind::stage, kStage4, kBriefing);
      }
    };
    run(rider.ctl->open());
    EXPECT_EQ(rider.ctl->live().presenting(), !c.expected) << "the first read is already out of date";
    ASSERT_TRUE(waitUntil([&] { return rider.contexts == 2; }));
    settle();
    EXPECT_EQ(rider.ctl->live().presenting(), c.expected);
    EXPECT_EQ(rider.ctl->followingSomeone(), c.expected);
    if (c.expected) {
      EXPECT_EQ(rider.ctl->live().presenterName(), "Mara Lind");
    }
    run(rider.ctl->close());
    if (c.expected) {
      ASSERT_TRUE(run(manager.api->stop(RaceDayKind::stage, kStage4, kBriefing)).ok());
    }
  }
}

// A session that starts while the rider's connection is down is read when
// the channels join again.
TEST_F(BriefingLiveControllerTest, ARejoinReadsWhatTheDropMissed) {
  signIn(rider, "rider@demo.qorvane.test", kTomas);
  open(rider);
  EXPECT_FALSE(rider.ctl->live().presenting());
  backend.realtime().setRefuseConnections(true);
  backend.realtime().dropAll();
  ASSERT_TRUE(waitUntil([&] { return backend.realtime().openConnections() == 0; }));
  signIn(manager, "manager@demo.qorvane.test", kMara);
  ASSERT_TRUE(run(manager.api->start(RaceDayKind::stage, kStage4, kBriefing, false, std::nullopt)).ok());
  backend.realtime().setRefuseConnections(false);
  ASSERT_TRUE(waitFor([&] { return rider.ctl->live().presenting(); }));
  EXPECT_EQ(rider.ctl->live().presenterName(), "Mara Lind");
  EXPECT_TRUE(rider.ctl->followingSomeone());
  ASSERT_TRUE(run(manager.api->stop(RaceDayKind::stage, kStage4, kBriefing)).ok());
}

// The user starts presenting while the read after the joins is under way:
// the answer from before the start does not end the session the user runs.
TEST_F(BriefingLiveControllerTest, AReadOlderThanTheUsersOwnStartIsReadAgain) {
  signIn(manager, "manager@demo.qorvane.test", kMara);
  BriefingLiveController* ctl = manager.ctl.get();
  manager.hooked->hookRead = 2;
  manager.hooked->afterContext = [ctl]() -> QCoro::Task<> { co_await ctl->start(false); };
  run(ctl->open());
  ASSERT_TRUE(waitUntil([&] { return manager.contexts == 3; }));
  settle();
  EXPECT_TRUE(ctl->presentingMe());
  EXPECT_TRUE(ctl->live().presenting());
  EXPECT_TRUE(session().value("presenting").toBool());
}

// Draft saves run one at a time on the time stamps the last one brought
// back: ink drawn while a save runs stays to be saved, and the user's own
// strokes never come back as someone else's.
TEST_F(BriefingLiveControllerTest, DraftSavesRunOneAtATimeAndKeepWhatWasDrawnMeanwhile) {
  signIn(manager, "manager@demo.qorvane.test", kMara);
  open(manager);
  BriefingLiveController& ctl = *manager.ctl;
  ASSERT_TRUE(ctl.draftDeck());
  const SlideDeck deck = *ctl.draftDeck();
  const qsizetype demoStrokes = ctl.ink().of("board").size();
  EXPECT_FALSE(run(ctl.saveDraft())) << "no deck given and none changed yet";

  struct Case {
    const char* what;
    bool askAgain;  // the user saves while the timer's save runs
  };
  int saves = 0;
  int strokes = 0;
  for (const Case c : {Case{"a stroke while saving stays dirty", false}, Case{"a save asked meanwhile waits", true}}) {
    SCOPED_TRACE(c.what);
    ctl.setMessage(std::nullopt);
    ctl.deckChanged(deck);
    ctl.addInk("board", stroke(QString("own%1").arg(++strokes)));
    EXPECT_TRUE(ctl.draftDirty());
    clock.advance(2999ms);
    EXPECT_FALSE(ctl.savingDraft());
    clock.advance(1ms);
    ASSERT_TRUE(ctl.savingDraft());
    ++saves;
    ++strokes;
    ctl.addInk("board", stroke(QString("own%1").arg(strokes), 0.1 * strokes));
    if (c.askAgain) {
      const bool saved = run(ctl.saveDraft(std::nullopt, false));
      EXPECT_TRUE(saved);
      ++saves;
      EXPECT_EQ(ctl.message(), "Draft saved");
    } else {
      ASSERT_TRUE(waitUntil([&] { return !ctl.savingDraft(); }));
      EXPECT_EQ(ctl.dirtySlides(), QSet<QString>{"board"}) << "the second stroke was not in that save";
      EXPECT_TRUE(ctl.draftDirty());
      clock.advance(3000ms);
      ++saves;
      ASSERT_TRUE(waitUntil([&] { return !ctl.savingDraft(); }));
    }
    EXPECT_FALSE(ctl.draftDirty());
    EXPECT_EQ(calls("fn_briefing_draft_save"), saves);
    const QList<FakeRequest> requests = backend.requestsTo("/rest/v1/rpc/fn_briefing_draft_save");
    EXPECT_NE(requests[saves - 1].json().toObject().value("p_base").toObject().value("board"),
              requests[saves - 2].json().toObject().value("p_base").toObject().value("board"))
        << "the later save stands on the earlier one's time stamp";
    EXPECT_EQ(ctl.ink().of("board").size(), demoStrokes + strokes) << "no conflict replaced the own strokes";
  }
  const std::optional<BriefingDraft> stored = run(manager.api->draft(RaceDayKind::stage, kStage4, kBriefing));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->ink.of("board"), ctl.ink().of("board"));
}

// A hand or ready tap while its call runs does nothing: one call, one state.
TEST_F(BriefingLiveControllerTest, TogglesWaitForTheirCall) {
  signIn(rider, "rider@demo.qorvane.test", kTomas);
  open(rider);
  BriefingLiveController& ctl = *rider.ctl;
  struct Case {
    const char* function;
    std::function<QCoro::Task<>()> tap;
    std::function<bool()> state;
    std::function<bool()> busy;
  };
  const Case cases[] = {
      {"fn_briefing_hand", [&] { return ctl.toggleHand(); }, [&] { return ctl.handUp(); }, [&] { return ctl.handBusy(); }},
      {"fn_briefing_ready", [&] { return ctl.setReady(!ctl.ready(), BriefingChecklist{{"kit", true}}); },
       [&] { return ctl.ready(); }, [&] { return ctl.readyBusy(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    EXPECT_FALSE(c.state());
    QCoro::Task<> first = c.tap();
    EXPECT_TRUE(c.state()) << "shown at once";
    EXPECT_TRUE(c.busy());
    run(c.tap());
    run(c.tap());
    run(std::move(first));
    EXPECT_FALSE(c.busy());
    EXPECT_TRUE(c.state());
    EXPECT_EQ(calls(c.function), 1);
  }
  EXPECT_EQ(ctl.checklist(), (BriefingChecklist{{"kit", true}}));

  // Refused: the optimistic change is undone and the reason shown.
  backend.failWith("/rest/v1/rpc/fn_briefing_hand", 500, R"({"code":"XX000","message":"boom"})");
  run(ctl.toggleHand());
  EXPECT_TRUE(ctl.handUp());
  EXPECT_EQ(ctl.message(), "No connection \u2014 try again.");
}

// An open that reads no context, or whose controller closed while it read,
// joins nothing and tells nobody.
TEST_F(BriefingLiveControllerTest, AnOpenWithoutAContextJoinsNothing) {
  signIn(rider, "rider@demo.qorvane.test", kTomas);
  struct Case {
    const char* what;
    bool failRead;
  };
  for (const Case c : {Case{"the read fails", true}, Case{"closed while reading", false}}) {
    SCOPED_TRACE(c.what);
    rider.ctl = std::make_unique<BriefingLiveController>(*rider.hooked, RaceDayKind::stage, kBriefing,
                                                         [this] { return clock.nowDateTime(); }, kStage4, kTomas);
    BriefingLiveController* ctl = rider.ctl.get();
    int notified = 0;
    QObject::connect(ctl, &Notifier::changed, ctl, [&notified] { ++notified; });
    if (c.failRead) {
      backend.failWith("/rest/v1/rpc/fn_briefing_context", 503, {}, 1);
    } else {
      rider.hooked->afterContext = [ctl]() -> QCoro::Task<> { co_await ctl->close(); };
    }
    const qsizetype enters = calls("fn_briefing_enter");
    run(ctl->open());
    EXPECT_FALSE(ctl->isOpen());
    EXPECT_EQ(ctl->context(), std::nullopt);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(calls("fn_briefing_enter"), enters);
  }
  EXPECT_EQ(backend.realtime().subscriberCount(kTopic), 0);
}

// The presenter answers a raised hand: the word with a move to Radio 1:1
// tells when it is queued, and a lowered hand comes down on the rider's side.
TEST_F(BriefingLiveControllerTest, ThePresenterAnswersHands) {
  signIn(manager, "manager@demo.qorvane.test", kMara);
  signIn(rider, "rider@demo.qorvane.test", kTomas);
  open(manager);
  open(rider);
  BriefingLiveController& presenter = *manager.ctl;
  BriefingLiveController& follower = *rider.ctl;
  ASSERT_TRUE(run(presenter.start(false)));
  struct Case {
    const char* action;
    bool pull;
    std::optional<QString> message;
    bool handUpAfter;
  };
  const Case cases[] = {
      {"word", true, QString("Moving you both to Radio 1:1 — it takes up to a minute"), true},
      {"ack", false, std::nullopt, true},
      {"lower", false, std::nullopt, false},
  };
  run(follower.toggleHand());
  ASSERT_TRUE(waitUntil([&] { return presenter.live().board().hands.size() == 1; }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    presenter.setMessage(std::nullopt);
    run(presenter.answerHand(kTomas, c.action, c.pull));
    EXPECT_EQ(presenter.message(), c.message);
    ASSERT_TRUE(waitUntil([&] { return follower.handUp() == c.handUpAfter; }));
  }
  EXPECT_EQ(follower.live().word(), std::nullopt) << "the lowered hand lost the word";
}

// A start whose answer was lost may have started the session and told the
// team: the context is read again instead of offering to post once more.
TEST_F(BriefingLiveControllerTest, AStartWithoutAnAnswerReadsWhereThingsStand) {
  signIn(manager, "manager@demo.qorvane.test", kMara);
  open(manager);
  BriefingLiveController& ctl = *manager.ctl;
  backend.dropAfterHeaders("/rest/v1/rpc/fn_briefing_start", 1);
  ASSERT_TRUE(run(ctl.start(true)));
  EXPECT_TRUE(ctl.presentingMe());
  EXPECT_EQ(ctl.message(), "Presenting");
  EXPECT_EQ(calls("fn_briefing_start"), 1);
  EXPECT_TRUE(session().value("presenting").toBool());

  // A start already under way is not sent twice.
  run(ctl.stop());
  QCoro::Task<bool> first = ctl.start(true);
  EXPECT_FALSE(run(ctl.start(true)));
  EXPECT_TRUE(run(std::move(first)));
  EXPECT_EQ(calls("fn_briefing_start"), 2);
  EXPECT_EQ(ctl.message(), "Presenting \u2014 the team was told on Discord");
}

// A snapshot past the limit is refused before anything is sent.
TEST_F(BriefingLiveControllerTest, ASnapshotPastTheLimitIsNeverSent) {
  signIn(manager, "manager@demo.qorvane.test", kMara);
  open(manager);
  BriefingLiveController& ctl = *manager.ctl;
  LineupDraft lineup = lineupOf({"Ada"});
  struct Case {
    qsizetype note;
    bool ok;
    const char* message;
  };
  const Case cases[] = {
      {100, true, "Briefing saved \u2014 late riders can replay it"},
      {BriefingSnapshot::kMaxBytes, false, "The briefing is too big to save \u2014 shorten the notes."},
  };
  for (const Case& c : cases) {
    lineup.starters[0].instructions = QString(c.note, QLatin1Char('x'));
    const qsizetype before = calls("fn_briefing_save");
    EXPECT_EQ(run(ctl.save(SlideDeck::standard(), lineup, true)), c.ok);
    EXPECT_EQ(ctl.message(), QString::fromUtf8(c.message));
    EXPECT_EQ(calls("fn_briefing_save"), before + (c.ok ? 1 : 0));
  }
  EXPECT_TRUE(ctl.live().savedAt());
}

}  // namespace
}  // namespace qor::test
