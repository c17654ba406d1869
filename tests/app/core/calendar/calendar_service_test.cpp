#include "app/core/calendar/calendar_event.h"
#include "app/core/calendar/calendar_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

QJsonObject card(const QString& id, const char* start, const QJsonObject& extra = {}) {
  QJsonObject c{{"id", id}, {"starts_at", start}, {"name", " Col Loop "}, {"stage_number", 4}};
  for (auto it = extra.begin(); it != extra.end(); ++it) c.insert(it.key(), it.value());
  return c;
}

TEST(CalendarEvents, StageCardsReadAsTheCalendarShowsThem) {
  const auto stage = StageCard::tryFromMap(card("s4", "2027-03-01T18:00:00Z", {{"distance_km", 42}}));
  ASSERT_TRUE(stage);
  const CalendarEvent e = CalendarEvent::fromStageCard(*stage, 2);
  EXPECT_EQ(e.id, QStringLiteral("stage_s4"));
  EXPECT_EQ(e.title, QStringLiteral("Stage 4 · Col Loop"));
  EXPECT_EQ(e.location, QString());  // no world or route: empty, not none
  EXPECT_EQ(e.startsAt.secsTo(*e.endsAt), 75 * 60);
  EXPECT_EQ(e.stageId, QStringLiteral("s4"));
  EXPECT_EQ(e.teamEventCount, 2);

  const auto race = StageCard::tryFromMap(card("r1", "2027-03-02T18:00:00Z",
                                               {{"kind", "weekday"}, {"name", "Tempo Tuesday"}, {"state", "cancelled"},
                                                {"cancel_reason", "  storm  "}}));
  const CalendarEvent r = CalendarEvent::fromStageCard(*race, 0);
  EXPECT_EQ(r.title, QStringLiteral("Cancelled: Weekday race · Tempo Tuesday"));
  EXPECT_EQ(r.description, QStringLiteral("storm"));
  EXPECT_FALSE(r.stageId);
  EXPECT_EQ(r.raceId, QStringLiteral("r1"));

  EXPECT_FALSE(StageCard::tryFromMap(QJsonObject{{"id", "x"}}));  // no start
  EXPECT_ANY_THROW(StageCard::tryFromMap(card("s", "2027-03-01T18:00:00Z", {{"world", 7}})));
  for (const auto& [km, minutes] : {std::pair{0.0, 45}, {20.0, 45}, {35.0, 60}, {60.1, 105}, {100.0, 150}})
    EXPECT_EQ(StageCard::estimatedMinutes(km), minutes) << km;
  EXPECT_EQ(StageCard::estimatedMinutes(1e300), 45);
}

TEST(CalendarEvents, TheWindowMergesStagesDeadlinesAndTeamEvents) {
  const QDateTime from(QDate(2027, 3, 1), QTime(0, 0), Qt::UTC);
  const QDateTime to = from.addDays(90);
  QList<StageCard> cards;
  cards << *StageCard::tryFromMap(card("s4", "2027-03-05T18:00:00Z", {{"mine", true}, {"lineup_deadline", "2027-03-04T18:00:00Z"}}));
  cards << *StageCard::tryFromMap(card("s5", "2027-03-12T18:00:00Z", {{"mine", false}, {"lineup_deadline", "2027-03-11T18:00:00Z"}}));
  cards << *StageCard::tryFromMap(card("s6", "2027-03-19T18:00:00Z",
                                       {{"mine", true}, {"state", "results"}, {"lineup_deadline", "2027-03-18T18:00:00Z"}}));
  const QList<CalendarEvent> team = teamCalendarFromResponse(QJsonObject{
      {"team_id", "t1"},
      {"events", QJsonArray{QJsonObject{{"id", "e1"}, {"starts_at", "2027-03-02T18:00:00Z"}, {"title", "  "},
                                        {"stage_id", "s4"}},
                            QJsonObject{{"id", "e2"}}, 5}}});
  ASSERT_EQ(team.size(), 1);
  EXPECT_EQ(team[0].title, QStringLiteral("Team event"));
  EXPECT_EQ(team[0].kind, QStringLiteral("other"));

  const QList<CalendarEvent> all = CalendarService::merge(cards, team, from, to, std::nullopt);
  QStringList ids;
  for (const CalendarEvent& e : all) ids << e.id;
  EXPECT_EQ(ids, (QStringList{"e1", "deadline_s4", "stage_s4", "stage_s5", "stage_s6"}));
  EXPECT_EQ(all[2].teamEventCount, 1);
  EXPECT_EQ(all[1].title, QStringLiteral("Line-ups close · Stage 4"));

  EventFilter races{{QStringLiteral("race")}};
  const QList<CalendarEvent> filtered = CalendarService::merge(cards, team, from, to, races);
  EXPECT_EQ(filtered.size(), 4);  // the deadline counts as a race

  const QJsonObject params = CalendarService::windowParams(from, to);
  EXPECT_EQ(params.value("p_from").toString(), QStringLiteral("2027-03-01T00:00:00.000Z"));
}

}  // namespace
}  // namespace qor
