/*
 * Checks how calendar JSON becomes stage cards, team calendar pages and calendar events, with no
 * backend or clock involved. The builders `card()` and `row()` give a valid record, and the tests
 * override single keys to see what that does. Three outcomes are kept apart: a default for a
 * missing or null value, a skipped record when its id or start cannot be read, and a
 * RecordFormatError that fails the whole answer.
 */
#include "app/core/calendar/calendar_event.h"
#include "app/core/calendar/calendar_service.h"
#include "app/core/calendar/team_calendar_page.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>
#include <QTimeZone>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// A QJsonDocument holds only an array or an object at its root, so the value is wrapped in an
// array; a null prints as `[null]`.
std::string compact(const QJsonValue& v) {
  return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}

// `insert` replaces a key that is already there, so `extra` wins over the defaults. Passing
// `QJsonValue()` sets a key to JSON null; it does not remove it.
QJsonObject card(QJsonObject extra = {}) {
  QJsonObject o{{"id", "s4"}, {"name", "Col Loop"}, {"stage_number", 4}, {"starts_at", "2026-04-01T18:00:00Z"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) o.insert(it.key(), it.value());
  return o;
}

TEST(StageCards, TitlesCancellationAndWhere) {
  const StageCard stage = *StageCard::tryFromMap(card());
  EXPECT_EQ(stage.title(), QStringLiteral("Stage 4 · Col Loop"));
  // The reason is trimmed before it becomes the description. One of spaces only gives no
  // description at all, as the next check shows, so a view need not handle blank text.
  const CalendarEvent cancelled = CalendarEvent::fromStageCard(
      *StageCard::tryFromMap(card({{"state", "cancelled"}, {"cancel_reason", "  Server outage \n"}})), 0);
  EXPECT_EQ(cancelled.title, QStringLiteral("Cancelled: Stage 4 · Col Loop"));
  EXPECT_EQ(cancelled.description, QStringLiteral("Server outage"));
  EXPECT_FALSE(CalendarEvent::fromStageCard(
                   *StageCard::tryFromMap(card({{"state", "cancelled"}, {"cancel_reason", "   "}})), 0)
                   .description);
  EXPECT_EQ(CalendarEvent::fromStageCard(stage, 0).location, QString()) << "no world or route: the empty text";
  // A blank route name is left out together with its separator, so only the world remains.
  EXPECT_EQ(StageCard::tryFromMap(card({{"world", "Watopia"}, {"route_name", " "}}))->where(), QStringLiteral("Watopia"));
  EXPECT_EQ(StageCard::tryFromMap(card({{"stage_number", QJsonValue()}}))->title(), QStringLiteral("Col Loop"));
  // The weekday kind changes more than the title: the id gets the prefix `race_`, and the card's
  // id goes to `raceId` while `stageId` stays unset. The card still carries stage number 4, but
  // the title does not show it.
  const StageCard race = *StageCard::tryFromMap(card({{"kind", "weekday"}, {"name", "Tempo Tuesday"}}));
  const CalendarEvent e = CalendarEvent::fromStageCard(race, 5);
  EXPECT_EQ(e.title, QStringLiteral("Weekday race · Tempo Tuesday"));
  EXPECT_EQ(e.id, QStringLiteral("race_s4"));
  EXPECT_EQ(e.raceId, QStringLiteral("s4"));
  EXPECT_FALSE(e.stageId);
  EXPECT_EQ(e.source, EventSource::stage);
  // With no stage number the deadline's title falls back on the card's name.
  const CalendarEvent deadline = CalendarEvent::deadline(*StageCard::tryFromMap(
      card({{"stage_number", QJsonValue()}, {"lineup_deadline", "2026-04-01T16:00:00+02:00"}})));
  EXPECT_EQ(deadline.title, QStringLiteral("Line-ups close · Col Loop"));
  // 16:00 at +02:00 is 14:00 UTC. The event ends 900 seconds, or 15 minutes, after the deadline.
  EXPECT_EQ(deadline.startsAt.toUTC(), QDateTime(QDate(2026, 4, 1), QTime(14, 0), Qt::UTC));
  EXPECT_EQ(deadline.startsAt.secsTo(*deadline.endsAt), 900);
  // A deadline has no location, unlike the stage event above, whose location is set but empty.
  EXPECT_FALSE(deadline.location);
}

TEST(StageCards, StatesAndSkippedCards) {
  // States are matched with their exact case. Null and unknown text such as "Cancelled" read as
  // upcoming instead of failing the card.
  const std::pair<QJsonValue, StageCardState> states[] = {
      {QJsonValue(), StageCardState::upcoming},          {"lineup_open", StageCardState::lineupOpen},
      {"live", StageCardState::live},                    {"results_pending", StageCardState::resultsPending},
      {"results", StageCardState::results},              {"no_results", StageCardState::noResults},
      {"cancelled", StageCardState::cancelled},          {"Cancelled", StageCardState::upcoming},
  };
  for (const auto& [text, state] : states)
    EXPECT_EQ(StageCard::tryFromMap(card({{"state", text}}))->state, state) << compact(text);
  // Seven entries go in and two come out. The bare number, the record with only an id, the numeric
  // id, the numeric start and the start "soon" are dropped one by one, without failing the page.
  const StageCardsPage page = StageCardsPage::fromResponse(QJsonObject{
      {"timezone", "America/New_York"},
      {"on_hold", true},
      {"cards", QJsonArray{card(), 7, QJsonObject{{"id", "x"}}, card({{"id", 3}}), card({{"starts_at", 12}}),
                           card({{"starts_at", "soon"}}), card({{"id", "s5"}})}}});
  ASSERT_EQ(page.cards.size(), 2);
  EXPECT_EQ(page.cards[1].id, QStringLiteral("s5"));
  EXPECT_EQ(page.timezone, QStringLiteral("America/New_York"));
  EXPECT_TRUE(page.onHold);
  // An answer that is not an object gives an empty page with the default time zone, even when it
  // is a list holding a valid card.
  for (const QJsonValue& answer : {QJsonValue(QJsonArray{card()}), QJsonValue("x"), QJsonValue()}) {
    const StageCardsPage empty = StageCardsPage::fromResponse(answer);
    EXPECT_TRUE(empty.cards.isEmpty());
    EXPECT_EQ(empty.timezone, QStringLiteral("Europe/Copenhagen"));
  }
}

// A present key of the wrong JSON type fails the whole answer; the lenient
// keys never do.
TEST(StageCards, AWrongTypeFailsTheAnswerExceptOnTheLenientKeys) {
  // One wrong key per record, so the printed record names the culprit. `divisions` fails in two
  // ways: when it is not a list, and when an object in the list has a `tier` given as text.
  const QJsonObject failing[] = {
      {{"name", 5}},        {{"kind", true}},          {{"stage_number", "4"}}, {{"world", 1}},
      {{"route_name", 2}},  {{"state", 3}},            {{"cancel_reason", 4}},  {{"mine", "yes"}},
      {{"season_id", 1}},   {{"season_name", 1}},      {{"stage_type", 1}},     {{"elevation_m", "300"}},
      {{"laps", "2"}},      {{"divisions", "A"}},      {{"divisions", QJsonArray{QJsonObject{{"tier", "1"}}}}},
  };
  for (const QJsonObject& bad : failing) {
    const QJsonObject answer{{"cards", QJsonArray{card(bad)}}};
    EXPECT_THROW(StageCardsPage::fromResponse(answer), RecordFormatError) << compact(bad);
  }
  EXPECT_THROW(StageCardsPage::fromResponse(QJsonObject{{"cards", "x"}}), RecordFormatError);
  EXPECT_THROW(StageCardsPage::fromResponse(QJsonObject{{"timezone", 1}}), RecordFormatError);
  // These wrong values leave a field unset or are passed over. For `divisions` that covers list
  // members that are not objects, in contrast to the two failing forms above.
  const QJsonObject lenient{{"lineup_deadline", 5}, {"distance_km", "far"}, {"divisions", QJsonArray{1, "x"}}};
  const StageCardsPage page = StageCardsPage::fromResponse(QJsonObject{{"cards", QJsonArray{card(lenient)}}});
  ASSERT_EQ(page.cards.size(), 1);
  EXPECT_FALSE(page.cards[0].lineupDeadline);
  EXPECT_FALSE(page.cards[0].distanceKm);
  // A distance may also come as numeric text, while `elevation_m` as text fails the answer.
  EXPECT_EQ(StageCard::tryFromMap(card({{"distance_km", "42.5"}}))->distanceKm, 42.5);
}

// The spaces around the title are there on purpose: the first row below has to come out trimmed.
QJsonObject row(QJsonObject extra = {}) {
  QJsonObject o{{"id", "t1"}, {"title", " Hill repeats "}, {"kind", "training"}, {"starts_at", "2026-04-02T17:00:00Z"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) o.insert(it.key(), it.value());
  return o;
}

TEST(TeamCalendar, RowsCarryThePagesFlagsAndTheirOwnParts) {
  // The first row tests its own parts, the second the fallbacks, and the third an empty `race`
  // object. The last two, a null id and a plain text, are there to be skipped.
  const TeamCalendarPage page = TeamCalendarPage::fromResponse(QJsonObject{
      {"team_id", "team-1"},
      {"team_name", "Blue Train"},
      {"timezone", "Europe/London"},
      {"can_manage", true},
      {"events",
       QJsonArray{row({{"my_rsvp", "maybe"},
                       {"rsvps", QJsonObject{{"accepted", 2.9}, {"maybe", 1}, {"declined", "4"}}},
                       {"starts_at_league", "18:00"},
                       {"stage", QJsonObject{{"stage_number", 3}, {"name", "Col"}, {"state", "upcoming"}}},
                       {"created_by", QJsonObject{{"id", "r1"}, {"name", "Ann"}}},
                       {"ends_at", 9}}),
                  row({{"id", "t2"}, {"title", "   "}, {"kind", QJsonValue()},
                       {"stage", QJsonObject{{"stage_number", "3"}, {"name", "Col"}}},
                       {"race", QJsonObject{{"name", "Tempo"}}}, {"created_by", "someone"}}),
                  row({{"race", QJsonObject{}}, {"id", "t3"}}), row({{"id", QJsonValue()}}), "row"}}});
  EXPECT_EQ(page.teamName, QStringLiteral("Blue Train"));
  EXPECT_TRUE(page.canManage);
  // Five entries less the two that cannot be read.
  ASSERT_EQ(page.events.size(), 3);
  const CalendarEvent& first = page.events[0];
  EXPECT_EQ(first.title, QStringLiteral("Hill repeats"));
  EXPECT_EQ(first.source, EventSource::teamEvent);
  // The right to manage, the team id and the time zone stand once on the page and are copied to
  // its events, so an event can be shown without its page.
  EXPECT_TRUE(first.canManage);
  EXPECT_EQ(first.teamId, QStringLiteral("team-1"));
  EXPECT_EQ(first.timezone, QStringLiteral("Europe/London"));
  EXPECT_EQ(first.myRsvp, QStringLiteral("maybe"));
  // 2.9 is cut to 2, not rounded to 3, and the text "4" counts as 0.
  EXPECT_EQ(first.rsvps.line(), QStringLiteral("Going 2 · Maybe 1 · Declined 0"));
  EXPECT_EQ(first.rsvps.shortLine(), QStringLiteral("2 going"));
  // The page also keeps the accepted count by event id, which must agree with the row's own count.
  EXPECT_EQ(page.accepted.value("t1"), 2);
  EXPECT_FALSE(first.endsAt);
  EXPECT_EQ(first.linkChip(), QStringLiteral("Stage 3"));
  // The city is the last part of the time zone name, here from Europe/London.
  EXPECT_EQ(first.leagueTimeLine(), QStringLiteral("18:00 London"));
  const CalendarEvent& second = page.events[1];
  // A blank title and a null kind get defaults, and a `created_by` that is plain text does not
  // fail the row.
  EXPECT_EQ(second.title, QStringLiteral("Team event"));
  EXPECT_EQ(second.kind, QStringLiteral("other"));
  EXPECT_EQ(second.typeLabel(), QStringLiteral("Other"));
  EXPECT_EQ(second.kindRgb(), 0x6B7280u);
  // This row has both a stage and a race, and the stage wins. As its number cannot be used, the
  // chip shows the stage's name.
  EXPECT_EQ(second.linkChip(), QStringLiteral("Col")) << "a text number is no number";
  // An empty `race` object still counts as a link, with "Race" in place of the missing name.
  EXPECT_EQ(page.events[2].linkChip(), QStringLiteral("Weekday · Race"));

  const TeamCalendarPage none = TeamCalendarPage::fromResponse(QJsonArray{});
  EXPECT_FALSE(none.teamId);
  EXPECT_FALSE(none.canManage);
  EXPECT_EQ(none.timezone, QStringLiteral("Europe/Copenhagen"));
  // Only the JSON value true gives the right to manage. The text "true" reads as false and does
  // not throw.
  EXPECT_FALSE(TeamCalendarPage::fromResponse(QJsonObject{{"can_manage", "true"}}).canManage);

  // Text keys are strict, including the names inside `stage`, `race` and `created_by`: one bad row
  // fails the whole page.
  const QJsonObject failing[] = {{{"title", 1}},    {{"kind", 2}},     {{"location", 3}},       {{"description", 4}},
                                 {{"stage_id", 5}}, {{"race_id", 6}},  {{"my_rsvp", 7}},        {{"starts_at_league", 8}},
                                 {{"stage", QJsonObject{{"name", 9}}}}, {{"race", QJsonObject{{"name", 1}}}},
                                 {{"created_by", QJsonObject{{"name", 2}}}}};
  for (const QJsonObject& bad : failing)
    EXPECT_THROW(TeamCalendarPage::fromResponse(QJsonObject{{"events", QJsonArray{row(bad)}}}), RecordFormatError)
        << compact(bad);
  EXPECT_THROW(TeamCalendarPage::fromResponse(QJsonObject{{"team_name", 1}}), RecordFormatError);
  EXPECT_THROW(TeamCalendarPage::fromResponse(QJsonObject{{"events", QJsonObject{}}}), RecordFormatError);
}

TEST(CalendarEventKinds, LabelsIconsAndColours) {
  // `rgb` is optional because a deadline has no colour. The unknown kind "picnic" stands for the
  // fallback that later or mistyped kinds get.
  const struct {
    const char* kind;
    const char* label;
    char16_t icon;
    std::optional<quint32> rgb;
  } kinds[] = {
      {"race", "Race", 0xe153, 0xF59E0B},         {"zrl", "ZRL", 0xea23, 0xF59E0B},
      {"training", "Training", 0xe52f, 0x22C55E}, {"recovery", "Recovery", 0xea78, 0x14B8A6},
      {"meeting", "Meeting", 0xf233, 0x3B82F6},   {"briefing", "Briefing", 0xf233, 0x3B82F6},
      {"social", "Social", 0xea65, 0xA855F7},     {"deadline", "Line-ups close", 0xe425, std::nullopt},
      {"picnic", "Other", 0xe935, 0x6B7280},
  };
  for (const auto& k : kinds) {
    CalendarEvent e;
    e.kind = QString::fromLatin1(k.kind);
    EXPECT_EQ(e.typeLabel(), QString::fromLatin1(k.label)) << k.kind;
    // The free function and the method must give the same label, so both are held to the same
    // column.
    EXPECT_EQ(kindLabel(e.kind), QString::fromLatin1(k.label)) << k.kind;
    EXPECT_EQ(e.typeIcon(), k.icon) << k.kind;
    EXPECT_EQ(e.kindRgb(), k.rgb) << k.kind;
    EXPECT_EQ(e.isZrl(), e.kind == u"zrl");
  }
  CalendarEvent noLeagueTime;
  EXPECT_FALSE(noLeagueTime.leagueTimeLine());
  noLeagueTime.startsAtLeague = QStringLiteral("19:30");
  // Without a time zone of its own the event names Copenhagen, in line with the pages' default
  // zone.
  EXPECT_EQ(noLeagueTime.leagueTimeLine(), QStringLiteral("19:30 Copenhagen"));
}

TEST(CalendarEventKinds, FiltersAcceptTheirKinds) {
  // A filter without kinds lets everything through, including kinds it does not know. `copyWith`
  // returns a new filter, and the checks on `all` after it show that the first one is unchanged.
  const EventFilter all;
  const EventFilter training = all.copyWith({QStringLiteral("training")});
  EXPECT_TRUE(all.showAll());
  EXPECT_TRUE(all.accepts(QStringLiteral("anything")));
  EXPECT_TRUE(training.accepts(QStringLiteral("training")));
  EXPECT_FALSE(training.accepts(QStringLiteral("race")));
  EXPECT_FALSE(training.showAll());
}

}  // namespace
}  // namespace qor::test
