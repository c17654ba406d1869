/*
 * Runs CalendarService against a fake backend: canned RPC and table answers go in, and both the
 * returned value and the request body are compared. A calendar window is built from two answers,
 * stage cards and the team calendar, merged into one list sorted by start. Event writes and RSVPs
 * are checked through what they send, stages through the route facts joined to their rows. Draft
 * validation and error texts need no backend, so they are plain tests over tables of cases.
 */
#include "app/core/calendar/calendar_service.h"
#include "lib/backend/backend_errors.h"
#include "app/core/errors/error_texts.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonArray>
#include <QTimeZone>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The window's first instant. Being in UTC, it is written with a trailing Z by the builders below,
// so the rows name the same moment on a machine in another zone.
const QDateTime kFrom(QDate(2026, 4, 1), QTime(0, 0), Qt::UTC);

// Builds one card of the stage answer. Without a deadline the key is left out, not sent as null.
QJsonObject stageCard(const char* id, const QDateTime& start, std::optional<QDateTime> deadline = std::nullopt,
                      const char* state = "upcoming") {
  QJsonObject o{{"id", id}, {"name", "Col Loop"}, {"stage_number", 4}, {"state", state}, {"mine", true},
                {"starts_at", start.toString(Qt::ISODate)}};
  if (deadline) o.insert("lineup_deadline", deadline->toString(Qt::ISODate));
  return o;
}

QJsonObject teamRow(const char* id, const QDateTime& start, const char* kind = "training",
                    std::optional<const char*> stage = std::nullopt) {
  QJsonObject o{{"id", id}, {"title", id}, {"kind", kind}, {"starts_at", start.toString(Qt::ISODate)}};
  if (stage) o.insert("stage_id", *stage);
  return o;
}

QStringList idsOf(const QList<CalendarEvent>& events) {
  QStringList ids;
  for (const CalendarEvent& e : events) ids << e.id;
  return ids;
}

class CalendarWindowTest : public FakeBackendServiceTest {
 protected:
  // Asks for the seven days from kFrom and waits for the result. No filter and a filter without
  // kinds are different arguments, and the first test passes both.
  CalendarRange window(std::optional<EventFilter> filter = std::nullopt) {
    return await(CalendarService::instance().calendarRange(kFrom, kFrom.addDays(7), filter));
  }
};

TEST_F(CalendarWindowTest, MergesBothSourcesWithTheTeamCalendarsFlagsInAStableOrder) {
  signIn();
  const QDateTime at = kFrom.addDays(2);
  // The deadlines probe the window's edges: s1's falls on its first instant and gives an event,
  // s2's falls exactly on its end and gives none. The deadline of s3 lies inside the window, but
  // that card is live and no deadline event is expected for it.
  backend.setRpcResult(
      "fn_stage_cards",
      QJsonObject{{"timezone", "Asia/Tokyo"},
                  {"cards", QJsonArray{stageCard("s1", at, kFrom), stageCard("s2", at, kFrom.addDays(7)),
                                       stageCard("s3", at.addDays(1), kFrom.addDays(1), "live")}}});
  // Row b stands before a here and still does in the result, so equal starts are not ordered by
  // id.
  backend.setRpcResult(
      "fn_team_calendar",
      QJsonObject{{"team_name", "Blue Train"},
                  {"can_manage", true},
                  {"timezone", "Europe/Paris"},
                  {"events", QJsonArray{teamRow("b", at, "training", "s1"), teamRow("a", at, "zrl", "s1"),
                                        teamRow("c", kFrom, "race", "s1"), teamRow("d", at, "social", "s3")}}});
  const CalendarRange range = window();
  // Equal starts keep the merge order: stage cards, deadlines, team events as answered.
  EXPECT_EQ(idsOf(range.events),
            (QStringList{"deadline_s1", "c", "stage_s1", "stage_s2", "b", "a", "d", "stage_s3"}));
  // Index 2 is stage_s1 and index 7 is stage_s3. The count covers linked team events of differing
  // kinds and days: b, a and c make 3 for s1, although c starts two days before the stage.
  EXPECT_EQ(range.events[2].teamEventCount, 3);
  EXPECT_EQ(range.events[7].teamEventCount, 1);
  EXPECT_TRUE(range.canManage);
  EXPECT_EQ(range.teamName, QStringLiteral("Blue Train"));
  EXPECT_EQ(range.timezone, QStringLiteral("Europe/Paris")) << "the team calendar's zone, not the cards'";

  // A filter by kind thins out the team events: b, a and d go, c stays. The stage and deadline
  // events remain.
  const CalendarRange races = window(EventFilter{{QStringLiteral("race")}});
  EXPECT_EQ(idsOf(races.events), (QStringList{"deadline_s1", "c", "stage_s1", "stage_s2", "stage_s3"}));
  EXPECT_EQ(idsOf(window(EventFilter{}).events).size(), 8);
  const QJsonObject sent = fakeParseJson(rpcRequests("fn_stage_cards").last().body).toObject();
  // Comparing the whole object makes an extra parameter fail too.
  EXPECT_EQ(sent, (QJsonObject{{"p_from", "2026-04-01T00:00:00.000Z"}, {"p_to", "2026-04-08T00:00:00.000Z"}}));
}

// A source that answers something that is neither an object nor null is no
// calendar: the window fails, it does not show an empty week.
TEST_F(CalendarWindowTest, AnAnswerThatIsNoPageFailsTheWindowAndNullIsEmpty) {
  signIn();
  backend.setRpcResult("fn_stage_cards", QJsonObject{{"cards", QJsonArray{stageCard("s1", kFrom.addDays(1))}}});
  // Null means there is no team calendar. The card still shows, managing is off, and with no zone
  // in either answer the range falls back to Europe/Copenhagen.
  backend.setRpcResult("fn_team_calendar", QJsonValue());
  const CalendarRange empty = window();
  EXPECT_EQ(idsOf(empty.events), QStringList{"stage_s1"});
  EXPECT_FALSE(empty.canManage);
  EXPECT_EQ(empty.timezone, QStringLiteral("Europe/Copenhagen"));
  // The bad value sits in one source while the other holds an object, so a throw can be pinned on
  // the value under test. The resets to an empty object keep it so from round to round.
  for (const QJsonValue& answer : {QJsonValue(QJsonArray{}), QJsonValue("busy"), QJsonValue(3)}) {
    backend.setRpcResult("fn_team_calendar", answer);
    EXPECT_ANY_THROW(window()) << "team calendar " << QJsonDocument(QJsonArray{answer}).toJson().toStdString();
    backend.setRpcResult("fn_team_calendar", QJsonObject{});
    backend.setRpcResult("fn_stage_cards", answer);
    EXPECT_ANY_THROW(window()) << "stage cards";
    backend.setRpcResult("fn_stage_cards", QJsonObject{});
  }
  backend.setRpcResult("fn_team_calendar", QJsonObject{{"events", QJsonArray{teamRow("x", kFrom)}}});
  backend.setRpcResult("fn_stage_cards", QJsonObject{{"cards", QJsonArray{QJsonObject{{"id", "s"}, {"name", 4}}}}});
  EXPECT_ANY_THROW(window()) << "a wrong type in one card fails the whole window";
}

TEST_F(CalendarWindowTest, TeamEventWritesSendTheDraftsParameters) {
  signIn();
  // The draft mixes what toParams has to normalise: outer spaces are trimmed, a text of spaces
  // alone becomes null, and the unset end and race are sent as null rather than left out.
  TeamEventDraft draft;
  draft.title = QStringLiteral("  Recon ride ");
  draft.kind = QStringLiteral("training");
  // 19:30 at an offset of 7200 seconds is 17:30 UTC, which is how p_starts_at is expected.
  draft.startsAt = QDateTime(QDate(2026, 4, 2), QTime(19, 30), QTimeZone(7200));
  draft.location = QStringLiteral("   ");
  draft.description = QStringLiteral(" Easy pace ");
  draft.stageId = QStringLiteral("s1");
  const QJsonObject params{{"p_title", "Recon ride"},    {"p_kind", "training"},
                           {"p_starts_at", "2026-04-02T17:30:00.000Z"}, {"p_ends_at", QJsonValue()},
                           {"p_location", QJsonValue()}, {"p_description", "Easy pace"},
                           {"p_stage", "s1"},            {"p_race", QJsonValue()}};
  EXPECT_EQ(draft.toParams(), params);

  backend.setRpcResult("fn_create_team_event", QJsonValue("ev-9"));
  EXPECT_EQ(await(CalendarService::instance().createEvent(draft)), QStringLiteral("ev-9"));
  EXPECT_EQ(fakeParseJson(rpcRequests("fn_create_team_event").last().body).toObject(), params);
  // Creating an event answers with the bare id as a string. An object holding the id is refused,
  // not searched.
  backend.setRpcResult("fn_create_team_event", QJsonObject{{"id", "ev-9"}});
  EXPECT_ANY_THROW(await(CalendarService::instance().createEvent(draft))) << "an answer that is no id";

  backend.setRpcResult("fn_update_team_event", QJsonValue());
  await(CalendarService::instance().updateEvent(QStringLiteral("ev-9"), draft));
  // An update sends the full set of parameters plus the event's id, so what the draft leaves empty
  // goes out as null here as well.
  QJsonObject updated = params;
  updated.insert("p_event", "ev-9");
  EXPECT_EQ(fakeParseJson(rpcRequests("fn_update_team_event").last().body).toObject(), updated);
  backend.setRpcResult("fn_delete_team_event", QJsonValue());
  await(CalendarService::instance().deleteEvent(QStringLiteral("ev-9")));
  EXPECT_EQ(fakeParseJson(rpcRequests("fn_delete_team_event").last().body).toObject(), (QJsonObject{{"p_event", "ev-9"}}));
}

TEST_F(CalendarWindowTest, AnRsvpIsTheSignedInUsersRowAnsweredInUtc) {
  // Signed out, the call must fail before it reaches the table, so this has to run ahead of
  // signIn.
  EXPECT_ANY_THROW(await(CalendarService::instance().rsvp(QStringLiteral("ev-1"), QStringLiteral("maybe"))));
  EXPECT_TRUE(tableRequests("event_rsvps").isEmpty()) << "no call without a user";
  const QString rider = signIn();
  backend.setTable("event_rsvps", {});
  await(CalendarService::instance().rsvp(QStringLiteral("ev-1"), QStringLiteral("maybe")));
  // The second answer for the same event is sent too, and last() below reads that one, hence
  // "accepted".
  await(CalendarService::instance().rsvp(QStringLiteral("ev-1"), QStringLiteral("accepted")));
  const QJsonObject sent = fakeParseJson(tableRequests("event_rsvps").last().body).toObject();
  EXPECT_EQ(sent.value("event_id"), "ev-1");
  EXPECT_EQ(sent.value("rider_id"), rider);
  EXPECT_EQ(sent.value("status"), "accepted");
  const QString at = sent.value("responded_at").toString();
  EXPECT_TRUE(at.endsWith(u'Z')) << at.toStdString();
  // The stamp must match the fixture's clock. Without the Z checked above, the text would be
  // parsed as local time and could name another moment.
  EXPECT_EQ(QDateTime::fromString(at, Qt::ISODateWithMs).toUTC(), clock.nowDateTime().toUTC());
}

TEST_F(CalendarWindowTest, StagesAreReadWithTheirColumnsAndRouteFacts) {
  signIn();
  // The small letter and the stray spaces do not stop the match with the route catalogue, which is
  // where the type and the link come from: the row carries neither.
  backend.setTable("stages", QJsonArray{QJsonObject{{"id", "s1"}, {"season_id", "x"}, {"world", "watopia "},
                                                    {"route_name", " Road to Sky"}, {"zwiftpower_event_id", 77}},
                                        QJsonObject{{"id", "s2"}, {"world", "Watopia"}, {"route_name", "Epic KOM"}}});
  const std::optional<Stage> stage = await(CalendarService::instance().stageById(QStringLiteral("s1")));
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->routeType, RouteType::hilly);
  EXPECT_EQ(stage->routeUrl, QStringLiteral("https://zwiftinsider.com/route/road-to-sky/"));
  EXPECT_EQ(stage->zwiftpowerEventId, 77);
  const std::optional<Stage> epic = await(CalendarService::instance().stageById(QStringLiteral("s2")));
  // The route has to be found first, or the missing link below could just as well mean a failed
  // lookup.
  ASSERT_TRUE(epic && epic->route);
  EXPECT_FALSE(epic->routeUrl) << "no slug, no route link";
  EXPECT_FALSE(await(CalendarService::instance().stageById(QStringLiteral("nope"))));
  backend.setTable("stages", QJsonArray{QJsonObject{{"id", "s1"}, {"season_id", "x"}, {"world", 3}}});
  EXPECT_ANY_THROW(await(CalendarService::instance().stagesForSeason(QStringLiteral("x"))));
}

TEST(TeamEventDrafts, ValidationRulesInOrder) {
  const QDateTime start(QDate(2026, 4, 2), QTime(19, 0));
  // Gives a fresh draft that is valid as it stands, which the first case proves by changing
  // nothing.
  auto draft = [&] {
    TeamEventDraft d;
    d.title = QStringLiteral("Recon");
    d.startsAt = start;
    return d;
  };
  // No message means the draft is valid. Lengths are measured after trimming: 120 letters between
  // two spaces are 122 characters and pass, 121 letters fail. An end equal to the start is
  // refused, one a minute later is accepted. The kind "zrl" can be read from the team calendar, as
  // the first test does, but a draft may not use it.
  const struct {
    std::function<void(TeamEventDraft&)> change;
    std::optional<QString> message;
  } cases[] = {
      {[](TeamEventDraft&) {}, std::nullopt},
      {[](TeamEventDraft& d) { d.title = QStringLiteral("   "); }, "Give the event a title"},
      {[](TeamEventDraft& d) { d.title = QStringLiteral(" ") + QString(120, u'x') + QStringLiteral(" "); }, std::nullopt},
      {[](TeamEventDraft& d) { d.title = QString(121, u'x'); }, "The title is at most 120 characters"},
      {[](TeamEventDraft& d) { d.kind = QStringLiteral("zrl"); }, "Pick what kind of event it is"},
      {[](TeamEventDraft& d) { d.kind = QStringLiteral("deadline"); }, "Pick what kind of event it is"},
      {[&](TeamEventDraft& d) { d.endsAt = start; }, "The end must be after the start"},
      {[&](TeamEventDraft& d) { d.endsAt = start.addSecs(-60); }, "The end must be after the start"},
      {[&](TeamEventDraft& d) { d.endsAt = start.addSecs(60); }, std::nullopt},
      {[](TeamEventDraft& d) { d.location = QString(201, u'x'); }, "The location is at most 200 characters"},
      {[](TeamEventDraft& d) { d.description = QString(2001, u'x'); }, "The description is at most 2000 characters"},
      {[](TeamEventDraft& d) { d.description = QString(2000, u'x') + QStringLiteral("  "); }, std::nullopt},
      {[](TeamEventDraft& d) {
         d.stageId = QStringLiteral("s");
         d.raceId = QStringLiteral("r");
       },
       "Link one stage or one race, not both"},
      {[](TeamEventDraft& d) {
         // Two faults at once, no title and an unknown kind: the title is checked first and its
         // message is the one returned.
         d.title.clear();
         d.kind = QStringLiteral("x");
       },
       "Give the event a title"},
  };
  int i = 0;
  for (const auto& c : cases) {
    TeamEventDraft d = draft();
    c.change(d);
    EXPECT_EQ(d.validate(), c.message) << "case " << i++;
  }
  EXPECT_EQ(teamEventKinds().size(), 7);
}

TEST(TeamEventErrors, CodesAndMessagesPickTheLine) {
  // Wraps a backend error as the exception_ptr the function takes. The status stays 400, so the
  // chosen line depends on the code and the message.
  auto rest = [](const char* code, const char* message) {
    return std::make_exception_ptr(
        backend::RestError(QString::fromUtf8(message), QString::fromLatin1(code), {}, {}, 400));
  };
  // The code picks a group and the message a line within it. Order counts: "only line-up staff may
  // plan ZRL" mentions both line-up staff and ZRL and gets the line-up text. Case counts too,
  // since "zrl rounds" in small letters falls back to the general staff line.
  const struct {
    std::exception_ptr error;
    const char* line;
  } cases[] = {
      {rest("42501", "caller is not on a team"), "You are not on a team"},
      {rest("42501", "only line-up staff may plan ZRL"), "Only your team's line-up staff can do that"},
      {rest("42501", "only riders can answer"), "Only the team's riders can answer"},
      {rest("42501", "ZRL rounds need staff"), "Only your team's staff can plan ZRL rounds"},
      {rest("42501", "zrl rounds need staff"), "Only your team's staff can add events"},
      {rest("42501", "denied"), "Only your team's staff can add events"},
      {rest("P0002", "ZRL round gone"), "This round was removed"},
      {rest("P0002", "no such stage"), "This stage is not published"},
      {rest("P0002", "gone"), "This event was removed"},
      {rest("23505", "duplicate"), "Could not save. Try again."},
      {std::make_exception_ptr(std::runtime_error("boom")), "Could not save. Try again."},
  };
  for (const auto& c : cases) EXPECT_EQ(teamEventErrorText(c.error), QString::fromUtf8(c.line)) << c.line;
  // The backend's own checks speak through the app's error line.
  EXPECT_EQ(teamEventErrorText(rest("P0001", "The title is at most 120 characters")),
            friendlyErrorText(rest("P0001", "The title is at most 120 characters")));
}

}  // namespace
}  // namespace qor::test
