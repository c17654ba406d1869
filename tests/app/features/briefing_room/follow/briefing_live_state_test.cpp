/*
 * Plays short scripts of named events with JSON payloads into BriefingLive and checks what the
 * resulting state holds. A list of steps goes through one helper that folds it over apply, each
 * call returning the next state, while small builders supply the payloads and the clocks are plain
 * arguments. Scripts that need the presenter's events to count first open the gate with "live" or
 * with a presenting context. The tests cover message numbering, what "live" and "end" clear or
 * keep, the shared board, ink per slide and the ageing of the laser trail.
 */
#include "app/features/briefing_room/live/briefing_live_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>

namespace qor {
namespace {

using std::chrono::milliseconds;

// Text that does not parse, or is not an object, comes back as an empty object without any
// failure, so a typo in a literal silently tests an empty payload.
QJsonObject json(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Wall time handed to every apply call. It shows up in a result when a "saved" event brings no
// time of its own; SavedRecordsNowWithoutTime relies on that.
const QDateTime kWall(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC);

// One event of a script. Steps that leave out the time all happen at instant zero, so nothing ages
// between them; the laser trail test sets it.
struct Step {
  QString event;
  QJsonObject payload;
  Micros at{0};
};

// Folds the steps from left to right. The result of apply must be assigned back, since the new
// state is the return value; the start state is taken by value, so the caller's copy stays as it
// was.
BriefingLive run(const QList<Step>& steps, BriefingLive state = BriefingLive::initial()) {
  for (const Step& s : steps) state = state.apply(s.event, s.payload, s.at, kWall);
  return state;
}

QJsonObject live() {
  return json(R"({"presenter":"Ana","label":"DS","rk":"r1"})");
}

// The number is inserted last and so replaces any "seq" already in the extra fields.
QJsonObject state(qint64 seq, QJsonObject extra = {}) {
  extra.insert(QStringLiteral("seq"), seq);
  return extra;
}

// The stroke carries time zero in its payload. LaserTrail expects the time passed to apply
// instead, so the arrival time is what counts for ageing.
QJsonObject laser(const QString& id) {
  return QJsonObject{{QStringLiteral("stroke"),
                      PenStroke{id, PenKind::trail, QPointF(0.1, 0.1), QPointF(0.2, 0.2), Micros{0}, "s"}.toJson()}};
}

// The slide decides which list the stroke lands in, and the id is what a later "remove" names.
QJsonObject inkAdd(const QString& slide, const QString& id) {
  return QJsonObject{
      {QStringLiteral("slide"), slide},
      {QStringLiteral("op"), QStringLiteral("add")},
      {QStringLiteral("stroke"), penStroke(id, InkColor::red, {QPointF(0.1, 0.1), QPointF(0.5, 0.5)}).toJson()}};
}

TEST(BriefingLiveTest, InitialStateIsEmpty) {
  const BriefingLive& s = BriefingLive::initial();
  EXPECT_FALSE(s.presenting());
  EXPECT_EQ(s.seq(), 0);
  EXPECT_TRUE(s.lineupSaved());
  EXPECT_FALSE(s.deck() || s.lineup() || s.lights() || s.word() || s.focusName());
  EXPECT_TRUE(s.ink().isEmpty());
}

// Which "state" messages a follower takes: shown by the number it ends on
// and whether the line-up of the last one arrived.
TEST(BriefingLiveTest, StateSequenceRules) {
  struct Case {
    const char* name;
    qint64 start;  // the number last taken
    QList<qint64> seqs;
    qint64 expected;
  };
  // 2147483647, the highest number a state may carry.
  const qint64 top = (qint64(1) << 31) - 1;
  // The distance limit is inclusive: from 2, number 1000002 is exactly 1000000 ahead and applies,
  // while 1000003 is not taken. In the last row top + 1 is just 11 ahead of the start, so the
  // distance rule cannot refuse it and the upper bound must. The rows that send a refused number
  // and then a good one also show that the refused one was not remembered.
  const QList<Case> cases = {
      {"increasing", 0, {1, 2, 5}, 5},
      {"older ignored", 0, {7, 5}, 7},
      {"equal ignored", 0, {3, 3}, 3},
      {"zero always applies", 7, {0}, 0},
      {"one is a restart", 9, {1}, 1},
      {"negative ignored", 4, {-3}, 4},
      {"a million ahead applies", 2, {1000002}, 1000002},
      {"more than a million ahead ignored", 2, {1000003}, 2},
      {"huge number ignored, later states still apply", 2, {qint64(1) << 40, 3}, 3},
      {"2^31 ignored, just below applies", top - 10, {top + 1, top}, top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "live" comes first because states are ignored without a presenter; copyWith then sets the
    // last number directly, with no state message needed to reach it.
    BriefingLive s = run({{"live", live()}}).copyWith({.seq = c.start});
    for (qint64 seq : c.seqs) s = s.apply("state", state(seq), Micros{0}, kWall);
    EXPECT_EQ(s.seq(), c.expected);
  }
}

TEST(BriefingLiveTest, SequenceStartsAgainAfterLiveAndEnd) {
  for (const char* reset : {"live", "end"}) {
    SCOPED_TRACE(reset);
    // Number 2 after 7 would be dropped as older, so taking it proves the reset. Number 1 would
    // prove nothing, as it counts as a restart by itself. The second "live" is needed for the
    // "end" round, where the gate would otherwise stay shut.
    const BriefingLive s = run({{"live", live()},
                                {"state", state(7)},
                                {reset, live()},
                                {"live", live()},
                                {"state", state(2, json(R"({"focus":"Bo"})"))}});
    EXPECT_EQ(s.seq(), 2);
    EXPECT_EQ(s.focusName(), QStringLiteral("Bo"));
  }
}

// The channel is open to everyone: the presenter's events count only while
// somebody presents.
TEST(BriefingLiveTest, PresenterEventsIgnoredWhileNobodyPresents) {
  // Each payload is well formed and would change the state during a presentation, so an unchanged
  // state can be put down to the closed gate.
  const QList<Step> events = {{"state", state(3, json(R"({"focus":"Bo","lineup":[]})"))},
                              {"word", json(R"({"rk":"r2","name":"Bo"})")},
                              {"ink", inkAdd("s1", "k1")},
                              {"lights", json(R"({"lights":{"house":0.4}})")},
                              {"laser", laser("l1")}};
  for (const Step& e : events) {
    SCOPED_TRACE(e.event.toStdString());
    const BriefingLive idle = run({e});
    EXPECT_FALSE(idle.presenting());
    EXPECT_FALSE(idle.focusName() || idle.word() || idle.lights() || idle.lineup());
    EXPECT_TRUE(idle.ink().isEmpty() && idle.strokes().isEmpty());
    // After "end" the same.
    const BriefingLive ended = run({{"live", live()}, {"end", {}}, e});
    EXPECT_FALSE(ended.presenting());
    EXPECT_FALSE(ended.focusName() || ended.word() || ended.lights());
    EXPECT_TRUE(ended.strokes().isEmpty());
  }
  // A context that says somebody presents opens the gate too.
  BriefingContext ctx;
  ctx.presenting = true;
  ctx.presenterName = QStringLiteral("Ana");
  // No "live" event is sent here: the presenting flag of the context alone lets state 4 through.
  const BriefingLive s = run({{"state", state(4)}}, BriefingLive::fromContext(ctx));
  EXPECT_EQ(s.seq(), 4);
  EXPECT_EQ(s.presenterName(), QStringLiteral("Ana"));
}

TEST(BriefingLiveTest, StateFields) {
  const QJsonObject deck = SlideDeck::standard().toJson();
  QJsonObject first = state(1, json(R"({"lineup":[{"n":"Bo","slot":1},{"x":1}],"saved":false,"focus":"Bo",
                                        "lights":{"house":0.4}})"));
  first.insert(QStringLiteral("deck"), deck);
  const BriefingLive a = run({{"live", live()}, {"ink", inkAdd("s1", "k1")}, {"state", first}});
  // The lines below dereference these values, so the test has to stop here if one is missing.
  ASSERT_TRUE(a.deck() && a.lineup() && a.lights());
  EXPECT_EQ(a.lineup()->size(), 1);  // the unreadable rider dropped
  EXPECT_FALSE(a.lineupSaved());
  EXPECT_EQ(a.ink().of("s1").size(), 1);  // no "ink" key: kept
  EXPECT_EQ(a.presenterName(), QStringLiteral("Ana"));

  // No line-up keeps it, no focus clears it, an invalid deck is kept while
  // ink, lights and number still apply.
  const BriefingLive b = a.apply("state", state(2, json(R"({"deck":"bad","ink":{},"lights":{}})")), Micros{0}, kWall);
  EXPECT_EQ(b.deck(), a.deck());
  EXPECT_EQ(b.lineup(), a.lineup());
  // The first state said false and this one has no "saved" key: a missing key reads as saved and
  // does not keep the earlier value.
  EXPECT_TRUE(b.lineupSaved());
  EXPECT_FALSE(b.focusName());
  // An empty "ink" object replaces the ink, whereas the missing key in the first state left it
  // alone. Empty "lights" likewise give the defaults, not an absent value.
  EXPECT_TRUE(b.ink().isEmpty());
  EXPECT_EQ(b.lights(), LightState::defaults());
  EXPECT_EQ(b.seq(), 2);

  // An empty array is a real line-up with nobody in it, unlike a missing key, which keeps the
  // previous one.
  const BriefingLive c = b.apply("state", state(3, json(R"({"lineup":[]})")), Micros{0}, kWall);
  ASSERT_TRUE(c.lineup());
  EXPECT_TRUE(c.lineup()->isEmpty());

  // A strict field of the wrong kind makes the message unreadable.
  EXPECT_EQ(c.apply("state", json(R"({"seq":"9"})"), Micros{0}, kWall).seq(), 3);
  // Number 9 would be accepted after 3, so the text in "house" is what turns the whole message
  // down; the number must not advance either.
  EXPECT_EQ(c.apply("state", json(R"({"seq":9,"lights":{"house":"x"}})"), Micros{0}, kWall).seq(), 3);
}

TEST(BriefingLiveTest, LiveAndEnd) {
  QJsonObject st = state(4, json(R"({"focus":"Bo","lights":{"house":0.4},"lineup":[{"n":"Bo"}]})"));
  st.insert(QStringLiteral("deck"), SlideDeck::standard().toJson());
  // Fills every field that "end" or "live" is checked against below, so that a cleared value is a
  // real change and not one that was empty from the start.
  const BriefingLive before = run({{"live", live()},
                                   {"state", st},
                                   {"ink", inkAdd("s1", "k1")},
                                   {"word", json(R"({"rk":"r2","name":"Bo"})")},
                                   {"saved", json(R"({"saved_at":"2026-05-01T09:00:00Z"})")},
                                   {"laser", laser("l1")}});
  ASSERT_TRUE(before.deck() && before.word() && before.lights());
  EXPECT_EQ(before.strokes().size(), 1);

  // What belongs to the running talk goes: presenter, word, lights, focus and trail. Deck,
  // line-up, ink and saved time stay, so followers can still look at the result.
  const BriefingLive ended = before.apply("end", {}, Micros{0}, kWall);
  EXPECT_FALSE(ended.presenting());
  EXPECT_FALSE(ended.presenterName() || ended.word() || ended.lights() || ended.focusName());
  EXPECT_TRUE(ended.strokes().isEmpty());
  EXPECT_EQ(ended.deck(), before.deck());
  EXPECT_EQ(ended.lineup(), before.lineup());
  EXPECT_EQ(ended.ink(), before.ink());
  EXPECT_EQ(ended.savedAt(), before.savedAt());

  // A second "live" starts over and, unlike "end", also drops deck, line-up and ink; the saved
  // time survives. The payload has no "rk", so an empty presenterRk shows that the earlier
  // presenter is replaced as a whole and not merged.
  const BriefingLive again = before.apply("live", json(R"({"presenter":"Cy"})"), Micros{0}, kWall);
  EXPECT_TRUE(again.presenting());
  EXPECT_EQ(again.presenterName(), QStringLiteral("Cy"));
  EXPECT_FALSE(again.presenterRk() || again.deck() || again.lineup() || again.word() || again.lights());
  EXPECT_TRUE(again.ink().isEmpty() && again.strokes().isEmpty());
  EXPECT_EQ(again.savedAt(), before.savedAt());
  EXPECT_TRUE(BriefingLive::asksForState("live"));
  EXPECT_FALSE(BriefingLive::asksForState("state"));
}

TEST(BriefingLiveTest, BoardAndWord) {
  const BriefingLive talking = run({{"live", live()}, {"word", json(R"({"rk":"r2","name":"Bo","pull":true})")}});
  ASSERT_TRUE(talking.word());
  EXPECT_TRUE(talking.word()->pull);
  struct Case {
    const char* name;
    const char* event;
    const char* payload;
    bool keepsWord;
  };
  // The word ends when a "hand" event lowers the hand of the one who has it, written either as an
  // action or as "up" false. The same payload under "ready" must not end it.
  const QList<Case> cases = {
      {"lowered by the speaker", "hand", R"({"action":"lower","rk":"r2"})", false},
      {"up false by the speaker", "hand", R"({"up":false,"rk":"r2"})", false},
      {"another rider lowers", "hand", R"({"action":"lower","rk":"r3"})", true},
      {"the speaker raises", "hand", R"({"action":"raise","rk":"r2"})", true},
      {"ready by the speaker", "ready", R"({"action":"lower","rk":"r2"})", true},
      {"word without name ignored", "word", R"({"rk":"r9"})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BriefingLive s = talking.apply(c.event, json(c.payload), Micros{0}, kWall);
    EXPECT_EQ(s.word().has_value(), c.keepsWord);
    if (c.keepsWord) {
      // Compares the whole word, so an event that kept a word but changed its fields would fail
      // too.
      EXPECT_EQ(s.word(), talking.word());
    }
  }
  const BriefingLive seated =
      talking.apply("bus", json(R"({"board":{"present":3,"in":[{"rk":"r2","name":"Bo"}]}})"), Micros{0}, kWall);
  EXPECT_EQ(seated.board().present, 3);
  EXPECT_EQ(seated.board().inBus.size(), 1);
  // An explicit null resets the board to its default, while a payload without the key, as on the
  // next line, leaves it unchanged.
  EXPECT_EQ(seated.apply("ready", json(R"({"board":null})"), Micros{0}, kWall).board(), LiveBoard{});
  EXPECT_EQ(seated.apply("ready", json(R"({"x":1})"), Micros{0}, kWall).board(), seated.board());
  // Board events count without a presentation too: the board belongs to everyone.
  EXPECT_EQ(run({{"hand", json(R"({"board":{"present":2}})")}}).board().present, 2);
}

TEST(BriefingLiveTest, SavedRecordsNowWithoutTime) {
  EXPECT_EQ(run({{"saved", {}}}).savedAt(), kWall);
  EXPECT_EQ(run({{"saved", json(R"({"saved_at":"2026-05-01T09:00:00Z"})")}}).savedAt(),
            QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
}

TEST(BriefingLiveTest, InkEvents) {
  // Starts from two strokes on s1 and one on s2; the second slide shows that an operation stays on
  // the slide it names.
  const BriefingLive two =
      run({{"live", live()}, {"ink", inkAdd("s1", "k1")}, {"ink", inkAdd("s1", "k2")}, {"ink", inkAdd("s2", "k3")}});
  EXPECT_EQ(two.ink().of("s1").size(), 2);
  struct Case {
    const char* name;
    const char* payload;
    int s1;
    int s2;
  };
  // The malformed rows expect the starting counts 2 and 1, meaning the event is dropped as a
  // whole.
  const QList<Case> cases = {
      {"remove one", R"({"slide":"s1","op":"remove","ids":["k1"]})", 1, 1},
      {"remove ids not an array", R"({"slide":"s1","op":"remove","ids":"k1"})", 2, 1},
      {"clear", R"({"slide":"s1","op":"clear"})", 0, 1},
      {"unknown op", R"({"slide":"s1","op":"wipe"})", 2, 1},
      {"slide not a text", R"({"slide":1,"op":"clear"})", 2, 1},
      {"add without stroke", R"({"slide":"s1","op":"add"})", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BriefingLive s = two.apply("ink", json(c.payload), Micros{0}, kWall);
    EXPECT_EQ(s.ink().of("s1").size(), c.s1);
    EXPECT_EQ(s.ink().of("s2").size(), c.s2);
  }
}

TEST(BriefingLiveTest, LaserTrail) {
  BriefingLive s = run({{"live", live()}, {"laser", laser("a"), Micros{0}}, {"laser", laser("b"), milliseconds(500)}});
  ASSERT_EQ(s.strokes().size(), 2);
  // The same id replaces its segment and moves to the end.
  s = s.apply("laser", laser("a"), milliseconds(600), kWall);
  ASSERT_EQ(s.strokes().size(), 2);
  EXPECT_EQ(s.strokes()[0].id, "b");
  EXPECT_EQ(s.strokes()[1].id, "a");
  EXPECT_EQ(s.strokes()[1].at, Micros(milliseconds(600)));
  // Segments older than two seconds drop out when a new one arrives.
  s = s.apply("laser", laser("c"), milliseconds(2550), kWall);
  ASSERT_EQ(s.strokes().size(), 2);
  EXPECT_EQ(s.strokes()[0].id, "a");
  EXPECT_EQ(s.visibleStrokes(milliseconds(2590)).size(), 2);
  // Exactly 2000 ms after 600 ms, a is no longer visible, so the limit itself is already too old.
  // At 2590 ms it was 1990 ms old and still shown.
  EXPECT_EQ(s.visibleStrokes(milliseconds(2600)).size(), 1);
  EXPECT_EQ(s.visibleStrokes(milliseconds(4600)).size(), 0);
  // A full list keeps its 48; the new one is cut off.
  BriefingLive full = run({{"live", live()}});
  // Everything arrives at instant zero, so no segment can age out and make room; the ids run from
  // 0 to 47.
  for (int i = 0; i < BriefingLive::kMaxStrokes; ++i)
    full = full.apply("laser", laser(QString::number(i)), Micros{0}, kWall);
  full = full.apply("laser", laser("new"), Micros{0}, kWall);
  ASSERT_EQ(full.strokes().size(), BriefingLive::kMaxStrokes);
  EXPECT_EQ(full.strokes().last().id, QString::number(BriefingLive::kMaxStrokes - 1));
  // An unreadable stroke leaves the trail alone.
  EXPECT_EQ(full.apply("laser", json(R"({"stroke":{"id":"x"}})"), Micros{0}, kWall).strokes(), full.strokes());
}

TEST(BriefingLiveTest, CopyWithClearsWin) {
  // Setting a value and its clear flag together must end up cleared; fields not named in the call
  // keep their value, as the seq-only copy shows.
  const BriefingLive s = BriefingLive::initial().copyWith({.word = LiveWord{"r1", "Ana", false}, .focusName = "Bo"});
  EXPECT_TRUE(s.word() && s.focusName());
  EXPECT_EQ(s.copyWith({.seq = 5}).word(), s.word());
  const BriefingLive cleared =
      s.copyWith({.word = LiveWord{"r2", "Bo", false}, .focusName = "Cy", .clearWord = true, .clearFocus = true});
  EXPECT_FALSE(cleared.word() || cleared.focusName());
}

}  // namespace
}  // namespace qor
