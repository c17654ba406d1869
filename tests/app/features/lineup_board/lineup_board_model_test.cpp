/*
 * Tests the lineup rules without widgets or a backend: moves on the board, the draft and its
 * forms, the warnings, and the reading of boards from JSON. The board model and the test share one
 * draft through a pointer, so a test can set picks directly, make a move and read the outcome from
 * the lists. Slots in model calls count from 1 while the draft's lists count from 0, so
 * tapStarter(2) concerns starters[1]. Warnings are compared as text, which fixes their order too.
 */
#include "app/features/lineup_board/models/lineup_board_model.h"
#include "app/features/lineup_board/models/lineup_checks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

#include <gtest/gtest.h>

namespace qor {
namespace {

LineupRider rider(const QString& id, std::optional<StageAvailability> answer = std::nullopt) {
  LineupRider r;
  r.riderId = id;
  r.name = id.toUpper();
  // Without an answer the availability stays unset, which is a state of its own and not the same
  // as "no".
  if (answer) r.availability = RiderAvailabilityInfo{*answer, std::nullopt, std::nullopt};
  return r;
}

// A board of riders a..j; the first `starters` start, then `reserves` reserves.
struct Board {
  // Shared with the model, so places and picks set after the model is built still count for it.
  std::shared_ptr<LineupDraft> draft = std::make_shared<LineupDraft>();
  QList<LineupRider> riders;
  // Built from the draft and the riders, so it must stay declared after both: members are
  // initialized in the order of declaration.
  LineupBoardModel model;

  // starters + reserves may not exceed the ten riders, as the loops index the list without a
  // check. Rider j gets climber as its default role, and the tests leave j unpicked at first.
  Board(int starters, int reserves, qint64 starterPlaces = 8, qint64 reservePlaces = 2)
      : riders(makeRiders()), model(draft, riders, {{QStringLiteral("j"), RaceRole::climber}}) {
    draft->starterPlaces = starterPlaces;
    draft->reservePlaces = reservePlaces;
    for (int i = 0; i < starters; ++i) draft->starters.append({riders[i], {}, {}, {}});
    for (int i = 0; i < reserves; ++i) draft->reserves.append({riders[starters + i], {}, {}, {}});
  }
  static QList<LineupRider> makeRiders() {
    QList<LineupRider> out;
    for (char c = 'a'; c <= 'j'; ++c) out.append(rider(QString(QLatin1Char(c))));
    return out;
  }
  QString starters() const { return ids(draft->starters); }
  QString reserves() const { return ids(draft->reserves); }
  // Ids are single letters, so one string such as "abcj" checks both who is picked and in what
  // order.
  static QString ids(const QList<LineupPick>& picks) {
    QString s;
    for (const LineupPick& p : picks) s += p.riderId();
    return s;
  }
};

TEST(LineupBoardModel, PlacementRule) {
  {  // a drop far past the end appends
    Board b(3, 0);
    // Slot 7 is beyond the three starters, so j lands in place 4 and no gap is left.
    EXPECT_TRUE(b.model.dropOnStarter("j", 7).ok);
    EXPECT_EQ(b.starters(), "abcj");
    EXPECT_EQ(b.draft->starters[3].role, RaceRole::climber);  // its default role
    EXPECT_FALSE(b.model.heldId());
  }
  {  // a full list refuses an empty slot and releases; an occupied one is replaced
    Board b(8, 0);
    // All eight places are taken and slot 9 holds nobody, so there is no one to replace.
    const BoardOutcome full = b.model.dropOnStarter("j", 9);
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.message, QStringLiteral("All 8 starting places are taken."));
    EXPECT_FALSE(b.model.heldId());
    b.draft->starters[2].role = RaceRole::leader;
    // Slot 3 holds c. With the list full a replacement still works, since the number of starters
    // stays 8.
    EXPECT_TRUE(b.model.dropOnStarter("j", 3).ok);
    EXPECT_EQ(b.starters(), "abjdefgh");
    QString pool;
    // Ten riders less the eight starters leave c and i; c returns to its old position before i,
    // not to the end.
    for (const LineupRider& r : b.model.unpicked()) pool += r.riderId;
    EXPECT_EQ(pool, "ci");  // c is back in the pool
    EXPECT_EQ(b.model.dropOnReserve("i", 1).ok, true);
    EXPECT_EQ(b.model.dropOnReserve("c", 5).ok, true);
    // i and c have filled both reserve places, and slot 5 is empty. A rider who is already a
    // starter is refused like one from the pool.
    EXPECT_EQ(b.model.dropOnReserve("a", 5).message, QStringLiteral("All 2 reserve places are taken."));
  }
  {  // a held starter moved to an empty slot goes to the end
    Board b(4, 0);
    EXPECT_TRUE(b.model.tapStarter(2).ok);
    EXPECT_EQ(b.model.heldFrom(), HeldFrom::starter);
    // b leaves place 2, c and d move up, and b is appended: abcd becomes acdb.
    EXPECT_TRUE(b.model.tapStarter(5).ok);
    EXPECT_EQ(b.starters(), "acdb");
  }
  {  // a held reserve swaps with a starter, keeping what each carries
    Board b(3, 1);
    b.draft->reserves[0].instructions = QStringLiteral("wait");
    b.model.tapReserve(1);
    EXPECT_EQ(b.model.heldFrom(), HeldFrom::reserve);
    // d comes from the reserves to b's place and b takes d's. The instruction "wait" travels with
    // d and does not stay with the reserve slot.
    EXPECT_TRUE(b.model.tapStarter(2).ok);
    EXPECT_EQ(b.starters(), "adc");
    EXPECT_EQ(b.reserves(), "b");
    EXPECT_EQ(b.draft->starters[1].instructions, QStringLiteral("wait"));
  }
  {  // tapping the held rider's slot, or the rider twice, releases
    Board b(2, 0);
    b.model.tapStarter(1);
    // Letting go of a held rider counts as a success, unlike the refused taps at the end of this
    // block.
    EXPECT_TRUE(b.model.tapStarter(1).ok);
    EXPECT_FALSE(b.model.heldId());
    b.model.tapRider("c");
    b.model.tapRider("c");
    EXPECT_FALSE(b.model.heldId());
    EXPECT_FALSE(b.model.tapRider("zz").ok);
    EXPECT_FALSE(b.model.tapStarter(5).ok);  // nothing held, empty slot
  }
}

TEST(LineupBoardModel, PendingOverrideServesOnlyThePlacementItWasAskedFor) {
  Board b(8, 0);
  // The rider is picked up first and the reason set second, since the reason belongs to the rider
  // held at that time.
  b.model.tapRider("j");
  b.model.setPendingOverride(QStringLiteral("Knows the course"));
  EXPECT_FALSE(b.model.tapStarter(9).ok);  // full: refused
  // A refused placement uses up the reason too. Otherwise it would wait and attach itself to the
  // next rider placed.
  EXPECT_FALSE(b.model.pendingOverride());
  b.model.tapRider("i");
  // i replaces a in slot 1, which works on a full board.
  EXPECT_TRUE(b.model.tapStarter(1).ok);
  EXPECT_FALSE(b.draft->starters[0].overrideReason);  // the reason for j did not reach i
  b.model.tapRider("j");
  b.model.setPendingOverride(QStringLiteral("ok"));
  EXPECT_TRUE(b.model.tapStarter(2).ok);
  EXPECT_EQ(b.draft->starters[1].overrideReason, QStringLiteral("ok"));
  EXPECT_FALSE(b.model.pendingOverride());
}

TEST(LineupBoardModel, EditsOfAPick) {
  Board b(2, 0);
  // Text of blanks alone is accepted but stored as no instructions.
  EXPECT_TRUE(b.model.setInstructions("a", QStringLiteral("   ")).ok);
  EXPECT_FALSE(b.draft->starters[0].instructions);
  b.model.setRole("a", RaceRole::leader);
  EXPECT_TRUE(b.model.setRole("a", std::nullopt).ok);
  EXPECT_FALSE(b.draft->starters[0].role);
  // j is not picked, so there is nothing to carry a role.
  EXPECT_FALSE(b.model.setRole("j", RaceRole::leader).ok);
  b.model.setOverride("b", QStringLiteral("  sure "));
  EXPECT_EQ(b.draft->starters[1].overrideReason, QStringLiteral("sure"));
  EXPECT_TRUE(b.draft->hasOverrides());
  b.model.tapRider("a");
  // Removing the rider in hand must also release the hold, or the next tap would place someone who
  // is no longer picked. A second removal finds no pick and is refused.
  EXPECT_TRUE(b.model.remove("a").ok);
  EXPECT_FALSE(b.model.heldId());
  EXPECT_FALSE(b.model.remove("a").ok);
}

TEST(LineupDraft, EntriesFingerprintAndOverrides) {
  LineupDraft d;
  // The fields of a pick are rider, role, instructions and override reason. B is injured and has a
  // reason of blanks alone; C is a reserve who answered maybe.
  d.starters = {{rider("A"), {}, QStringLiteral("  go  "), {}}, {rider("B", StageAvailability::injured), {}, {}, QStringLiteral("  ")}};
  d.reserves = {{rider("C", StageAvailability::maybe), RaceRole::roadCaptain, QStringLiteral(""), {}}};
  const QList<LineupEntry> entries = d.entries();
  ASSERT_EQ(entries.size(), 3);
  // Entries run through the starters and then the reserves. Starters are numbered from 1, so B has
  // slot 2, and reserves carry no slot.
  EXPECT_EQ(entries[1].slot, 2);
  EXPECT_FALSE(entries[2].slot);
  // Texts are trimmed, and unset or empty fields are left out of the JSON: A has no race_role, and
  // C's empty instructions do not appear.
  EXPECT_EQ(entries[0].toJson(), (QJsonObject{{"rider_id", "A"}, {"reserve", false}, {"slot", 1}, {"instructions", "go"}}));
  EXPECT_EQ(entries[2].toJson(), (QJsonObject{{"rider_id", "C"}, {"reserve", true}, {"race_role", "road_captain"}}));
  const QList<LineupPick> missing = d.missingOverrides();
  // Only B is missing a reason: blanks do not count as one, A has not answered, and maybe needs
  // none.
  ASSERT_EQ(missing.size(), 1);
  EXPECT_EQ(missing[0].riderId(), QStringLiteral("B"));
  EXPECT_FALSE(d.hasOverrides());
  // An empty draft gives an empty string, not an empty JSON array.
  EXPECT_EQ(LineupDraft().fingerprint(), QString());

  // The fingerprint is an escaped form: a separator inside a text cannot make
  // two different drafts read alike.
  LineupDraft x, y;
  // Both drafts hold the same pieces of text, cut at different places between the instructions and
  // the override reason.
  x.starters = {{rider("a"), {}, QStringLiteral("x|false|2"), {}}};
  y.starters = {{rider("a"), {}, QStringLiteral("x"), QStringLiteral("false|2")}};
  EXPECT_NE(x.fingerprint(), y.fingerprint());
  const QJsonArray rows = QJsonDocument::fromJson(d.fingerprint().toUtf8()).array();
  // Rows follow the order of entries(), so index 2 is C. Unlike in the entries, missing texts stay
  // in the row as empty strings, which keeps the columns in place.
  EXPECT_EQ(rows[2].toArray(), (QJsonArray{"C", true, QJsonValue(), "road_captain", "", ""}));
}

TEST(LineupDraft, FromBoardPicksARiderFlaggedTwiceOnce) {
  // Rider a has both a slot and the reserve flag. The flag wins, so a appears among the reserves
  // and not among the starters.
  const auto board = LineupBoard::fromJson(QJsonDocument::fromJson(R"({"stage_id":"s","team_id":"t",
      "limits":{"starters":6,"reserves":1},"riders":[
      {"rider_id":"b","pick":{"slot":2}},{"rider_id":"a","pick":{"slot":1,"reserve":true}},
      {"rider_id":"r","pick":{"reserve":true},"role":{"race_role":"leader","instructions":"hi"}}]})").object());
  ASSERT_TRUE(board);
  const LineupDraft d = LineupDraft::fromBoard(*board);
  EXPECT_EQ(d.starterPlaces, 6);
  EXPECT_EQ(Board::ids(d.starters), "b");
  // Two reserves are kept although the limit is 1: reading a board does not cut picks to the
  // places.
  EXPECT_EQ(Board::ids(d.reserves), "ar");
  EXPECT_EQ(d.reserves[1].role, RaceRole::leader);
  EXPECT_EQ(d.reserves[1].instructions, QStringLiteral("hi"));
}

TEST(LineupDraft, PlainText) {
  // An empty starters list shows a dash, while an empty reserves list drops its line.
  EXPECT_EQ(lineupAsText("T", {}, {}), QStringLiteral("T\nStarters: —"));
  // The number is the rider's slot and not a running count, so the list may start at 2. A rider
  // without a slot gets no number, one without a role no brackets.
  EXPECT_EQ(lineupAsText("T", {{"Ada", 2, RaceRole::leader}, {"Bo", 3, {}}}, {{"Cy", {}, {}}}),
            QStringLiteral("T\nStarters: 2 Ada (Leader) · 3 Bo\nReserves: Cy"));
}

TEST(LineupChecks, StageAndZrlWarnings) {
  auto codes = [](const QList<LineupWarning>& ws) {
    QStringList out;
    for (const LineupWarning& w : ws) out << w.debugText();
    return out.join(QStringLiteral("; "));
  };
  LineupDraft empty;
  // The draft has 8 places by default. With nobody picked, the missing leader is not reported.
  EXPECT_EQ(codes(LineupChecks::run(empty, BoardKind::stage)), QStringLiteral("empty_slots: 8 empty starter slots"));
  LineupDraft one;
  one.starters = {{rider("a"), {}, {}, {}}};
  // One starter leaves 8 - 1 = 7 empty places, and now the leader is missed.
  EXPECT_EQ(codes(LineupChecks::run(one, BoardKind::stage)),
            QStringLiteral("no_leader: No leader; empty_slots: 7 empty starter slots"));
  // The rule asks for at least 4 starters and for two roles. Three starters without roles break
  // the minimum and give one warning for each wanted role.
  BoardRules rule{QStringLiteral("race_of_truth"), 4, {RaceRole::leader, RaceRole::roadCaptain}};
  LineupDraft three;
  for (const char* id : {"a", "b", "c"}) three.starters.append({rider(id), {}, {}, {}});
  EXPECT_EQ(codes(LineupChecks::run(three, BoardKind::zrl, rule, 3)),
            QStringLiteral("below_min: Below 4 starters (Race of Truth); missing_role: No leader; missing_role: No road captain"));
  // Without a format the warning keeps its number and says "this format" instead of a name.
  rule.format.reset();
  EXPECT_EQ(LineupChecks::run(three, BoardKind::zrl, rule, 3)[0].text, QStringLiteral("Below 4 starters (this format)"));

  LineupDraft captains;
  captains.starters = {{rider("a", StageAvailability::yes), RaceRole::roadCaptain, {}, {}},
                       {rider("b", StageAvailability::no), RaceRole::leader, {}, QStringLiteral("fine")}};
  // One road captain starts and the other is a reserve, so the count of two covers both lists.
  captains.reserves = {{rider("c"), RaceRole::roadCaptain, {}, {}}};
  captains.starters[0].rider.hasZwiftId = false;
  captains.starters[0].rider.womenCategories = false;
  // The count of 2 passed in equals the number of starters, so no empty places are reported; the
  // draft's own default of 8 would leave some. Rider b is reported as out in spite of having an
  // override reason.
  EXPECT_EQ(codes(LineupChecks::run(captains, BoardKind::stage, std::nullopt, 2)),
            QStringLiteral("two_captains: Two road captains; out(b): Out"));
  // The same draft gains two warnings about a, which the stage check above left out. Those about a
  // come before the one about b, in the order of the starters.
  EXPECT_EQ(codes(LineupChecks::run(captains, BoardKind::zrl, std::nullopt, 2, ZrlLeague::women)),
            QStringLiteral("two_captains: Two road captains; no_zwift_id(a): No Zwift ID; "
                           "women_categories(a): Women's categories not set; out(b): Out"));
  const QList<LineupWarning> ws = LineupChecks::run(captains, BoardKind::stage, std::nullopt, 7);
  // The lookup turns b into the name shown before the colon. A warning about the whole lineup has
  // no rider and stands alone.
  EXPECT_EQ(LineupChecks::describe(ws, [](const QString& id) { return id == u"b" ? QStringLiteral("Ada") : QString(); }),
            QStringList({"Two road captains", "Ada: Out"}));
}

// Place counts from the backend size the board (one slot a place): they are
// read into the rule's range, 1 to 8 starters and 0 to 6 reserves.
TEST(LineupPlaces, OutsideCountsStayInTheRulesRange) {
  struct Case {
    const char* starters;
    const char* reserves;
    qint64 starterPlaces;
    qint64 reservePlaces;
  };
  // The first two rows hold the largest and smallest 64-bit numbers, the third lies just outside
  // the range (0 becomes 1, 7 becomes 6), and the last is inside and unchanged.
  const Case cases[] = {
      {"9223372036854775807", "-9223372036854775808", 8, 0},
      {"-9223372036854775808", "9223372036854775807", 1, 6},
      {"0", "7", 1, 6},
      {"5", "3", 5, 3},
  };
  for (const Case& c : cases) {
    // The numbers are pasted in as text, so the parser sees all their digits. The same object
    // serves as "limits" of a board and as "caps" of a context.
    const QByteArray places = QByteArray("{\"starters\":") + c.starters + ",\"reserves\":" + c.reserves + "}";
    const auto board = LineupBoard::fromJson(
        QJsonDocument::fromJson(R"({"stage_id":"s","team_id":"t","limits":)" + places + "}").object());
    ASSERT_TRUE(board) << places.constData();
    EXPECT_EQ(board->starterPlaces, c.starterPlaces) << places.constData();
    EXPECT_EQ(board->reservePlaces, c.reservePlaces) << places.constData();
    const auto ctx =
        LineupBoardContext::fromJson(QJsonDocument::fromJson(R"({"target_id":"z","caps":)" + places + "}").object());
    ASSERT_TRUE(ctx) << places.constData();
    EXPECT_EQ(ctx->starterPlaces, c.starterPlaces) << places.constData();
    EXPECT_EQ(ctx->reservePlaces, c.reservePlaces) << places.constData();
  }
  // A draft built by hand with the smallest count still checks without wrapping.
  LineupDraft draft;
  // Taking one starter from the smallest 64-bit number would overflow, so the count of empty
  // places must be guarded before subtracting.
  draft.starterPlaces = std::numeric_limits<qint64>::min();
  draft.starters = {{rider("a"), RaceRole::leader, {}, {}}};
  EXPECT_TRUE(LineupChecks::run(draft, BoardKind::stage).isEmpty());
  // The same limit, this time through the argument and not through the draft.
  EXPECT_TRUE(LineupChecks::run(draft, BoardKind::stage, std::nullopt, std::numeric_limits<qint64>::min()).isEmpty());
}

TEST(BoardContext, ReadsFlatRidersAndRules) {
  const auto ctx = LineupBoardContext::fromJson(QJsonDocument::fromJson(R"({"target_id":"z1",
      "rule":{"format":"points","wanted_roles":["leader","domestique","captain",7,"road_captain"]},
      "zrl":{"league":"  WoMen "},
      "riders":[{"rider_id":"  "},{"rider_id":"a","availability":"no","answer":"yes","condition":"injured","zrs":412.5}]})").object());
  ASSERT_TRUE(ctx);
  // No caps are given, so the context falls back to 6 starters and 2 reserves.
  EXPECT_EQ(ctx->starterPlaces, 6);
  EXPECT_EQ(ctx->reservePlaces, 2);
  // The league is read without regard to case or surrounding blanks.
  EXPECT_EQ(ctx->league, ZrlLeague::women);
  ASSERT_TRUE(ctx->rule);
  // "captain" and the number 7 are no known roles and are skipped; the others keep their order.
  EXPECT_EQ(ctx->rule->wantedRoles, (QList<RaceRole>{RaceRole::leader, RaceRole::domestique, RaceRole::roadCaptain}));
  // The rider whose id is blank is dropped, which leaves a.
  ASSERT_EQ(ctx->riders.size(), 1);
  // `availability` says no and `answer` says yes; the first one decides. The condition "injured"
  // is kept as text and does not change the result.
  EXPECT_EQ(ctx->riders[0].effective(), StageAvailability::no);
  EXPECT_EQ(ctx->riders[0].availability->condition, QStringLiteral("injured"));
  // 412.5 is rounded up to a whole number.
  EXPECT_EQ(valueLine(ctx->riders[0]), QStringLiteral("ZRS 413"));
  EXPECT_FALSE(LineupBoardContext::fromJson(QJsonObject{{"target_id", "   "}}));
  // An empty or missing kind reads as zrl, and so does the name in either case.
  for (const char* kind : {"ZRL", "", "zrl"}) EXPECT_EQ(parseBoardKind(QJsonValue(kind)), BoardKind::zrl);
  EXPECT_EQ(parseBoardKind(QJsonValue()), BoardKind::zrl);
  EXPECT_EQ(parseBoardKind(QJsonValue("stage")), BoardKind::stage);
  LineupRider r = rider("v");
  r.riderValue = 120;
  EXPECT_EQ(valueLine(r), QStringLiteral("Value 120"));
  r.riderValue = 0;
  // A value of 0 counts as having none, so there is no line at all.
  EXPECT_FALSE(valueLine(r));
  EXPECT_EQ(boardAvailabilityLabel(StageAvailability::yes), QStringLiteral("In"));
  EXPECT_EQ(boardAvailabilityLabel(std::nullopt), QStringLiteral("Not answered"));
}

}  // namespace
}  // namespace qor
