/*
 * Covers the calendar from raw answers to the merged list, and then CalendarService itself against
 * the fake backend. `mergeCalendarWindow` takes parsed stage cards and team events, adds the
 * line-up deadlines and returns one filtered list in order of start. The service tests sign in and
 * set tables or procedure results before they call the service, then inspect the request that was
 * sent. They also make one backend call fail, to show that the error reaches the caller and is not
 * turned into a short or empty list.
 */
#include "app/core/calendar/calendar_service.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

TEST(CalendarEvents, StageCardsGiveRacesAndTheUsersOpenDeadlines) {
  const QDateTime from = QDateTime(QDate(2026, 4, 1), QTime(0, 0), Qt::UTC);
  const QDateTime to = from.addDays(7);
  // Offsets are whole days from 1 April, so `card("late", 5, 4, true)` starts on 6 April and
  // closes its line-ups on 5 April.
  auto card = [&](const char* id, int dayOffset, std::optional<int> deadlineOffsetDays, bool mine,
                  const char* state = "upcoming") {
    QJsonObject o{{"id", id}, {"name", " Col Loop "}, {"stage_number", 4}, {"state", state}, {"mine", mine},
                  {"starts_at", from.addDays(dayOffset).toString(Qt::ISODate)}};
    if (deadlineOffsetDays) o.insert("lineup_deadline", from.addDays(*deadlineOffsetDays).toString(Qt::ISODate));
    return o;
  };
  // Of the five cards with a deadline, two yield an event. "late" falls inside the window and
  // "edge" exactly on its start; "out" falls exactly on the end, "theirs" is not the user's own
  // and "live" is past the line-up stage.
  const QJsonObject answer{
      {"cards", QJsonArray{card("late", 5, 4, true), card("edge", 3, 0, true), card("out", 8, 7, true),
                           card("theirs", 2, 1, false), card("live", 2, 1, true, "live"), QJsonObject{{"id", "nostart"}},
                           QJsonObject{{"id", "race9"}, {"kind", "weekday"}, {"name", "Tempo Tuesday"},
                                       {"starts_at", from.addDays(1).toString(Qt::ISODate)}, {"distance_km", 42}}}}};
  const QList<CalendarEvent> teamEvents = teamCalendarEventsFromResponse(
      QJsonObject{{"events", QJsonArray{QJsonObject{{"id", "t1"}, {"title", "   "}, {"stage_id", "late"},
                                                    {"starts_at", from.addDays(6).toString(Qt::ISODate)}}}}});
  // The window limits the deadlines, not the cards: "out" starts on day 8, after `to`, and is
  // still listed as `stage_out`.
  const QList<CalendarEvent> events = mergeCalendarWindow(stageCardsFromResponse(answer), teamEvents, from, to, {});
  QStringList ids;
  for (const CalendarEvent& e : events) ids << e.id;
  // Deadlines: from <= deadline < to, the user's own, upcoming or open; sorted by start.
  EXPECT_EQ(ids, (QStringList{"deadline_edge", "race_race9", "stage_theirs", "stage_live", "stage_edge",
                              "deadline_late", "stage_late", "t1", "stage_out"}));
  const CalendarEvent& weekday = events[1];
  EXPECT_EQ(weekday.title, QStringLiteral("Weekday race · Tempo Tuesday"));
  EXPECT_EQ(weekday.raceId, QStringLiteral("race9"));
  EXPECT_FALSE(weekday.stageId);
  // No end is given, so it is estimated from the 42 km, which makes 75 minutes.
  EXPECT_EQ(weekday.startsAt.secsTo(*weekday.endsAt), 75 * 60);
  EXPECT_EQ(events[0].title, QStringLiteral("Line-ups close · Stage 4"));
  // The team event names this stage in its `stage_id`, so the stage counts it, and the event still
  // has its own entry in the list.
  EXPECT_EQ(events[6].teamEventCount, 1);
  EXPECT_EQ(events[7].title, QStringLiteral("Team event"));
  EXPECT_EQ(events[7].kind, QStringLiteral("other"));

  EventFilter races;
  races.kinds = {QStringLiteral("race")};
  const QList<CalendarEvent> filtered = mergeCalendarWindow(stageCardsFromResponse(answer), teamEvents, from, to, races);
  // Nine entries less the one team event.
  EXPECT_EQ(filtered.size(), 8);  // the team event of kind "other" goes; deadlines count as races
}

TEST(CalendarEvents, EstimatedRaceLengthsAndDayLabels) {
  const struct {
    std::optional<double> km;
    qint64 minutes;
  } cases[] = {{std::nullopt, 45}, {0.0, 45}, {20.0, 45}, {35.0, 60}, {42.0, 75}, {60.1, 105}, {100.0, 150}, {1e300, 45}};
  // A missing distance is printed as -1 in the failure message.
  for (const auto& c : cases) EXPECT_EQ(estimatedRaceSeconds(c.km), c.minutes * 60) << c.km.value_or(-1);
  EXPECT_EQ(dayLabel(QDateTime(QDate(2026, 12, 27), QTime(9, 0))), QStringLiteral("Sun 27 Dec"));
}

class CalendarServiceTest : public FakeBackendServiceTest {};

TEST_F(CalendarServiceTest, AsksBothSourcesForTheWindowAndFailsWhenEitherFails) {
  signIn();
  backend.setRpcResult(QStringLiteral("fn_stage_cards"), QJsonObject{{"cards", QJsonArray()}});
  backend.setRpcResult(QStringLiteral("fn_team_calendar"), QJsonObject{{"events", QJsonArray()}});
  const QDateTime from(QDate(2026, 4, 1), QTime(10, 0), Qt::UTC);
  EXPECT_TRUE(await(CalendarService::instance().eventsForRange(from, from.addDays(7))).isEmpty());
  const QJsonObject sent = fakeParseJson(rpcRequests(QStringLiteral("fn_team_calendar")).last().body).toObject();
  // Times are sent in UTC with milliseconds and a Z.
  EXPECT_EQ(sent.value("p_from").toString(), QStringLiteral("2026-04-01T10:00:00.000Z"));
  EXPECT_EQ(sent.value("p_to").toString(), QStringLiteral("2026-04-08T10:00:00.000Z"));
  // Only the team calendar fails, and only once, while the stage cards still answer. The call must
  // throw all the same, or the user would take half a calendar for a full one.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_calendar"), 400, R"({"message":"no"})", 1);
  EXPECT_ANY_THROW(await(CalendarService::instance().eventsForRange(from, from.addDays(7))));
}

TEST(CalendarStage, ReadsItsStatusAndCancellation) {
  // Undefined stands for a row without the key and null for a key without a value; both read as
  // upcoming. Unlike a stage card's state, unknown text here reads as unknown, not as upcoming.
  const struct {
    QJsonValue status;
    StageStatus read;
  } cases[] = {{QJsonValue(QJsonValue::Undefined), StageStatus::upcoming},
               {QJsonValue(), StageStatus::upcoming},
               {"upcoming", StageStatus::upcoming},
               {"lineup_open", StageStatus::lineupOpen},
               {"in_progress", StageStatus::inProgress},
               {"completed", StageStatus::completed},
               {"Completed", StageStatus::unknown},
               {"scheduled", StageStatus::unknown},
               {7, StageStatus::unknown}};
  for (const auto& c : cases) {
    QJsonObject row{{"id", "s1"}};
    // Leaves the key out altogether, which keeps the undefined case distinct from the null one.
    if (!c.status.isUndefined()) row.insert("status", c.status);
    const std::optional<Stage> stage = Stage::fromJson(row);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->status, c.read) << QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString();
    EXPECT_EQ(stage->isCompleted(), c.read == StageStatus::completed);
  }
  const std::optional<Stage> called = Stage::fromJson({{"id", "s2"}, {"cancelled_at", "2026-03-20T18:00:00Z"}});
  ASSERT_TRUE(called);
  EXPECT_TRUE(called->isCancelled());
  EXPECT_EQ(called->cancelledAt->toUTC(), QDateTime(QDate(2026, 3, 20), QTime(18, 0), Qt::UTC));
  // A cancellation time that cannot be parsed leaves the stage readable and not cancelled.
  EXPECT_FALSE(Stage::fromJson({{"id", "s3"}, {"cancelled_at", "soon"}})->isCancelled());
}

TEST(CalendarStage, LapsAndEventIdsFromOutsideStayInRange) {
  // Views repeat the profile and list one item a lap: the count is held to 1 to 99.
  const std::pair<QJsonValue, qint64> laps[] = {
      {QJsonValue(3), 3},
      {QJsonValue("7"), 7},
      {QJsonValue(0), 1},
      {QJsonValue(-4), 1},
      {QJsonValue(100), 99},
      {QJsonValue(1e6), 99},
      {QJsonValue(qint64(9223372036854775807)), 99},
      {QJsonValue(), 1},
  };
  for (const auto& [value, read] : laps) {
    QJsonObject row{{"id", "s1"}};
    if (!value.isUndefined()) row.insert("laps", value);
    EXPECT_EQ(Stage::fromJson(row)->laps, read) << QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString();
  }
  // Ids are kept as text: a number is written out in digits and text is trimmed. 1e20 is beyond
  // the 64-bit range of about 9.2e18, so it gives no id.
  const std::pair<QJsonValue, std::optional<QString>> events[] = {
      {QJsonValue(12345), QStringLiteral("12345")},
      {QJsonValue(" 77 "), QStringLiteral("77")},
      {QJsonValue(1e20), std::nullopt},
      {QJsonValue(-1e300), std::nullopt},
  };
  for (const auto& [value, read] : events)
    EXPECT_EQ(Stage::fromJson({{"id", "s1"}, {"zp_event_id", value}})->zpEventId, read) << value.toDouble();
}

TEST_F(CalendarServiceTest, ReadsASeasonsStagesByNumberAndFailsWhenTheReadFails) {
  signIn();
  // The rows are stored out of order, with one from another season and one whose id is a number.
  // Only "b" and "a" can be read as stages of s1, and they must come back as "a", "b".
  backend.setTable(QStringLiteral("stages"),
                   QJsonArray{QJsonObject{{"id", "b"}, {"season_id", "s1"}, {"stage_number", 2}},
                              QJsonObject{{"id", "other"}, {"season_id", "s2"}, {"stage_number", 1}},
                              QJsonObject{{"id", 5}, {"season_id", "s1"}, {"stage_number", 3}},
                              QJsonObject{{"id", "a"}, {"season_id", "s1"}, {"stage_number", 1}}});
  const QList<Stage> stages = await(CalendarService::instance().stagesForSeason(QStringLiteral("s1")));
  QStringList ids;
  for (const Stage& s : stages) ids << s.id;
  EXPECT_EQ(ids, (QStringList{"a", "b"})) << "the season's readable rows, by stage number";
  const FakeRequest sent = tableRequests(QStringLiteral("stages")).last();
  EXPECT_EQ(sent.queryValue(u"season_id"), QStringLiteral("eq.s1"));
  // Only the start of the order is checked, which leaves room for further sort keys after the
  // stage number.
  EXPECT_TRUE(sent.queryValue(u"order").startsWith(QStringLiteral("stage_number.asc"))) << sent.rawQuery.toStdString();

  backend.failWith(QStringLiteral("/rest/v1/stages"), 500, R"({"message":"boom"})", 1);
  // A failed read has to throw, since an empty list would look like a season without stages.
  EXPECT_ANY_THROW(await(CalendarService::instance().stagesForSeason(QStringLiteral("s1"))));
}

}  // namespace
}  // namespace qor::test
