/*
 * Feeds hand-built JSON to the ZRL record readers and compares the fields, labels and lines that
 * come out. The small builders make one readable round, which a test then bends by overriding
 * single keys, so each expectation hangs on the keys it names. Two kinds of bad input are kept
 * apart throughout: a value that cannot be read is skipped or replaced by a default, while a list
 * field of the wrong type throws RecordFormatError and fails the whole read. Times relative to now
 * are passed in as arguments, so the results do not depend on the clock.
 */
#include "app/core/utils/record_format_error.h"
#include "app/core/zrl/zrl_board.h"
#include "app/core/zrl/zrl_league.h"
#include "app/core/zrl/zrl_result.h"
#include "app/core/zrl/zrl_season_board.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

QJsonObject roundJson(QJsonObject extra = {}) {
  QJsonObject o{{"event_id", "e1"}, {"starts_at", "2026-11-04T18:00:00Z"}};
  // insert() replaces a key that is already there, so extra can override event_id and starts_at as
  // well as add fields.
  for (auto it = extra.begin(); it != extra.end(); ++it) o.insert(it.key(), it.value());
  return o;
}

ZrlRound roundOf(QJsonObject extra = {}) {
  // The result is dereferenced unchecked, so extra must leave an event_id and a starts_at that can
  // be read; unreadable rounds have to go through a board instead.
  return *ZrlRound::fromJson(roundJson(std::move(extra)));
}

// One entry of a round's availability members; effective is passed through as given, so a test can
// use a word that is no known answer.
QJsonObject member(const char* id, const char* name, const char* effective) {
  return {{"rider_id", id}, {"name", name}, {"effective", effective}};
}

TEST(ZrlBoardRecord, ShapesThatAreNoBoardGiveTheEmptyBoard) {
  // An array, a number and null are all accepted as answers: none of them throws, and the caller
  // gets a board with its defaults filled in.
  for (const QJsonValue& answer : {QJsonValue(QJsonArray{}), QJsonValue(42), QJsonValue(QJsonValue::Null)}) {
    const ZrlBoard board = ZrlBoard::fromResponse(answer);
    EXPECT_EQ(board.timezone, QStringLiteral("Europe/Copenhagen"));
    EXPECT_TRUE(board.rounds.isEmpty());
    EXPECT_EQ(board.caps, ZrlCaps{});
    EXPECT_FALSE(board.teamId);
  }
  // A timezone of spaces counts as missing, so the default replaces it.
  EXPECT_EQ(ZrlBoard::fromResponse(QJsonObject{{"timezone", "  "}}).timezone, QStringLiteral("Europe/Copenhagen"));
}

TEST(ZrlBoardRecord, AListFieldOfAnotherTypeFailsTheWholeRead) {
  EXPECT_THROW(ZrlBoard::fromResponse(QJsonObject{{"rounds", QJsonObject{}}}), RecordFormatError);
  // The bad list sits two levels down, in the lineup of a single round, and still fails the whole
  // board; that round is not merely skipped.
  EXPECT_THROW(ZrlBoard::fromResponse(QJsonObject{{"rounds", QJsonArray{roundJson({{"lineup", QJsonObject{{"starters", "x"}}}})}}}),
               RecordFormatError);
  EXPECT_THROW(ZrlSeasonBoard::fromResponse(QJsonObject{{"races", 3}}), RecordFormatError);
  EXPECT_THROW(ZrlSeasonBoard::fromResponse(QJsonObject{{"riders", "all"}}), RecordFormatError);
  // Null is the exception to the rule: it reads as an absent list.
  EXPECT_NO_THROW(ZrlBoard::fromResponse(QJsonObject{{"rounds", QJsonValue::Null}}));
}

TEST(ZrlBoardRecord, UnreadableRoundsAreSkippedInOrder) {
  // Of five entries two survive. The second has a number as its event_id, the third a start that
  // is no date, and the fourth is not an object; a and c keep their order.
  const ZrlBoard board = ZrlBoard::fromResponse(QJsonObject{
      {"caps", QJsonObject{{"zrl_lineup", true}, {"manage", "true"}}},
      {"rounds", QJsonArray{roundJson({{"event_id", "a"}}), roundJson({{"event_id", 42}}),
                            roundJson({{"event_id", "b"}, {"starts_at", "soon"}}), "x",
                            roundJson({{"event_id", "c"}})}}});
  ASSERT_EQ(board.rounds.size(), 2);
  EXPECT_EQ(board.rounds[0].eventId, QStringLiteral("a"));
  EXPECT_EQ(board.rounds[1].eventId, QStringLiteral("c"));
  EXPECT_TRUE(board.caps.zrlLineup);
  EXPECT_FALSE(board.caps.manage) << "only the JSON true counts";
  // The zrl_lineup right is enough for both roles here, since manage was read as false.
  EXPECT_TRUE(board.caps.lineupStaff());
  EXPECT_TRUE(board.caps.publisher());
  EXPECT_EQ(board.next()->eventId, QStringLiteral("a"));
}

TEST(ZrlRoundRecord, DefaultsAndMistypedFields) {
  // Each field falls back by itself: the text "3" gives round 1, a blank title gives the stock
  // one, and a null starters_wanted gives 5. The round as a whole stays readable.
  const ZrlRound r = roundOf({{"round", "3"}, {"title", "   "}, {"starters_wanted", QJsonValue::Null}});
  EXPECT_EQ(r.round, 1) << "a numeric text is no round number";
  EXPECT_EQ(r.startersWanted, 5);
  EXPECT_EQ(r.reservesMax, 2);
  EXPECT_EQ(r.title, QStringLiteral("ZRL round"));
  EXPECT_EQ(r.season, QStringLiteral("ZRL"));
  // A fraction is cut off, not rounded: 3.9 becomes 3.
  EXPECT_EQ(roundOf({{"round", 3.9}}).round, 3);
  // The JSON time is in UTC but the record holds local time, which matters to code that prints it
  // or compares its date.
  EXPECT_EQ(r.startsAt.timeSpec(), Qt::LocalTime);
}

TEST(ZrlRoundRecord, LabelsAndSlotLine) {
  EXPECT_EQ(roundOf({{"round", 3}}).columnLabel(), QStringLiteral("R3"));
  // The race number is added only when the round has one, so round 3 alone is R3 and its second
  // race R3·2.
  EXPECT_EQ(roundOf({{"round", 3}, {"race_number", 2}}).columnLabel(), QStringLiteral("R3·2"));
  EXPECT_EQ(roundOf({{"round", 3}, {"race_number", 2}}).roundLabel(), QStringLiteral("Round 3 · Race 2"));
  EXPECT_EQ(roundOf({{"my_slot", QJsonObject{{"reserve_rank", 2}, {"is_reserve", true}}}}).mySlotLine(),
            QStringLiteral("You're reserve 2"));
  EXPECT_EQ(roundOf({{"my_slot", QJsonObject{{"slot", 4}, {"race_role", "leader"}}}}).mySlotLine(),
            QStringLiteral("You're starting · slot 4 · ") + raceRoleLabel(RaceRole::leader));
  // A my_slot that is not an object gives no line, and neither throws nor fails the round.
  EXPECT_FALSE(roundOf({{"my_slot", "4"}}).mySlotLine());
  EXPECT_EQ(roundOf({{"my_set_by_name", "Ana"}, {"my_set_reason", "away"}}).mySetByLine(),
            QStringLiteral("set by Ana · away"));
}

TEST(ZrlRoundRecord, NotAnsweredAndConfirmedLines) {
  const auto withMembers = [](QJsonArray members) {
    return roundOf({{"availability", QJsonObject{{"counts", QJsonObject{{"yes", 1}}}, {"members", members}}}});
  };
  // Four of the five count as not answered: Mia and Ula are unknown, Tom's word is not recognised,
  // and Vik has no effective at all. The line names the first two in list order and adds the rest
  // as +2; Ada's yes keeps her out.
  const ZrlRound four = withMembers({member("1", "Mia", "unknown"), member("2", "Tom", "garbage"),
                                     member("0", "Ada", "yes"), member("3", "Ula", "unknown"),
                                     QJsonObject{{"rider_id", "4"}, {"name", "Vik"}}});
  EXPECT_EQ(four.notAnsweredLine(), QStringLiteral("Not answered: Mia, Tom +2"));
  EXPECT_EQ(four.availability->counts.value("yes"), 1);
  // Six entries although the JSON held only yes: the map is filled in for the other answers too,
  // so readers find a key for each.
  EXPECT_EQ(four.availability->counts.size(), 6);
  EXPECT_EQ(withMembers({member("1", "Mia", "unknown"), member("2", "Tom", "unknown")}).notAnsweredLine(),
            QStringLiteral("Not answered: Mia, Tom"));
  EXPECT_FALSE(roundOf().notAnsweredLine());
  // Without counts the line says the line-up is unpublished, instead of showing 0 of 5.
  EXPECT_EQ(roundOf().confirmedLine(), QStringLiteral("line-up not published yet"));
  EXPECT_EQ(roundOf({{"counts", QJsonObject{{"confirmed", 3}}}, {"starters_wanted", 4}}).confirmedLine(),
            QStringLiteral("line-up 3 of 4 confirmed"));
}

TEST(ZrlRoundRecord, WtrlLineAndUrgency) {
  const QDateTime now = QDateTime::fromString("2026-11-01T12:00:00Z", Qt::ISODate);
  // Builds a round whose deadline lies secs after now; a negative number puts it in the past. The
  // league's own wording of the deadline is always set, and the line prints that in place of the
  // date.
  const auto dueIn = [&](qint64 secs, QJsonObject extra = {}) {
    extra.insert("wtrl_deadline", now.addSecs(secs).toString(Qt::ISODateWithMs));
    extra.insert("wtrl_deadline_league", "Thu 19:00");
    return roundOf(extra);
  };
  struct Case {
    qint64 secs;
    const char* left;
  };
  // The time left is rounded down in its unit: 40 seconds are 0 min, and 47 h 59 min are 47 h.
  // Days begin at exactly 48 hours, and a deadline that is reached, with 0 seconds left, is
  // already overdue.
  for (const Case& c : {Case{30 * 60, "30 min"}, Case{40, "0 min"}, Case{47 * 3600 + 59 * 60, "47 h"},
                        Case{48 * 3600, "2 days"}, Case{0, "overdue"}, Case{-3600, "overdue"}})
    EXPECT_EQ(dueIn(c.secs).wtrlLine(now), QStringLiteral("Register on WTRL by Thu 19:00 · ") + c.left) << c.secs;
  // Urgent means less than 12 hours left: 11 h 59 min is, 12 h is not. An overdue deadline stays
  // urgent, and registering ends it whatever time is left.
  EXPECT_TRUE(dueIn(11 * 3600 + 59 * 60).wtrlUrgent(now));
  EXPECT_TRUE(dueIn(-60).wtrlUrgent(now));
  EXPECT_FALSE(dueIn(12 * 3600).wtrlUrgent(now));
  EXPECT_FALSE(dueIn(60, {{"wtrl_registered", true}}).wtrlUrgent(now));
  EXPECT_EQ(dueIn(60, {{"wtrl_registered", true}, {"wtrl_registered_by_name", "Ana"}}).wtrlLine(now),
            QStringLiteral("Registered on WTRL ✓ by Ana"));
  EXPECT_FALSE(roundOf().wtrlLine(now));
  QDateTime local(QDate(2026, 3, 5), QTime(9, 5));
  ZrlRound r = roundOf();
  // Set on the record directly, so there is no league wording and the line falls back to the local
  // date as day/month, here 5 March as 5/3.
  r.wtrlDeadline = local;
  EXPECT_EQ(r.wtrlLine(local.addDays(-3)), QStringLiteral("Register on WTRL by 5/3 09:05 · 3 days"));
}

TEST(ZrlRoundRecord, LineupPicksAndLeagueValue) {
  // The second starter is dropped because its rider_id is a number, and null reserves read as an
  // empty list. The first has no name and shows as Rider.
  const ZrlRound r = roundOf(
      {{"lineup", QJsonObject{{"starters", QJsonArray{QJsonObject{{"rider_id", "a"}, {"slot", 1}, {"race_role", "leader"}},
                                                      QJsonObject{{"rider_id", 7}}}},
                              {"reserves", QJsonValue::Null}}},
       {"category", "B"}, {"division", "Atlantic B2"}});
  ASSERT_EQ(r.lineup->starters.size(), 1);
  EXPECT_EQ(r.lineup->starters[0].nameWithRole(), QStringLiteral("Rider · ") + raceRoleLabel(RaceRole::leader));
  EXPECT_FALSE(r.lineup->starters[0].effective);
  EXPECT_TRUE(r.lineup->reserves.isEmpty());
  // With no structured fields the value is worked out from the old division text: Atlantic gives
  // yellow and B2 gives division 2. The league stays empty, as the text does not tell it.
  EXPECT_EQ(r.leagueValue(), (ZrlLeagueValue{std::nullopt, ZrlRegion::yellow, QStringLiteral("B"), 2}));
  // The displayed line keeps the old text as it was written, even though a region and number could
  // be read from it.
  EXPECT_EQ(r.categoryLine(), QStringLiteral("B · Atlantic B2"));
  // The league is matched without regard to case or outer spaces, so " OPEN " is read as open.
  const ZrlRound structured = roundOf({{"league", " OPEN "}, {"region", "yellow"}, {"category", "B"}, {"division_no", 2}});
  EXPECT_EQ(structured.categoryLine(), QStringLiteral("Open · Yellow · B2"));
  EXPECT_EQ(structured.leagueValue(), (ZrlLeagueValue{ZrlLeague::open, ZrlRegion::yellow, QStringLiteral("B"), 2}));
}

TEST(ZrlLeagueTexts, LeagueLineAndDivisionCode) {
  EXPECT_EQ(zrlLeagueLine(QStringLiteral("B"), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("Atlantic 2")),
            QStringLiteral("B · Atlantic 2"));
  // Category and number are joined into one code, B2, and a missing region leaves no empty gap
  // between separators.
  EXPECT_EQ(zrlLeagueLine(QStringLiteral("B"), 2, ZrlLeague::open, std::nullopt), QStringLiteral("Open · B2"));
  EXPECT_EQ(zrlLeagueLine(std::nullopt, std::nullopt, std::nullopt, std::nullopt), QString());
  EXPECT_EQ(zrlDivisionCode(std::nullopt, 3), QStringLiteral("3"));
  EXPECT_EQ(zrlDivisionCode(QStringLiteral("A"), std::nullopt), QStringLiteral("A"));
  EXPECT_FALSE(zrlDivisionCode(std::nullopt, std::nullopt));
  EXPECT_EQ(zrlFormatLine(QStringLiteral("race_of_truth")), QStringLiteral("Race of Truth"));
  // A format that is not known is shown as it came, so a new one still appears on screen.
  EXPECT_EQ(zrlFormatLine(QStringLiteral("crit")), QStringLiteral("crit"));
  EXPECT_FALSE(zrlFormatLine(std::nullopt));
  EXPECT_EQ(tryParseZrlRegion(QJsonValue(" Purple")), ZrlRegion::purple);
  EXPECT_FALSE(tryParseZrlRegion(QJsonValue(1)));
  EXPECT_EQ(zrlRegionNote(ZrlRegion::blue), zrlRegionNote(ZrlRegion::green));
  EXPECT_EQ(zrlRegionDebugText(ZrlRegion::red), QStringLiteral("ZrlRegion.red"));
}

TEST(ZrlLeagueTexts, LegacyDivisions) {
  // category is what the round already holds; expected lists what the text adds to it.
  struct Case {
    const char* text;
    std::optional<QString> category;
    LegacyDivision expected;
  };
  const QString b = QStringLiteral("B");
  // The round's own category decides how far the code B2 is believed. With none, both B and 2 are
  // taken; with B, only the 2 is new; with C the code contradicts it, so its number is dropped too
  // while the region stays. Three digits, as in 120, give no number, and neither does 0. A region
  // must be a whole word: redwood is not red.
  const Case cases[] = {
      {"ZRL Atlantic B2", std::nullopt, {ZrlRegion::yellow, b, 2}},
      {"ZRL Atlantic B2", b, {ZrlRegion::yellow, std::nullopt, 2}},
      {"ZRL Atlantic B2", QStringLiteral("C"), {ZrlRegion::yellow, std::nullopt, std::nullopt}},
      {"  7  ", std::nullopt, {std::nullopt, std::nullopt, 7}},
      {"A 120", std::nullopt, {std::nullopt, std::nullopt, std::nullopt}},
      {"APAC c 3", std::nullopt, {ZrlRegion::red, QStringLiteral("C"), 3}},
      {"redwood 0", std::nullopt, {std::nullopt, std::nullopt, std::nullopt}},
      {"   ", std::nullopt, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseLegacyDivision(QString::fromUtf8(c.text), c.category), c.expected) << c.text;
}

TEST(ZrlLeagueTexts, CategoryHints) {
  // Without a league the Open limits are shown. The women's text has the same W/kg but no watts.
  EXPECT_EQ(zrlCategoryHint(std::nullopt, QStringLiteral("B")),
            QStringLiteral("Open B: zFTP ≥ 3.36 W/kg and 200 W, or zMAP ≥ 4.1 W/kg"));
  EXPECT_EQ(zrlCategoryHint(ZrlLeague::women, QStringLiteral("B")),
            QStringLiteral("Women's B: zFTP ≥ 3.36 W/kg, or zMAP ≥ 4.1 W/kg"));
  EXPECT_EQ(zrlCategoryHint(ZrlLeague::open, QStringLiteral("C")),
            QStringLiteral("Open C: zFTP ≥ 2.625 W/kg and 150 W, or zMAP ≥ 3.2 W/kg"));
  EXPECT_EQ(zrlCategoryHint(ZrlLeague::women, QStringLiteral("D")), QStringLiteral("Women's D: below C"));
  // Categories are matched by exact case here, so "b" has no hint.
  EXPECT_FALSE(zrlCategoryHint(ZrlLeague::open, QStringLiteral("b")));
  EXPECT_FALSE(zrlCategoryHint(ZrlLeague::open, std::nullopt));
}

TEST(ZrlLeagueValueRecord, CopyWithReplacesOrClears) {
  const ZrlLeagueValue v{ZrlLeague::open, ZrlRegion::red, QStringLiteral("B"), 2};
  EXPECT_EQ(v.line(), QStringLiteral("Open · Red · B2"));
  // An empty optional given for region clears it, while a field left out, such as category, keeps
  // its value. That is how clearing and leaving alone are told apart.
  const ZrlLeagueValue cleared = v.copyWith({.region = std::optional<ZrlRegion>(), .divisionNo = 5});
  EXPECT_EQ(cleared, (ZrlLeagueValue{ZrlLeague::open, std::nullopt, QStringLiteral("B"), 5}));
  EXPECT_EQ(v.copyWith({}), v);
  EXPECT_EQ(ZrlLeagueValue{}.line(), QString());
  EXPECT_EQ((ZrlLeagueValue{std::nullopt, std::nullopt, QStringLiteral("C"), std::nullopt}).line(), QStringLiteral("C"));
}

TEST(ZrlResultRecord, PositionsAndPoints) {
  struct Case {
    qint64 position;
    const char* label;
  };
  // 11, 12 and 112 take th because the last two digits decide before the last one does; 22 and 101
  // follow their last digit.
  for (const Case& c : {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{11, "11th"}, Case{12, "12th"},
                        Case{22, "22nd"}, Case{101, "101st"}, Case{112, "112th"}})
    EXPECT_EQ(zrlOrdinal(c.position), QString::fromUtf8(c.label));
  EXPECT_EQ(ZrlResult::pointsText(42.0), QStringLiteral("42"));
  EXPECT_EQ(ZrlResult::pointsText(42.26), QStringLiteral("42.3"));
  // 7.25 is exact in binary, so this pins the tie itself: it goes up to 7.3, not to the even 7.2.
  EXPECT_EQ(ZrlResult::pointsText(7.25), QStringLiteral("7.3"));
  EXPECT_EQ(ZrlResult::pointsText(12.5), QStringLiteral("12.5"));
  // Points may come as text but the position may not: "42" is read here, while a position of "3"
  // below leaves no result at all.
  const auto result = ZrlResult::fromJson(QJsonObject{{"team_position", 3}, {"team_points", "42"}});
  EXPECT_EQ(result->line(), QStringLiteral("3rd · 42 pts"));
  EXPECT_EQ(result->source, QStringLiteral("manual"));
  EXPECT_FALSE(ZrlResult::fromJson(QJsonObject{{"team_position", "3"}}));
  EXPECT_FALSE(ZrlResult::fromJson(QJsonValue::Null));
}

TEST(ZrlSeasonBoardRecord, RacesMembersAndAnswers) {
  const ZrlSeasonBoard board = ZrlSeasonBoard::fromResponse(QJsonObject{
      {"seasons", QJsonArray{"ZRL 26", 4, "ZRL 25"}},
      {"riders", QJsonArray{QJsonObject{{"rider_id", "r1"}}, QJsonObject{{"rider_id", "r2"}, {"has_zwift_id", false}},
                            QJsonObject{{"rider_id", 3}}}},
      {"races",
       QJsonArray{
           roundJson({{"event_id", "x1"}, {"squad", "A"}, {"category", "B"}, {"division_no", 2},
                      {"league", "open"},
                      {"members", QJsonArray{QJsonObject{{"rider_id", "r1"}, {"status", "yes"}, {"effective", "yes"},
                                                         {"set_by_name", "Ana"}, {"set_reason", "asked in chat"}},
                                             QJsonObject{{"rider_id", "r2"}, {"has_zwift_id", QJsonValue::Null}}}},
                      {"my", QJsonObject{{"effective", "maybe"}, {"in_lineup", true}}},
                      {"result", QJsonObject{{"team_position", 2}}}}),
           roundJson({{"event_id", "x2"}, {"squad", "A"}, {"starts_at", "2026-11-11T18:00:00Z"}}),
           roundJson({{"event_id", "x3"}, {"starts_at", "2026-11-18T18:00:00Z"}, {"category", "C"},
                      {"starts_at_league", "Wed 19:00"}}),
       }}});
  EXPECT_EQ(board.seasons, (QStringList{"ZRL 26", "ZRL 25"}));
  ASSERT_EQ(board.riders.size(), 2);
  // Only an explicit false says the rider has no id; the null that r2 carries in the race reads as
  // true.
  EXPECT_FALSE(board.riders[1].hasZwiftId);
  ASSERT_EQ(board.races.size(), 3);
  const ZrlSeasonRace& first = board.races[0];
  EXPECT_EQ(first.member("r1")->answer.setByLine(), QStringLiteral("set by Ana · asked in chat"));
  EXPECT_EQ(first.member("r1")->answer.status, StageAvailability::yes);
  EXPECT_TRUE(first.member("r2")->hasZwiftId);
  // r2 is listed without any answer and gets the default one, so callers need not check for a
  // missing answer.
  EXPECT_EQ(first.member("r2")->answer, ZrlSeasonAnswer{});
  EXPECT_FALSE(first.member("zz"));
  EXPECT_TRUE(first.my->inLineup);
  EXPECT_EQ(first.my->effective, StageAvailability::maybe);
  EXPECT_EQ(first.result->teamPosition, 2);
  EXPECT_EQ(board.races[2].whenShort(), QStringLiteral("Wed 19:00"));
  // Two of the three races are left: x1 starts at exactly this moment, and x2 and x3 one and two
  // weeks later.
  EXPECT_EQ(board.upcoming(QDateTime::fromString("2026-11-04T18:00:00Z", Qt::ISODate)).size(), 2);
  const QMap<QString, QString> lines = board.leagueLines();
  // x2 is a later race of squad A with no league fields; its empty line must not wipe out the one
  // from x1. A race without a squad is filed under the empty key.
  EXPECT_EQ(lines.value("A"), QStringLiteral("Open · B2")) << "the squad keeps its last non-empty line";
  EXPECT_EQ(lines.value(""), QStringLiteral("C"));
}

TEST(ZrlSeasonBoardRecord, WhenShortAndRiderPlaces) {
  ZrlSeasonRace race;
  race.startsAt = QDateTime(QDate(2026, 11, 4), QTime(19, 0));
  EXPECT_EQ(race.whenShort(), QStringLiteral("4/11 19:00"));
  const ZrlSeasonRiderResults places = ZrlSeasonRiderResults::fromJson(QJsonObject{
      {"events", QJsonObject{{"e1", QJsonObject{{"r1", QJsonObject{{"position", 21}, {"category", "B"}}},
                                                {"r2", QJsonObject{{"position", "4"}}}}}}}});
  // A place is looked up by event and then rider. A position sent as text, or an unknown event,
  // gives no place rather than a 0.
  EXPECT_EQ(places.place("e1", "r1")->label(), QStringLiteral("21st"));
  EXPECT_FALSE(places.place("e1", "r2"));
  EXPECT_FALSE(places.place("e2", "r1"));
  EXPECT_TRUE(ZrlSeasonRiderResults::fromJson(QJsonArray{}).events.isEmpty());
}

}  // namespace
}  // namespace qor::test
