/*
 * Checks the data that the live briefing exchanges: the context a client starts from, the board,
 * lineup and polls, the stored draft with its ink, and the snapshot and state message that carry
 * the whole picture. Most readers return an empty optional when a strict field has the wrong kind,
 * and drop or default what is merely odd; the tables here draw that line. The writers are checked
 * by reading their output back. Lineups are also followed from the draft through the live form to
 * the race day data, and draft saves up to the server's answer about conflicts.
 */
#include "app/features/briefing_room/live/briefing_live_models.h"

#include "app/features/lineup_board/lineup_board_api.h"
#include "app/features/race_day/race_day_api.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace qor {
namespace {

// Yields an array or an object. Text that does not parse becomes an empty object, so a broken
// literal here would look like an answer without fields.
QJsonValue json(const char* text) {
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
  return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

TEST(BriefingLiveModels, ContextReadsOnlyWhatItsStrictFieldsAllow) {
  // One wrong kind in a strict field rejects the whole context, at any depth shown here, while
  // null counts as not given. The last row shows the lenient side: a list as board, a number as
  // server topic and an unknown key do no harm.
  const struct {
    const char* answer;
    bool readable;
  } cases[] = {
      {R"({"topic":"t"})", true},
      {R"({"topic":7})", false},
      {R"([{"topic":"t"}])", false},
      {R"({"topic":"t","me":{"name":5}})", false},
      {R"({"topic":"t","me":"x"})", false},
      {R"({"topic":"t","session":[]})", false},
      {R"({"topic":"t","session":{"presenter_name":1}})", false},
      {R"({"topic":"t","presenter_label":true})", false},
      {R"({"topic":"t","presenter_reason":3})", false},
      {R"({"topic":"t","presenter_reason":null,"me":null,"session":null})", true},
      {R"({"topic":"t","me":{"checklist":[true]}})", false},
      {R"({"topic":"t","people":{"rk":"a"}})", false},
      {R"({"topic":"t","board":{"present":"3"}})", false},
      {R"({"topic":"t","board":[1,2],"server_topic":5,"editor":{"any":1}})", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BriefingContext::fromJson(json(c.answer)).has_value(), c.readable) << c.answer;

  // Mixes good and odd values in one answer, so that it also shows an odd entry costs only itself
  // and not its neighbours.
  const std::optional<BriefingContext> c = BriefingContext::fromJson(json(R"({
    "topic":"briefing:a","server_topic":"feed:a","presenter":true,"presenter_label":"Manager",
    "me":{"rk":"r1","name":"Mara","hand":true,"ready":"yes","checklist":{"bottles":true,"kit":"done","food":false}},
    "session":{"presenting":true,"presenting_me":1,"presenter_name":"Mara","saved_at":"2026-12-29T20:15:00Z"},
    "board":{"present":3.7,"of":5,"hands":[{"rk":"a","name":"Ann","at":"nope","acked":true},{"rk":"b"},
                                       {"rk":"c","name":"Cy","word":true}],
             "ready":[{"rk":"a","name":"Ann","checklist":{"x":true,"y":1}}],"in":[{"rk":"a","name":"Ann"},{"rk":"b"}]},
    "discord":true,"radio":"true",
    "people":[{"rk":"a","name":"Ann","avatar":"https://x/a.png"},{"rk":"b"},7,{"rk":"c","name":"Cy","avatar":4}]})"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->serverTopic, "feed:a");
  EXPECT_TRUE(c->presenter);
  EXPECT_EQ(c->rk, "r1");
  EXPECT_TRUE(c->hand);
  EXPECT_FALSE(c->ready) << "a flag is true only when JSON true";
  // "kit" is dropped because it is no boolean, while "food" stays as an explicit false. Only a
  // checklist that is not an object at all makes the context unreadable.
  EXPECT_EQ(c->checklist, (BriefingChecklist{{"bottles", true}, {"food", false}}));
  EXPECT_TRUE(c->presenting);
  EXPECT_FALSE(c->presentingMe);
  EXPECT_EQ(c->savedAt, QDateTime(QDate(2026, 12, 29), QTime(20, 15), Qt::UTC));
  // Fractions are cut, not rounded: 3.7 present becomes 3.
  EXPECT_EQ(c->board.present, 3);
  EXPECT_EQ(c->board.of, 5);
  ASSERT_EQ(c->board.hands.size(), 2) << "a hand without a name is dropped, the others stay in order";
  // A time that cannot be read leaves the hand in the queue, just without a time.
  EXPECT_EQ(c->board.hands[0], (HandEntry{"a", "Ann", std::nullopt, true, false}));
  EXPECT_EQ(c->board.hands[1], (HandEntry{"c", "Cy", std::nullopt, false, true}));
  EXPECT_EQ(c->board.ready, (QList<ReadyEntry>{{"a", "Ann", {{"x", true}}}}));
  EXPECT_EQ(c->board.inBus, (QList<BusSeat>{{"a", "Ann"}}));
  EXPECT_TRUE(c->discord);
  EXPECT_FALSE(c->radio);
  // Entries without a name and entries that are no object are left out; an avatar of the wrong
  // kind reads as none and the person stays.
  EXPECT_EQ(c->people, (QList<BriefingPerson>{{"a", "Ann", "https://x/a.png"}, {"c", "Cy", std::nullopt}}));

  // The avatar by rider key first, by name when the key is unknown or not given.
  EXPECT_EQ(c->avatarOf("Cy", QString("a")), "https://x/a.png");
  // The key "zz" belongs to nobody, so the lookup goes on by name. In the case with "c" below the
  // key is known and settles it, although Ann has a picture under her name.
  EXPECT_EQ(c->avatarOf("Ann", QString("zz")), "https://x/a.png");
  EXPECT_EQ(c->avatarOf("Ann"), "https://x/a.png");
  EXPECT_EQ(c->avatarOf("Ann", QString("c")), std::nullopt) << "the person with that key has no avatar";
  EXPECT_EQ(c->avatarOf("Nobody"), std::nullopt);
}

TEST(BriefingLiveModels, TheSelfKeyOfAUserWithoutARiderKeyIsHisOwn) {
  BriefingContext rider;
  rider.rk = QStringLiteral("r1");
  EXPECT_EQ(rider.selfKey("u1"), "r1");
  const BriefingContext staff;
  // The prefix and the user id stand in for the missing rider key, so such users do not all share
  // one empty key.
  EXPECT_EQ(staff.selfKey("u1"), "me:u1");
  EXPECT_NE(staff.selfKey("u1"), staff.selfKey("u2")) << "two staff without rider keys are two people on the channel";
}

TEST(BriefingLiveModels, TheBoardIsEmptyForAnythingButAnObject) {
  // Lists of the wrong kind read as empty. Counts are stricter: a list where a number belongs
  // refuses the board, see below.
  for (const char* value : {"[1]", R"({})", R"({"hands":"x","ready":{},"in":3})"}) {
    const std::optional<LiveBoard> board = LiveBoard::fromJson(json(value));
    ASSERT_TRUE(board) << value;
    EXPECT_EQ(*board, LiveBoard()) << value;
  }
  EXPECT_FALSE(LiveBoard::fromJson(json(R"({"of":[1]})")));
  // Converting such a double straight to an integer would be undefined in C++, so the value has to
  // be limited before the cast.
  EXPECT_EQ(LiveBoard::fromJson(json(R"({"present":1e300})"))->present, std::numeric_limits<qint64>::max())
      << "a number past the range saturates";
  // A word without a name is refused, since the banner has nobody to show.
  EXPECT_FALSE(LiveWord::fromJson(json(R"({"rk":"a"})")));
  EXPECT_EQ(LiveWord::fromJson(json(R"({"rk":"a","name":"Ann","pull":true})")), (LiveWord{"a", "Ann", true}));
}

TEST(BriefingLiveModels, LineupRidersRoundTripAndCutTheirNotes) {
  // Name, slot and reserve rank are strict, because they place the rider; role and note are
  // extras, and a wrong one is dropped while the rider stays.
  const struct {
    const char* rider;
    bool readable;
  } cases[] = {
      {R"({"n":""})", false},
      {R"({"n":5})", false},
      {R"({"n":"A","slot":"1"})", false},
      {R"({"n":"A","res":true})", false},
      {R"({"n":"A","slot":null,"role":"captain","note":4})", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LiveLineupRider::fromJson(json(c.rider)).has_value(), c.readable) << c.rider;
  EXPECT_EQ(LiveLineupRider::fromJson(json(R"({"n":"A","role":"captain"})"))->role, std::nullopt);

  // The fields run name, slot, reserve rank, role, note. Those that are unset are left out of the
  // JSON instead of being written as null.
  const LiveLineupRider full{"Ann", 2, std::nullopt, RaceRole::roadCaptain, "Stay left"};
  EXPECT_EQ(full.toJson(), json(R"({"n":"Ann","slot":2,"role":"road_captain","note":"Stay left"})").toObject());
  EXPECT_EQ(LiveLineupRider::fromJson(full.toJson()), full);
  const LiveLineupRider bare{"Ben", std::nullopt, 1, std::nullopt, std::nullopt};
  EXPECT_EQ(bare.toJson(), json(R"({"n":"Ben","res":1})").toObject());
  // The rank is cut like the counts, so 1.9 reads as 1 and equals the bare rider.
  EXPECT_EQ(LiveLineupRider::fromJson(json(R"({"n":"Ben","res":1.9})")), bare);

  const auto noteOf = [](const QString& note) {
    return LiveLineupRider::fromJson(QJsonObject{{"n", "A"}, {"note", note}})->note.value_or(QString());
  };
  // The limit is 400 code units: 450 are cut and exactly 400 pass untouched.
  EXPECT_EQ(noteOf(QString(450, QLatin1Char('x'))), QString(400, QLatin1Char('x')));
  EXPECT_EQ(noteOf(QString(400, QLatin1Char('x'))), QString(400, QLatin1Char('x')));
  // An emoji across the limit is dropped whole, never cut into half a surrogate pair.
  const QString emoji = QString(399, QLatin1Char('x')) + QStringLiteral("\U0001F6B4") + QStringLiteral("yy");
  // The emoji takes two code units, 400 and 401, so a plain cut would keep only its first half.
  // The note ends at 399 instead, and the text behind it does not move up.
  EXPECT_EQ(noteOf(emoji), QString(399, QLatin1Char('x')));
}

TEST(BriefingLiveModels, PollsTrimLimitAndCountTheirOptions) {
  // Options are trimmed and those that are blank or no text are dropped before counting; then two
  // to four must be left. Five real options are refused and not shortened, but four and a blank
  // one are fine.
  const struct {
    const char* poll;
    bool readable;
    QStringList options;
  } cases[] = {
      {R"({"id":"p","q":"Q?","o":["a","b","c","d","e"]})", false, {}},
      {R"({"id":"p","q":"Q?","o":[" a ","",3,"b"]})", true, {"a", "b"}},
      {R"({"id":"p","q":"Q?","o":["a"," ",null]})", false, {}},
      {R"({"id":"p","q":"  ","o":["a","b"]})", false, {}},
      {R"({"id":3,"q":"Q","o":["a","b"]})", false, {}},
      {R"({"id":"p","q":"Q","o":"a,b"})", false, {}},
      {R"({"id":"p","q":"Q","o":["a","b","c","d",""]})", true, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    const std::optional<BriefingPoll> poll = BriefingPoll::fromJson(json(c.poll));
    ASSERT_EQ(poll.has_value(), c.readable) << c.poll;
    if (poll) {
      EXPECT_EQ(poll->o, c.options) << c.poll;
    }
  }

  // Overlong text is cut and the poll stays valid, with limits of 80 characters for the question
  // and 24 for an option.
  const std::optional<BriefingPoll> long_ = BriefingPoll::fromJson(
      QJsonObject{{"id", "p"}, {"q", QString(100, QLatin1Char('q'))}, {"o", QJsonArray{QString(30, QLatin1Char('o')), "b"}}});
  ASSERT_TRUE(long_);
  EXPECT_EQ(long_->q, QString(80, QLatin1Char('q')));
  EXPECT_EQ(long_->o.first(), QString(24, QLatin1Char('o')));

  // Characters a reader sees: a family emoji (seven code units) counts as one and stays whole.
  const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
  // 79 letters and the family make 80 visible characters, so the emoji is the last one kept and
  // "tail" goes. Counting code units would have cut it apart.
  const std::optional<BriefingPoll> emoji = BriefingPoll::fromJson(
      QJsonObject{{"id", "p"}, {"q", QString(QString(79, QLatin1Char('q')) + family + "tail")}, {"o", QJsonArray{"a", "b"}}});
  ASSERT_TRUE(emoji);
  EXPECT_EQ(emoji->q, QString(79, QLatin1Char('q')) + family);

  const BriefingPoll open{"p1-1", "Who leads out?", {"Ann", "Ben"}, false};
  // An open poll has no "closed" key; its absence reads as open.
  EXPECT_EQ(open.toJson(), json(R"({"id":"p1-1","q":"Who leads out?","o":["Ann","Ben"]})").toObject());
  BriefingPoll closed = open;
  closed.closed = true;
  EXPECT_EQ(closed.toJson().value("closed"), QJsonValue(true));
  EXPECT_EQ(BriefingPoll::fromJson(closed.toJson()), closed);
  EXPECT_EQ(BriefingPoll::fromJson(open.toJson()), open);
  // The closed flag takes part in both equality and hash, so closing a poll counts as a change.
  EXPECT_NE(open, closed);
  EXPECT_NE(qHash(open), qHash(closed));
  EXPECT_EQ(qHash(open), qHash(*BriefingPoll::fromJson(open.toJson())));
}

// Follows a lineup from the draft to the live list and on to the race day data, which shows what
// is numbered, what is kept and what stays behind.
TEST(BriefingLiveModels, TheLiveLineupTravelsAndLandsOnRaceDay) {
  LineupDraft draft;
  const auto pick = [](const char* name, std::optional<RaceRole> role, std::optional<QString> note) {
    LineupPick p;
    p.rider.riderId = QString::fromLatin1(name).toLower();
    p.rider.name = QString::fromLatin1(name);
    p.role = role;
    p.instructions = std::move(note);
    // Every pick gets a reason, so the check on the outgoing JSON below cannot pass merely because
    // none was set.
    p.overrideReason = QStringLiteral("sick note");
    return p;
  };
  draft.starters = {pick("A", RaceRole::leader, QString("Win")), pick("B", std::nullopt, std::nullopt)};
  draft.reserves = {pick("C", RaceRole::domestique, std::nullopt)};
  // Positions come from the order in the draft and count from 1, separately for starters and
  // reserves: A and B get slots 1 and 2, C gets reserve rank 1.
  const QList<LiveLineupRider> live = liveLineupOf(draft);
  EXPECT_EQ(live, (QList<LiveLineupRider>{{"A", 1, std::nullopt, RaceRole::leader, "Win"},
                                          {"B", 2, std::nullopt, std::nullopt, std::nullopt},
                                          {"C", std::nullopt, 1, RaceRole::domestique, std::nullopt}}));
  for (const LiveLineupRider& r : live) EXPECT_FALSE(r.toJson().contains("override")) << "the reason does not travel";

  RaceDayData race;
  race.id = QStringLiteral("s4");
  race.title = QStringLiteral("Stage 4");
  // A starter who is not in the live lineup and is marked as the user himself: he must be gone
  // afterwards, since the lineup replaces the old lists and does not merge with them.
  race.starters = {RaceDayRider{"Old", 1, std::nullopt, std::nullopt, std::nullopt, true}};
  const RaceDayData out =
      raceWithLineup(race, live + QList<LiveLineupRider>{{"D", std::nullopt, std::nullopt, std::nullopt, "Spare"}});
  // Everything about the race other than its riders is carried over.
  EXPECT_EQ(out.id, "s4");
  EXPECT_EQ(out.title, "Stage 4");
  ASSERT_EQ(out.starters.size(), 2);
  EXPECT_EQ(out.starters[0].name, "A");
  EXPECT_EQ(out.starters[0].slot, 1);
  EXPECT_EQ(out.starters[0].note, "Win");
  // The live list does not say who the reader is, so the mark comes out unset.
  EXPECT_FALSE(out.starters[0].isMe);
  ASSERT_EQ(out.reserves.size(), 2);
  EXPECT_EQ(out.reserves[0].reserveRank, 1);
  EXPECT_EQ(out.reserves[1].name, "D");
  EXPECT_EQ(out.reserves[1].slot, std::nullopt);
  EXPECT_EQ(out.reserves[1].reserveRank, std::nullopt) << "neither slot nor res: a reserve without a position";
}

// The coordinates are fractions of the slide. In JSON they travel as thousandths, so (0.1, 0.2) is
// written 100, 200 in the texts below.
InkStroke arrow(const char* id) {
  return InkStroke{QString::fromLatin1(id), InkTool::arrow, InkColor::red, {QPointF(0.1, 0.2), QPointF(0.5, 0.5)},
                   std::nullopt};
}

TEST(BriefingLiveModels, DraftsReadLenientlyButNotWithWrongKinds) {
  // A default QJsonValue is null, which is what a briefing that was never saved looks like.
  const std::optional<BriefingDraft> none = BriefingDraft::fromJson(QJsonValue());
  ASSERT_TRUE(none) << "no stored draft is the empty draft";
  EXPECT_FALSE(none->deck);
  EXPECT_EQ(none->lights, LightState::defaults());
  EXPECT_TRUE(none->ink.isEmpty());
  EXPECT_FALSE(none->savedAt || none->savedBy || none->lockedBy);

  // LightState throws on a house of the wrong kind, but here it must come out as an unreadable
  // draft and not as an exception. A deck or ink of the wrong kind as a whole counts as missing,
  // as does a time that cannot be read.
  const struct {
    const char* answer;
    bool readable;
  } cases[] = {
      {R"({"saved_by":3})", false},
      {R"({"locked_by":["Ann"]})", false},
      {R"({"deck":{"lights":{"house":"dim"}}})", false},
      {R"({"ink":{"board":[{"i":"a","t":"pen","p":["x",1]}]}})", false},
      {R"({"deck":"nope","saved_at":"soon","ink":[]})", true},
  };
  for (const auto& c : cases) EXPECT_EQ(BriefingDraft::fromJson(json(c.answer)).has_value(), c.readable) << c.answer;

  // Ink is read even when the deck is unusable, so drawings do not depend on it. Each slide holds
  // its strokes under "s" and its time under "at".
  const std::optional<BriefingDraft> inkOnly = BriefingDraft::fromJson(
      json(R"({"deck":7,"ink":{"board":{"s":[{"i":"a","t":"arrow","c":"red","p":[100,200,500,500]}],"at":"2026-12-29T20:15:00+00:00"}}})"));
  ASSERT_TRUE(inkOnly);
  EXPECT_FALSE(inkOnly->deck);
  EXPECT_EQ(inkOnly->lights, LightState::defaults());
  EXPECT_EQ(inkOnly->ink.of("board"), QList<InkStroke>{arrow("a")});
  // Times of ink are kept as the text that came in and not as a date, because they go back to the
  // server as they are.
  EXPECT_EQ(inkOnly->ink.times().value("board"), "2026-12-29T20:15:00+00:00");

  const SlideDeck deck = SlideDeck::standard().addNote("Rotation", "Pull *30 s*");
  const LightState dim = LightState::defaults().withHouse(0.4).withLed(LedColour::secondary);
  // The outer "deck" holds both the slides and the lights, so the slides sit one level deeper
  // under the same name.
  QJsonObject stored{{"deck", QJsonObject{{"deck", deck.toJson()}, {"lights", dim.toJson()}}},
                     {"saved_at", "2026-12-29T20:16:00Z"},
                     {"saved_by", "Mara"},
                     {"locked_by", QJsonValue()}};
  const std::optional<BriefingDraft> full = BriefingDraft::fromJson(stored);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->deck, deck);
  EXPECT_EQ(full->lights, dim);
  EXPECT_EQ(full->savedBy, "Mara");
  EXPECT_EQ(full->lockedBy, std::nullopt);
  EXPECT_TRUE(full->savedAt);
}

// Checks both directions of a save: the arguments sent out and the answer with its accepted times
// and conflicts.
TEST(BriefingLiveModels, ADraftSaveSendsOnlyTheChangedSlidesOnTheirBases) {
  // Two slides have ink and a time; "route" has neither, which matters for the bases below.
  const DeckInk ink = DeckInk()
                          .add("board", arrow("a"))
                          .add("race", arrow("b"))
                          .withTimes({{"board", "2026-12-29T20:15:00.123456+00:00"}, {"race", "2026-12-29T20:16:00Z"}});
  // "race" is wiped after its time was set, and the changed slides are named out of order on
  // purpose. QJsonObject sorts its keys, so the order of the list does not show in the result.
  const QJsonObject args =
      briefingDraftArguments(SlideDeck::standard(), LightState::defaults(), ink.clear("race"), {"race", "route", "board"});
  EXPECT_EQ(args.value("p_deck").toObject().value("deck").toObject(), SlideDeck::standard().toJson());
  EXPECT_EQ(args.value("p_deck").toObject().value("lights").toObject(), LightState::defaults().toJson());
  const QJsonObject sent = args.value("p_ink").toObject();
  EXPECT_EQ(sent.keys(), (QStringList{"board", "race", "route"}));
  EXPECT_EQ(sent.value("race").toArray(), QJsonArray()) << "a wiped slide travels as an empty list";
  // Clearing a slide keeps its time, so the wipe is still sent on the version it was made on.
  // "route" was never stored and therefore has no base.
  EXPECT_EQ(args.value("p_base").toObject(),
            (QJsonObject{{"board", "2026-12-29T20:15:00.123456+00:00"}, {"race", "2026-12-29T20:16:00Z"}}))
      << "the bases go back as the server wrote them, microseconds and all";

  const BriefingDraftSaved saved = BriefingDraftSaved::fromAnswer(json(
      R"({"ok":true,"at":{"board":"2026-12-30T10:00:00.5Z","race":"later","route":7},"conflicts":["race",4,null],
          "ink":{"race":{"s":[{"i":"z","t":"arrow","c":"red","p":[100,200,500,500]}],"at":"2026-12-30T09:59:00Z"}}})")
                                                                  .toObject());
  // Only text that reads as a time is taken, so "later" and 7 are left out and those slides get no
  // new base.
  EXPECT_EQ(saved.at, (QHash<QString, QString>{{"board", "2026-12-30T10:00:00.5Z"}}));
  // The number 4 is turned into text and null is dropped.
  EXPECT_EQ(saved.conflicts, (QStringList{"race", "4"}));
  EXPECT_EQ(saved.ink.of("race"), QList<InkStroke>{arrow("z")});
  // Strokes that cannot be read leave the ink empty and do not make the whole answer fail, since
  // the save itself has already happened.
  EXPECT_TRUE(BriefingDraftSaved::fromAnswer(json(R"({"ink":{"x":[{"i":"a","t":"pen","p":[true,1]}]}})").toObject())
                  .ink.isEmpty());
}

TEST(BriefingLiveModels, SnapshotsRoundTripWithinTheirSize) {
  // Every field is set away from its default, so one that was not written or not read would show
  // up after the round trip.
  BriefingSnapshot snapshot;
  snapshot.deck = SlideDeck::standard().goTo("plan");
  snapshot.lineup = {{"Ann", 1, std::nullopt, RaceRole::leader, "Win"}, {"Ben", std::nullopt, 1, std::nullopt, std::nullopt}};
  snapshot.saved = false;
  snapshot.lights = LightState::defaults().withCinema(true);
  // Must come before the ink is added; once there is ink the key is written.
  EXPECT_FALSE(snapshot.toJson().contains("ink")) << "no ink, no key";
  EXPECT_EQ(snapshot.toJson().value("v"), 1);
  snapshot.ink = DeckInk().add("plan", arrow("a"));
  const std::optional<BriefingSnapshot> back = BriefingSnapshot::fromJson(snapshot.toJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->deck, snapshot.deck);
  EXPECT_EQ(back->lineup, snapshot.lineup);
  EXPECT_FALSE(back->saved);
  EXPECT_EQ(back->ink, snapshot.ink);
  EXPECT_EQ(back->lights, snapshot.lights);

  // Only the deck is required, with a real list of slides. "saved" turns false on JSON false
  // alone, so a missing value and the text "no" both read as true, and a rider without a name does
  // not spoil the rest.
  const struct {
    const char* state;
    bool readable;
    bool saved;
  } cases[] = {
      {R"({"deck":{"slides":[{"id":"board","kind":"board","on":true}],"current":0}})", true, true},
      {R"({"deck":{"slides":[{"id":"board","kind":"board","on":true}]},"saved":"no","lineup":[{"n":""},{"n":"A"}]})", true,
       true},
      {R"({"deck":{"slides":"x"}})", false, false},
      {R"({"lineup":[]})", false, false},
      {R"({"deck":{"slides":[]},"lights":{"house":[1]}})", false, false},
  };
  for (const auto& c : cases) {
    const std::optional<BriefingSnapshot> read = BriefingSnapshot::fromJson(json(c.state));
    ASSERT_EQ(read.has_value(), c.readable) << c.state;
    if (read) {
      EXPECT_EQ(read->saved, c.saved) << c.state;
    }
  }

  // The limit counts the bytes of the compact UTF-8 text: "é" is two of them.
  BriefingSnapshot big;
  // The empty note is written too, so its key and quotes are already counted and the rest is room
  // for pure text.
  big.lineup = {{"Ann", 1, std::nullopt, std::nullopt, QString()}};
  const qsizetype rest = BriefingSnapshot::kMaxBytes - big.bytes();
  // Fills the room exactly: with 101 bytes left it would be 50 times "é" for 100 bytes and one "x"
  // for the odd one. The cut at 400 units applies when a rider is read, so a note this long is
  // still written in full.
  big.lineup[0].note = QString(rest / 2, QChar(0xE9)) + QString(rest % 2, QLatin1Char('x'));
  EXPECT_EQ(big.bytes(), 131072);
  EXPECT_EQ(big.bytes(), big.text().size());
  EXPECT_TRUE(big.fits());
  // One more byte crosses the limit, which shows that the limit itself still fits.
  big.lineup[0].note = *big.lineup[0].note + QLatin1Char('x');
  EXPECT_EQ(big.bytes(), 131073);
  EXPECT_FALSE(big.fits());
}

// Unlike a snapshot, a state message writes its ink even when empty, so a receiver can tell wiped
// drawings from ones that were not sent.
TEST(BriefingLiveModels, TheStateMessageCarriesTheWholePicture) {
  LineupDraft draft;
  LineupPick pick;
  pick.rider.name = QStringLiteral("Ann");
  draft.starters = {pick};
  const SlideDeck deck = SlideDeck::standard();
  const QJsonObject bare = stateMessage(deck, draft, std::nullopt, DeckInk(), LightState::defaults(), true, 4);
  // The keys are in alphabetical order because QJsonObject keeps them so, not because the message
  // was built that way.
  EXPECT_EQ(bare.keys(), (QStringList{"deck", "ink", "lights", "lineup", "saved", "seq", "v"}))
      << "no focus without a rider card, and always an ink";
  EXPECT_EQ(bare.value("ink").toObject(), QJsonObject());
  EXPECT_EQ(bare.value("seq"), 4);
  // The draft is turned into the live form on the way: Ann gets slot 1 from her place, and her
  // unset role and note are left out.
  EXPECT_EQ(bare.value("lineup").toArray(), (QJsonArray{QJsonObject{{"n", "Ann"}, {"slot", 1}}}));
  EXPECT_EQ(bare.value("deck").toObject(), deck.toJson());
  const DeckInk ink = DeckInk().add("board", arrow("a"));
  const QJsonObject focused = stateMessage(deck, draft, QString("Ann"), ink, LightState::defaults(), false, 5);
  EXPECT_EQ(focused.value("focus"), "Ann");
  EXPECT_EQ(focused.value("saved"), false);
  // The ink inside the message uses the same form that DeckInk reads, so it can be handed on
  // without conversion.
  EXPECT_EQ(DeckInk::fromJson(focused.value("ink")), ink);
}

TEST(BriefingLiveModels, PresencePayloadsAndSlideReports) {
  // Poll and answer appear only once a vote is given; until then the payload holds nothing but the
  // key.
  EXPECT_EQ(briefingPresencePayload("r1"), json(R"({"k":"r1"})").toObject());
  EXPECT_EQ(briefingPresencePayload("r1", QString("p1"), 2), json(R"({"k":"r1","poll":"p1","a":2})").toObject());
  EXPECT_EQ(briefingSlideReport("race", "Race", 2, 9), json(R"({"id":"race","title":"Race","index":2,"count":9})").toObject());
}

}  // namespace
}  // namespace qor
