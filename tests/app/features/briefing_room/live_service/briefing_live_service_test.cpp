/*
 * Runs the live briefing API against a fake backend, covering context reads, refusals, session
 * announcements, drafts, saved snapshots, failure answers and channel traffic. The fixture signs
 * the manager in on the app's own client, while further accounts get separate clients through
 * signInOwnClient. From there listen and join attach a feed or a channel to a Side and log what
 * arrives into its Heard records. Both need the Side's api to exist, because they read the context
 * first to learn the topic. Arrivals are asynchronous, so the tests wait with waitUntil before
 * they compare those records with the expected events.
 */
#include "app/features/briefing_room/live/briefing_live_service.h"

#include "app/core/utils/json_readers.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/log.h"
#include "lib/base/secret_store.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_briefing_live.h"

#include <QJsonArray>
#include <QTimeZone>

namespace qor::test {
namespace {

// The ids have to match the rows that loadDemoLeague puts into the backend, since the tests
// compare them with table contents, topics and event payloads.
const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kStage3 = QStringLiteral("40000000-0000-4000-8000-000000000003");
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kAdmin = QStringLiteral("60000000-0000-4000-8000-000000000004");
const QString kBriefing = QStringLiteral("briefing");
// Compared word for word with the reason of both a failed and a lost call, so a change of the
// app's wording has to be repeated here.
const QString kNoConnection = QStringLiteral("No connection \u2014 try again.");

// The events one feed or channel received, in order.
struct Heard {
  // Kept in arrival order and with repeats, because tests compare the whole list of names and pick
  // payloads by position.
  QList<std::pair<QString, QJsonObject>> events;
  int joins = 0;
  QStringList names() const {
    QStringList out;
    for (const auto& e : events) out.append(e.first);
    return out;
  }
};

// One demo account with a backend client of its own (the manager's is the app's).
struct Side {
  // Declared before the client that receives a raw pointer to it, so that it is destroyed after
  // the client.
  std::unique_ptr<MemorySecretStore> secrets = std::make_unique<MemorySecretStore>();
  // Stays null for the manager, which is why TearDown tests it before use.
  std::unique_ptr<backend::BackendClient> client;  // none: the app's
  std::unique_ptr<SupabaseBriefingLiveApi> api;
  std::unique_ptr<BriefingServerFeed> feed;
  std::unique_ptr<BriefingChannel> channel;
  // Filled by lambdas that hold a reference to the Side, so a Side must stay in place while its
  // feed or channel is alive. TearDown resets both before the fixture's members are destroyed.
  Heard heardOnFeed, heardOnChannel;
};

// The live briefing of the demo league's stage 4 between the manager Mara
// Lind (team staff, who rides too) and the rider Tomas Reyes, each on a
// client of their own, over the real HTTP and realtime stack.
class BriefingLiveServiceTest : public ViewWindowTest {
 protected:
  // The socket library is chosen before the base fixture starts, so that it is already set when
  // anything opens a realtime connection. The manager's api takes no client argument and so works
  // through the app's client that signInAs has just signed in.
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    manager.api = std::make_unique<SupabaseBriefingLiveApi>();
  }
  // Goes from the users of a client down to the client itself: close and drop channels and feeds,
  // remove what is left on the realtime connection, then destroy the clients. A feed or channel
  // that outlived its client could not be closed through it any more.
  void TearDown() override {
    for (Side* side : {&manager, &rider, &other}) {
      if (side->channel) run(side->channel->close());
      if (side->feed) run(side->feed->close());
      side->channel.reset();
      side->feed.reset();
      if (side->client) run(side->client->realtime().removeAllChannels());
    }
    // The loop above skips the manager's missing client, so the channels on the app's client are
    // removed here.
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    // The clients go in a loop of their own after settle(), so that work still pending from the
    // closing finds its client alive.
    for (Side* side : {&manager, &rider, &other}) side->client.reset();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // Gives a Side a separate secret store, session and realtime connection, so that two accounts
  // can be signed in at once. Call it before context, listen or join on that Side, since it
  // creates the api they use. The new client is initialized before the sign-in.
  void signInOwnClient(Side& side, const char* email) {
    backend::BackendConfig config;
    config.projectUrl = backend.url();
    config.publishableKey = QStringLiteral("sb_publishable_test");
    // The HTTP object is borrowed from the app by pointer, so the app's service has to outlive
    // this client.
    config.http = &SupabaseService::http();
    side.client = std::make_unique<backend::BackendClient>(config, side.secrets.get());
    run(side.client->initialize());
    run(side.client->auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
    side.api = std::make_unique<SupabaseBriefingLiveApi>(side.client.get());
  }
  // Asks the backend anew on each call, so a test that wants to see the effect of a change has to
  // call it again. A refusal or a failed request comes back as an empty optional.
  std::optional<BriefingContext> context(Side& side, const QString& stage = kStage4) {
    return run(side.api->context(RaceDayKind::stage, stage, kBriefing));
  }
  // Subscribes a Side to the server feed. Call it before the action whose event is expected. A
  // failed ASSERT_TRUE in here returns from the helper and not from the test that called it.
  void listen(Side& side) {
    const std::optional<BriefingContext> c = context(side);
    ASSERT_TRUE(c && c->serverTopic);
    side.feed = side.api->serverFeed(*c->serverTopic);
    // The feed is both sender and receiver context, so the connection ends when the feed is
    // destroyed.
    QObject::connect(side.feed.get(), &BriefingServerFeed::received, side.feed.get(),
                     [&side](const QString& name, const QJsonObject& payload) {
                       side.heardOnFeed.events.append({name, payload});
                     });
    // An event broadcast before the subscription is in place would be missed, so the helper
    // returns once the backend counts a subscriber. The count is per topic and not per Side, which
    // is enough while one Side listens in a test.
    ASSERT_TRUE(waitUntil([&] { return backend.realtime().subscriberCount("realtime:" + *c->serverTopic) > 0; }));
  }
  // Opens the briefing channel under the given presence key. Unlike listen it does not wait, so
  // callers have to wait for the presence count before they send.
  void join(Side& side, const QString& key) {
    const std::optional<BriefingContext> c = context(side);
    ASSERT_TRUE(c);
    side.channel = side.api->channel(c->topic, key);
    QObject::connect(side.channel.get(), &BriefingChannel::received, side.channel.get(),
                     [&side](const QString& name, const QJsonObject& payload) {
                       side.heardOnChannel.events.append({name, payload});
                     });
    QObject::connect(side.channel.get(), &BriefingChannel::joined, side.channel.get(),
                     [&side] { ++side.heardOnChannel.joins; });
  }
  // Reads the stored session straight from the backend's table to check what a call left behind.
  // With no row for stage 4 it returns an empty object, so a lookup on it fails the comparison
  // instead of crashing.
  QJsonObject session() const {
    for (const QJsonValue& v : backend.table("briefing_sessions"))
      if (v.toObject().value("race_id") == kStage4) return v.toObject();
    return {};
  }

  Side manager, rider, other;
};

// What the staff, a rider and someone outside the team read of the
// briefing, and who may present it.
TEST_F(BriefingLiveServiceTest, TheStaffMayPresentTheRidersFollowAndOutsidersReadNothing) {
  signInOwnClient(rider, "rider@demo.qorvane.test");
  signInOwnClient(other, "newcomer@demo.qorvane.test");

  const std::optional<BriefingContext> staff = context(manager);
  ASSERT_TRUE(staff);
  EXPECT_EQ(staff->topic, "briefing:stage:" + kStage4 + ":" + kTeam + ":briefing");
  // Both topics share the tail of kind, race, team and briefing name, and differ in the prefix.
  // That keeps the server's announcements apart from what the clients send each other.
  EXPECT_EQ(staff->serverTopic, "briefing-feed:stage:" + kStage4 + ":" + kTeam + ":briefing");
  EXPECT_TRUE(staff->presenter);
  EXPECT_EQ(staff->presenterLabel, "Manager");
  EXPECT_EQ(staff->rk, kMara) << "the manager rides too";
  EXPECT_FALSE(staff->presenting);
  EXPECT_TRUE(staff->discord);
  EXPECT_TRUE(staff->radio);
  EXPECT_EQ(staff->board.of, 5) << "stage 4's line-up";
  EXPECT_EQ(staff->people.size(), 7);

  const std::optional<BriefingContext> follower = context(rider);
  ASSERT_TRUE(follower);
  EXPECT_FALSE(follower->presenter);
  EXPECT_EQ(follower->name, "Tomas Reyes");
  EXPECT_EQ(follower->topic, staff->topic);

  EXPECT_FALSE(context(other)) << "a refusal reads as no context";
  // The race kind is part of the lookup: the id of a stage asked for as another kind finds no
  // context, even for staff.
  EXPECT_FALSE(run(manager.api->context(RaceDayKind::zrl, kStage4, kBriefing)));

  // The changing procedures refuse with a reason, as the backend words them.
  const struct {
    const char* who;
    // Held as a function so that a request goes out when the loop reaches its row, not while the
    // table is being built.
    std::function<QCoro::Task<LiveResult>()> call;
    const char* reason;
  } refusals[] = {
      {"a rider starts", [&] { return rider.api->start(RaceDayKind::stage, kStage4, kBriefing, false, std::nullopt); },
       "Only the team's staff present the briefing."},
      {"an outsider enters", [&] { return other.api->enter(RaceDayKind::stage, kStage4, kBriefing); },
       "This race has no briefing for you."},
      {"nobody presents a slide",
       [&] { return manager.api->slide(RaceDayKind::stage, kStage4, kBriefing, briefingSlideReport("race", "Race", 2, 9)); },
       "You are not presenting."},
      {"a rider saves the briefing",
       [&] { return rider.api->save(RaceDayKind::stage, kStage4, kBriefing, BriefingSnapshot()); },
       "Only the team's staff save the briefing."},
      {"a rider saves a draft",
       [&] {
         return rider.api->saveDraft(RaceDayKind::stage, kStage4, kBriefing, SlideDeck::standard(),
                                     LightState::defaults(), DeckInk(), {});
       },
       "Only the team's staff prepare the briefing."},
      {"a rider answers a hand",
       [&] { return rider.api->handAck(RaceDayKind::stage, kStage4, kBriefing, kTomas, "word", false); },
       "Only the presenter answers hands."},
  };
  // The slide call is refused although the manager is staff, because no session has been started
  // in this test. The other rows are refused for who is asking.
  for (const auto& r : refusals) {
    const LiveResult result = run(r.call());
    EXPECT_FALSE(result.ok()) << r.who;
    EXPECT_EQ(result.reason(), QString::fromUtf8(r.reason)) << r.who;
    // The backend did answer, so it is certain that nothing is left open, in contrast to a lost
    // answer.
    EXPECT_FALSE(result.outcomeUnknown()) << r.who;
  }
}

// The manager presents: the riders' feed hears it start, the rider's hand go
// up and get the word with a move to Radio 1:1, his ready mark, and the end.
TEST_F(BriefingLiveServiceTest, ASessionIsAnnouncedOnTheServerFeed) {
  signInOwnClient(rider, "rider@demo.qorvane.test");
  // The feed has to be listening before the start, or its first event would be missed.
  listen(rider);

  const LiveResult started =
      run(manager.api->start(RaceDayKind::stage, kStage4, kBriefing, true,
                             QDateTime(QDate(2026, 12, 30), QTime(19, 0), QTimeZone("Europe/Copenhagen"))));
  EXPECT_TRUE(started.ok());
  EXPECT_EQ(started.answer().value("posted"), QJsonValue(true)) << "the team has a Discord link";
  // Copenhagen is one hour ahead of UTC in December, so 19:00 local time must go out as 18:00Z.
  // This reads the last request and therefore has to come before any other call to the backend.
  EXPECT_EQ(backend.lastRequest().json().toObject().value("p_remind_at").toString(), "2026-12-30T18:00:00.000Z");
  EXPECT_EQ(session().value("remind_at").toString(), "2026-12-30T18:00:00.000Z");
  ASSERT_TRUE(waitUntil([&] { return rider.heardOnFeed.names() == QStringList{"live"}; }));
  EXPECT_EQ(rider.heardOnFeed.events[0].second,
            (QJsonObject{{"presenter", "Mara Lind"}, {"label", "Manager"}, {"rk", kMara}}));
  const std::optional<BriefingContext> following = context(rider);
  ASSERT_TRUE(following);
  EXPECT_TRUE(following->presenting);
  EXPECT_FALSE(following->presentingMe);
  EXPECT_EQ(following->presenterName, "Mara Lind");
  EXPECT_TRUE(context(manager)->presentingMe);

  // The slide is stored in the session without an event on the server feed, as the full list of
  // names further down shows.
  EXPECT_TRUE(
      run(manager.api->slide(RaceDayKind::stage, kStage4, kBriefing, briefingSlideReport("race", "Race", 2, 9))).ok());
  EXPECT_EQ(session().value("slide").toObject().value("title"), "Race");

  const LiveResult up = run(rider.api->hand(RaceDayKind::stage, kStage4, kBriefing, true));
  ASSERT_TRUE(up.ok());
  const std::optional<LiveBoard> board = LiveBoard::fromJson(up.answer().value("board"));
  ASSERT_TRUE(board && board->hands.size() == 1);
  EXPECT_EQ(board->hands[0].rk, kTomas);
  EXPECT_TRUE(board->hands[0].at.has_value());

  const LiveResult word = run(manager.api->handAck(RaceDayKind::stage, kStage4, kBriefing, kTomas, "word", true));
  EXPECT_TRUE(word.ok());
  EXPECT_EQ(word.answer().value("pull"), "queued") << "the team radio is linked";
  // Getting the word keeps the entry on the board and sets its flag. The rider's own context below
  // still reports his hand as up.
  EXPECT_TRUE(LiveBoard::fromJson(word.answer().value("board"))->hands[0].word);

  const LiveResult marked = run(rider.api->ready(RaceDayKind::stage, kStage4, kBriefing, true,
                                                 BriefingChecklist{{"bottles", true}, {"kit", false}}));
  EXPECT_TRUE(marked.ok());
  EXPECT_EQ(LiveBoard::fromJson(marked.answer().value("board"))->ready,
            (QList<ReadyEntry>{{kTomas, "Tomas Reyes", {{"bottles", true}, {"kit", false}}}}));
  // Read between the two ready calls, while the mark and its checklist are still set.
  const std::optional<BriefingContext> mine = context(rider);
  EXPECT_TRUE(mine->ready);
  EXPECT_TRUE(mine->hand);
  EXPECT_EQ(mine->checklist, (BriefingChecklist{{"bottles", true}, {"kit", false}}));
  EXPECT_TRUE(run(rider.api->ready(RaceDayKind::stage, kStage4, kBriefing, false, std::nullopt)).ok());
  // A missing checklist is sent as an explicit null. A key left out would read as undefined, which
  // is not equal to null, so this check tells the two apart.
  EXPECT_EQ(backend.lastRequest().json().toObject().value("p_checklist"), QJsonValue(QJsonValue::Null));

  EXPECT_TRUE(run(rider.api->radioBack(RaceDayKind::stage, kStage4)).ok());
  // Here the optional argument is left out of the request altogether, unlike the null checklist
  // above.
  EXPECT_FALSE(backend.lastRequest().json().toObject().contains("p_mode"));

  EXPECT_TRUE(run(manager.api->stop(RaceDayKind::stage, kStage4, kBriefing)).ok());
  ASSERT_TRUE(waitUntil([&] { return rider.heardOnFeed.names().endsWith("end"); }));
  // The trace is: start gives "live", the raised hand gives "hand", handAck gives "word" and then
  // a second "hand", the two ready calls give "ready" twice, and stop gives "end". The slide and
  // radioBack calls add nothing.
  EXPECT_EQ(rider.heardOnFeed.names(), (QStringList{"live", "hand", "word", "hand", "ready", "ready", "end"}));
  const QJsonObject lowered = rider.heardOnFeed.events[3].second;
  EXPECT_EQ(lowered.value("action"), "word");
  EXPECT_EQ(rider.heardOnFeed.events[2].second, (QJsonObject{{"rk", kTomas}, {"name", "Tomas Reyes"}, {"pull", true}}));
  EXPECT_FALSE(context(rider)->presenting);
}

// Staff who do not ride present under their own key, so the followers can
// tell them apart (the demo's admin is made an editor of stage 4's board).
TEST_F(BriefingLiveServiceTest, StaffWithoutARiderKeyPresentUnderTheirOwnKey) {
  // Qt's JSON types are values, so this is a copy. The changed editors go back into the board, the
  // board into the array, and the array into the backend, or the change would be lost.
  QJsonArray boards = backend.table("lineup_boards");
  for (qsizetype i = 0; i < boards.size(); ++i) {
    QJsonObject board = boards[i].toObject();
    if (board.value("stage_id") != kStage4) continue;
    QJsonArray editors = board.value("editors").toArray();
    editors.append(kAdmin);
    board.insert("editors", editors);
    boards.replace(i, board);
  }
  // Has to be stored before the admin's context is read, because that read decides whether he may
  // present.
  backend.setTable("lineup_boards", boards);
  signInOwnClient(other, "admin@demo.qorvane.test");
  signInOwnClient(rider, "rider@demo.qorvane.test");
  listen(rider);

  const std::optional<BriefingContext> admin = context(other);
  ASSERT_TRUE(admin);
  EXPECT_TRUE(admin->presenter);
  EXPECT_EQ(admin->rk, std::nullopt);
  EXPECT_EQ(admin->presenterLabel, "Staff");
  ASSERT_TRUE(run(other.api->start(RaceDayKind::stage, kStage4, kBriefing, false, std::nullopt)).ok());
  ASSERT_TRUE(waitUntil([&] { return !rider.heardOnFeed.events.isEmpty(); }));
  EXPECT_EQ(rider.heardOnFeed.events[0].second.value("rk"), admin->selfKey(kAdmin));
  // With no rk in the context, selfKey falls back to "me:" followed by the user id, and the "live"
  // event carries the same key.
  EXPECT_EQ(admin->selfKey(kAdmin), "me:" + kAdmin);
  // A repeated start by the same presenter succeeds, whereas a start by someone else during the
  // session is refused with the presenter's label.
  EXPECT_EQ(run(other.api->start(RaceDayKind::stage, kStage4, kBriefing, false, std::nullopt)).ok(), true)
      << "starting again is the same session";
  EXPECT_EQ(run(manager.api->start(RaceDayKind::stage, kStage4, kBriefing, false, std::nullopt)).reason(),
            "Staff is presenting already.");
}

// The manager's draft of stage 4 is saved slide by slide on the server's
// time stamps: a save from a stale base keeps the other save's drawing.
TEST_F(BriefingLiveServiceTest, TheDraftIsSavedOnTheServersTimeStamps) {
  signInOwnClient(rider, "rider@demo.qorvane.test");
  EXPECT_FALSE(run(rider.api->draft(RaceDayKind::stage, kStage4, kBriefing))) << "only staff read the draft";

  const std::optional<BriefingDraft> draft = run(manager.api->draft(RaceDayKind::stage, kStage4, kBriefing));
  ASSERT_TRUE(draft && draft->deck);
  EXPECT_EQ(draft->deck->slides().last().label(), "Team time trial");
  EXPECT_EQ(draft->lights.led(), LedColour::secondary);
  EXPECT_EQ(draft->ink.of("board").size(), 2);
  EXPECT_EQ(draft->savedBy, "Mara Lind");
  // The stamp the server gave the board slide when the draft was read. It is the base that the
  // next save of that slide is checked against, and the test compares it for equality alone.
  const QString boardBase = draft->ink.times().value("board");
  EXPECT_FALSE(boardBase.isEmpty());

  const InkStroke circle{"m1", InkTool::circle, InkColor::team, {QPointF(0.5, 0.5), QPointF(0.6, 0.5)}, std::nullopt};
  // Both calls return a new DeckInk and leave the draft's own ink as it was read, which the stale
  // save below depends on.
  const DeckInk mine = draft->ink.add("board", circle).clear("note-1");
  // The last argument names the slides whose ink this save changes. The answer then carries new
  // stamps for exactly those two.
  const LiveResult saved = run(manager.api->saveDraft(RaceDayKind::stage, kStage4, kBriefing, *draft->deck,
                                                      draft->lights.withHouse(0.4), mine, {"board", "note-1"}));
  ASSERT_TRUE(saved.ok());
  const BriefingDraftSaved first = BriefingDraftSaved::fromAnswer(saved.answer());
  EXPECT_TRUE(first.conflicts.isEmpty());
  EXPECT_EQ(QSet<QString>(first.at.keyBegin(), first.at.keyEnd()), (QSet<QString>{"board", "note-1"}));
  EXPECT_NE(first.at.value("board"), boardBase);
  // The two strokes read with the draft plus the new circle make three.
  EXPECT_EQ(first.ink.of("board").size(), 3);
  EXPECT_TRUE(first.ink.of("note-1").isEmpty()) << "the wiped slide is wiped on the server too";

  // A second editor still holds the old base of the board.
  const DeckInk stale = draft->ink.add("board", InkStroke{"x1", InkTool::pen, InkColor::blue,
                                                          {QPointF(0.1, 0.1)}, std::nullopt});
  const LiveResult late = run(manager.api->saveDraft(RaceDayKind::stage, kStage4, kBriefing, *draft->deck,
                                                     draft->lights, stale, {"board"}));
  ASSERT_TRUE(late.ok());
  const BriefingDraftSaved second = BriefingDraftSaved::fromAnswer(late.answer());
  // A conflict is reported inside a successful answer and not as a refusal, so a caller has to
  // look at the list even when ok() holds.
  EXPECT_EQ(second.conflicts, QStringList{"board"});
  EXPECT_EQ(second.ink.of("board"), mine.of("board")) << "the first save's drawing is what the server keeps";

  const std::optional<BriefingDraft> again = run(manager.api->draft(RaceDayKind::stage, kStage4, kBriefing));
  ASSERT_TRUE(again);
  // Deck and lights follow the last save, while ink is guarded slide by slide. The first save set
  // the house light to 0.4 and the late one sent back the original 0.6, so 0.6 is what remains.
  EXPECT_EQ(again->lights.house(), 0.6) << "the late save stored its own deck and lights";
  EXPECT_EQ(again->ink.of("board"), mine.of("board"));
  // The rejected ink did not move the stamp either, so it is still the one from the first save.
  EXPECT_EQ(again->ink.times().value("board"), first.at.value("board"));
}

// The saved briefing is replayed by a rider; a snapshot past the limit is refused.
TEST_F(BriefingLiveServiceTest, ASavedBriefingIsReplayedByTheRiders) {
  signInOwnClient(rider, "rider@demo.qorvane.test");
  listen(rider);
  const std::optional<BriefingSnapshot> demo = run(rider.api->replay(RaceDayKind::stage, kStage4, kBriefing));
  ASSERT_TRUE(demo);
  EXPECT_EQ(demo->lineup.size(), 5);
  EXPECT_TRUE(demo->lights.cinema());
  EXPECT_EQ(demo->ink.of("key_points").size(), 1);
  EXPECT_TRUE(context(rider)->savedAt) << "the context tells when it was saved";
  EXPECT_FALSE(run(rider.api->replay(RaceDayKind::stage, kStage4, "debrief"))) << "nothing saved for the debrief";

  // Sets a value away from the start in each part, and leaves one line-up note empty, so that a
  // part lost on the way to the server and back shows up in the comparisons.
  BriefingSnapshot snapshot;
  snapshot.deck = SlideDeck::standard().goTo("roles");
  snapshot.lineup = {{"Mara Lind", 1, std::nullopt, RaceRole::roadCaptain, "Call the rotation"},
                     {"Tomas Reyes", 2, std::nullopt, RaceRole::sprinter, std::nullopt}};
  snapshot.ink = DeckInk().add("roles", InkStroke{"r1", InkTool::text, InkColor::green, {QPointF(0.2, 0.3)}, "Here"});
  snapshot.lights = LightState::defaults().withSpot(true);
  ASSERT_TRUE(run(manager.api->save(RaceDayKind::stage, kStage4, kBriefing, snapshot)).ok());
  ASSERT_TRUE(waitUntil([&] { return rider.heardOnFeed.names().contains("saved"); }));
  // The time in the event has to parse as a date, not merely be present.
  EXPECT_TRUE(readDateTime(rider.heardOnFeed.events.last().second.value("saved_at")));

  const std::optional<BriefingSnapshot> replayed = run(rider.api->replay(RaceDayKind::stage, kStage4, kBriefing));
  ASSERT_TRUE(replayed);
  // The parts are compared one by one because the replayed snapshot also carries the saved mark,
  // which the test did not set on its own copy.
  EXPECT_EQ(replayed->deck, snapshot.deck);
  EXPECT_EQ(replayed->lineup, snapshot.lineup);
  EXPECT_EQ(replayed->ink, snapshot.ink);
  EXPECT_EQ(replayed->lights, snapshot.lights);
  EXPECT_TRUE(replayed->saved);

  BriefingSnapshot big = snapshot;
  // The note alone is as long as the limit, so the names and the rest of the JSON around it push
  // the whole snapshot over.
  big.lineup[1].note = QString(BriefingSnapshot::kMaxBytes, QLatin1Char('x'));
  const LiveResult refused = run(manager.api->save(RaceDayKind::stage, kStage4, kBriefing, big));
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.reason(), "The briefing is too big to save \u2014 shorten the notes.");
  // A refused save leaves the earlier briefing in place.
  EXPECT_EQ(run(rider.api->replay(RaceDayKind::stage, kStage4, kBriefing))->lineup, snapshot.lineup);
}

// Failures never throw: a changing call answers the network refusal (and
// says when it may still have landed), a read answers none.
TEST_F(BriefingLiveServiceTest, FailuresBecomeTheNetworkRefusal) {
  backend.failWith("/rest/v1/rpc/fn_briefing_hand",
                   500, R"({"code":"XX000","message":"boom","details":null,"hint":null})");
  const LiveResult failed = run(manager.api->hand(RaceDayKind::stage, kStage4, kBriefing, true));
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.reason(), kNoConnection);
  EXPECT_EQ(failed.answer().value("code"), "network");
  // An error status is still an answer, so the outcome counts as known, although the reason shown
  // to the user is the same as for a lost answer.
  EXPECT_FALSE(failed.outcomeUnknown());

  // The start went out and its answer was lost: the outcome is unknown, the
  // caller reads the context again before offering to present once more.
  backend.dropAfterHeaders("/rest/v1/rpc/fn_briefing_start", 1);
  const LiveResult lost = run(manager.api->start(RaceDayKind::stage, kStage4, kBriefing, true, std::nullopt));
  EXPECT_FALSE(lost.ok());
  EXPECT_EQ(lost.reason(), kNoConnection);
  EXPECT_TRUE(lost.outcomeUnknown());

  // A read has no refusal to hand back, so the server error shows as an empty context.
  backend.failWith("/rest/v1/rpc/fn_briefing_context", 503);
  EXPECT_FALSE(context(manager));
  backend.clearFaults();

  // An answer that is no object counts as success. In an object "ok" has to be a real boolean, so
  // the text "true" reads as false, and a reason that is not text, such as 3, is dropped.
  const struct {
    QJsonValue answer;
    bool ok;
    std::optional<QString> reason;
  } answers[] = {
      {QJsonValue(), true, std::nullopt},
      {QJsonArray{1, 2}, true, std::nullopt},
      {QJsonObject{{"ok", false}, {"reason", 3}}, false, std::nullopt},
      {QJsonObject{{"ok", "true"}, {"reason", "Not now"}}, false, QString("Not now")},
  };
  for (const auto& a : answers) {
    // Replaces the procedure's answer, so the loop tests how the client reads it and not what the
    // backend decides.
    backend.setRpcResult("fn_briefing_enter", a.answer);
    const LiveResult r = run(manager.api->enter(RaceDayKind::stage, kStage4, kBriefing));
    EXPECT_EQ(r.ok(), a.ok) << QJsonDocument(QJsonArray{a.answer}).toJson().constData();
    EXPECT_EQ(r.reason(), a.reason);
  }
}

// Two clients on the briefing channel: the presenter's broadcast reaches the
// rider and is not echoed to her; presence counts keys and carries poll answers.
TEST_F(BriefingLiveServiceTest, TwoClientsMeetOnTheBriefingChannel) {
  signInOwnClient(rider, "rider@demo.qorvane.test");
  join(manager, kMara);
  join(rider, kTomas);
  // Both sides have to see both keys before anything is sent, since a broadcast does not reach a
  // client that has not joined yet.
  ASSERT_TRUE(waitUntil([&] { return manager.channel->present().value() == 2 && rider.channel->present().value() == 2; }));
  EXPECT_GE(manager.heardOnChannel.joins, 1);

  const QJsonObject state{{"v", 1}, {"seq", 1}, {"saved", true}};
  run(manager.channel->send("state", state));
  ASSERT_TRUE(waitUntil([&] { return !rider.heardOnChannel.events.isEmpty(); }));
  EXPECT_EQ(rider.heardOnChannel.events[0], std::make_pair(QString("state"), state));
  run(rider.channel->send("ink", {{"slide", "board"}, {"op", "clear"}}));
  ASSERT_TRUE(waitUntil([&] { return !manager.heardOnChannel.events.isEmpty(); }));
  // Checked after the rider's later message has come in, so an echo of her own state would stand
  // in front of it.
  EXPECT_EQ(manager.heardOnChannel.names(), QStringList{"ink"}) << "her own state was not echoed";
  EXPECT_EQ(rider.heardOnChannel.names(), QStringList{"state"});

  run(rider.channel->answerPoll(QString("p1-1"), 1));
  const QJsonObject answered{{"k", kTomas}, {"poll", "p1-1"}, {"a", 1}};
  ASSERT_TRUE(waitUntil([&] { return manager.channel->people().value().contains(answered); }));
  EXPECT_EQ(manager.channel->people().value().size(), 2);
  // Passing two empty values withdraws the answer: the presence stays, and just its key is left in
  // the payload.
  run(rider.channel->answerPoll(std::nullopt, std::nullopt));
  ASSERT_TRUE(waitUntil([&] { return manager.channel->people().value().contains(QJsonObject{{"k", kTomas}}); }));

  // A second presence under the same key is one person; its later payload counts.
  const QString topic = "realtime:" + context(manager)->topic;
  backend.realtime().trackPresence(topic, kTomas, {{"k", kTomas}, {"poll", "p1-1"}, {"a", 3}});
  ASSERT_TRUE(waitUntil([&] { return manager.channel->people().value().contains(QJsonObject{{"k", kTomas}, {"poll", "p1-1"}, {"a", 3}}); }));
  EXPECT_EQ(manager.channel->present().value(), 2);
  // Payloads from others are checked: a key that lies, an answer out of range.
  const QString who = backend.realtime().trackPresence(topic, "x9", {{"k", "someone-else"}, {"poll", "p1-1"}, {"a", 9}});
  ASSERT_TRUE(waitUntil([&] { return manager.channel->present().value() == 3; }));
  // The key comes from the presence itself and not from the payload, so "someone-else" becomes
  // "x9". The answer 9 is out of range, and the poll id is dropped along with it.
  EXPECT_TRUE(manager.channel->people().value().contains(QJsonObject{{"k", "x9"}}));
  backend.realtime().untrackPresence(topic, "x9", who);
  ASSERT_TRUE(waitUntil([&] { return manager.channel->present().value() == 2; }));

  // Broadcasts are outside input: without a text event they are dropped, a
  // payload that is no object arrives empty, one past the size cap is dropped.
  const auto raw = [&](QJsonObject message) {
    message.insert("type", "broadcast");
    backend.realtime().sendToSubscribers(topic, "broadcast", message);
  };
  manager.heardOnChannel.events.clear();
  raw({{"event", 5}, {"payload", QJsonObject{{"a", 1}}}});
  raw({{"event", "laser"}, {"payload", QJsonArray{1}}});
  // The text is as long as the cap by itself, so with its key and quotes the payload goes over it.
  raw({{"event", "state"}, {"payload", QJsonObject{{"notes", QString(BriefingChannel::kMaxPayloadBytes, QLatin1Char('x'))}}}});
  raw({{"event", "poll"}, {"payload", QJsonObject{{"id", "p"}}}});
  // The valid "poll" is sent last and marks the end: once it has arrived, the three before it have
  // been dealt with.
  ASSERT_TRUE(waitUntil([&] { return manager.heardOnChannel.names().contains("poll"); }));
  EXPECT_EQ(manager.heardOnChannel.names(), (QStringList{"laser", "poll"}));
  EXPECT_EQ(manager.heardOnChannel.events[0].second, QJsonObject());

  // After close nothing more arrives, and the realtime channel is gone.
  ASSERT_TRUE(waitUntil([&] { return rider.heardOnChannel.names().endsWith("poll"); }));
  const qsizetype heard = rider.heardOnChannel.events.size();
  run(rider.channel->close());
  // The one subscriber left is the manager.
  EXPECT_EQ(backend.realtime().subscriberCount(topic), 1);
  run(manager.channel->send("poll", {{"id", "late"}}));
  raw({{"event", "poll"}, {"payload", QJsonObject{{"id", "later"}}}});
  // There is no event to wait for when the test is that nothing arrives, so it lets things settle
  // and then compares the counts.
  settle();
  EXPECT_EQ(rider.heardOnChannel.events.size(), heard);
}

// The user's own context channel passes on "context" payloads that are
// objects; joining again drops the first channel; a refused join is logged.
TEST_F(BriefingLiveServiceTest, TheContextChannelFollowsOneUserTopic) {
  SupabaseMeContextChannel me;
  QList<QJsonObject> got;
  me.join([&got](const QJsonObject& payload) { got.append(payload); }, kMara);
  const QString topic = "realtime:" + meTopic(kMara);
  EXPECT_EQ(meTopic(kMara), "me:" + kMara);
  ASSERT_TRUE(waitUntil([&] { return backend.realtime().subscriberCount(topic) == 1; }));
  backend.realtime().broadcast(topic, "context", {{"context", "briefing"}, {"race", kStage4}});
  backend.realtime().broadcast(topic, "other", {{"context", "none"}});
  backend.realtime().sendToSubscribers(topic, "broadcast", {{"type", "broadcast"}, {"event", "context"}, {"payload", 3}});
  backend.realtime().broadcast(topic, "context", {{"context", "none"}});
  // Four messages went out and two qualify, the first and the last. The last one also shows that
  // the two in between were passed over.
  ASSERT_TRUE(waitUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got[0], (QJsonObject{{"context", "briefing"}, {"race", kStage4}}));

  // Has to exist before the second join, or the refusal would be logged unseen.
  LogCapture logs;
  // The signed-in user is still the manager, so joining another user's topic is refused.
  me.join([&got](const QJsonObject& payload) { got.append(payload); }, kTomas);
  ASSERT_TRUE(waitUntil([&] { return logs.contains(u"[BriefingDeck] me: CHANNEL_ERROR Unauthorized"); }));
  EXPECT_EQ(backend.realtime().subscriberCount(topic), 0) << "the first channel went before the second joined";
  run(me.leave());
  // Leaving again when there is no channel any more has to complete as well.
  run(me.leave());
}

}  // namespace
}  // namespace qor::test
