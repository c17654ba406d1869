/*
 * Runs the team calendar over the fake's tables: one procedure lists events, three others create,
 * change and delete them. Each call resolves the caller's team through fakeTeamOf and works only
 * on that team's rows; the writing ones then pass the staff check before they touch a table.
 * Listed events are a join made per call, with the answers, stage and race looked up afresh, so
 * nothing derived is stored. Tables are read as copies, and a change takes effect only once
 * setTable writes the copy back.
 */
#include "tests/support/fake_backend/fake_calendar.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_row_fields.h"
#include "tests/support/fake_backend/fake_rpc.h"
#include "tests/support/fake_backend/fake_zrl.h"

#include <QJsonArray>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace qor::test {

namespace {

const QString kEvents = QStringLiteral("team_events");
const QString kRsvps = QStringLiteral("event_rsvps");
// The kinds a caller may write. Rounds of kind "zrl" are not among them, so create and update
// refuse that kind.
const QStringList kKinds = {QStringLiteral("race"),     QStringLiteral("briefing"), QStringLiteral("training"),
                            QStringLiteral("recovery"), QStringLiteral("meeting"),  QStringLiteral("social"),
                            QStringLiteral("other")};
// The parameters create and update have in common; update adds p_event to a copy. Each one is also
// read by invalid or fillRow, so a new field needs an entry here and a line in fillRow.
const QStringList kFields = {QStringLiteral("p_title"),    QStringLiteral("p_kind"),        QStringLiteral("p_starts_at"),
                             QStringLiteral("p_ends_at"),  QStringLiteral("p_location"),    QStringLiteral("p_description"),
                             QStringLiteral("p_stage"),    QStringLiteral("p_race")};

// Null, missing or malformed text gives an invalid QDateTime instead of an error, so callers test
// isValid where it matters. For a window bound, invalid means there is no bound.
QDateTime instant(const QJsonValue& value) {
  return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// Only the owner counts as staff here; riders of the team can read the calendar but not write it.
bool isStaff(const QJsonObject& team, const QString& userId) {
  return text(team, "owner_id") == userId;
}

// Turns a stored event into the form the calendar answers with, working on its own copy of the
// row. The user id serves only to pick out that person's own answer; the counts cover everybody.
QJsonObject rowWithAnswers(const FakeBackend& backend, QJsonObject row, const QString& userId) {
  const QString id = text(row, "id");
  qint64 accepted = 0, maybe = 0, declined = 0;
  // A default QJsonValue is null, which is what my_rsvp stays when the user has not answered.
  QJsonValue mine;
  for (const QJsonValue& v : backend.table(kRsvps)) {
    const QJsonObject answer = v.toObject();
    if (text(answer, "event_id") != id) continue;
    const QString status = text(answer, "status");
    if (status == u"accepted") ++accepted;
    if (status == u"maybe") ++maybe;
    if (status == u"declined") ++declined;
    if (text(answer, "rider_id") == userId) mine = status;
  }
  row.insert(QStringLiteral("my_rsvp"), mine);
  row.insert(QStringLiteral("rsvps"), QJsonObject{{QStringLiteral("accepted"), accepted},
                                                  {QStringLiteral("maybe"), maybe},
                                                  {QStringLiteral("declined"), declined}});
  const QDateTime start = instant(row.value(QStringLiteral("starts_at")));
  // The league's clock time follows London's summer time: a start at 18:00 UTC reads "18:00" in
  // January and "19:00" in July. Without a valid start the key is left out.
  if (start.isValid())
    row.insert(QStringLiteral("starts_at_league"),
               start.toTimeZone(QTimeZone("Europe/London")).toString(QStringLiteral("HH:mm")));
  // A stage id that matches no row adds no "stage" object, and the event is still listed; the race
  // below is handled likewise.
  if (isSet(row, "stage_id"))
    for (const QJsonValue& s : backend.table(QStringLiteral("stages")))
      if (text(s.toObject(), "id") == text(row, "stage_id"))
        row.insert(QStringLiteral("stage"), QJsonObject{{QStringLiteral("stage_number"), s.toObject().value("stage_number")},
                                                        {QStringLiteral("name"), s.toObject().value("name")}});
  if (isSet(row, "race_id"))
    for (const QJsonValue& r : backend.table(QStringLiteral("races")))
      if (text(r.toObject(), "id") == text(row, "race_id"))
        row.insert(QStringLiteral("race"), QJsonObject{{QStringLiteral("name"), r.toObject().value("name")}});
  // The calendar names the team once at its top level, so the rows drop it. This must come after
  // the caller has filtered on team_id.
  row.remove(QStringLiteral("team_id"));
  return row;
}

// The procedure accepts two parameter sets, with and without p_stage. A caller without a team gets
// an empty calendar that can't be managed, not an error.
FakeReply teamCalendar(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const bool window = fakeHasParameters(args, {QStringLiteral("p_from"), QStringLiteral("p_to")});
  const bool stage =
      fakeHasParameters(args, {QStringLiteral("p_from"), QStringLiteral("p_to"), QStringLiteral("p_stage")});
  if (!window && !stage) return fakeUnknownFunction(QStringLiteral("fn_team_calendar"), args);
  const std::optional<QJsonObject> team = fakeTeamOf(backend, request.userId);
  if (!team)
    return FakeReply::json(QJsonObject{{QStringLiteral("timezone"), QStringLiteral("Europe/London")},
                                       {QStringLiteral("can_manage"), false},
                                       {QStringLiteral("events"), QJsonArray()}});
  const QString teamId = text(*team, "id");
  const QDateTime from = instant(args.value(QStringLiteral("p_from")));
  const QDateTime to = instant(args.value(QStringLiteral("p_to")));
  const QString stageId = args.value(QStringLiteral("p_stage")).toString();
  std::vector<std::pair<QDateTime, QJsonObject>> rows;
  // The ZRL rows join a local copy for this answer only and are never written to the events table;
  // they go through the same team and window filters as the rest.
  QJsonArray teamEvents = backend.table(kEvents);
  for (const QJsonValue& v : fakeZrlCalendarRows(backend, teamId)) teamEvents.append(v);
  for (const QJsonValue& v : teamEvents) {
    const QJsonObject row = v.toObject();
    if (text(row, "team_id") != teamId) continue;
    const QDateTime start = instant(row.value(QStringLiteral("starts_at")));
    // A given stage replaces the window altogether, so its events are listed whatever their start.
    // A null or empty p_stage reads as an empty string and falls back to the window.
    if (stage && !stageId.isEmpty()) {
      if (text(row, "stage_id") != stageId) continue;
    } else if (!start.isValid() || (from.isValid() && start < from) || (to.isValid() && start >= to)) {
      continue;
    }
    rows.emplace_back(start, rowWithAnswers(backend, row, request.userId));
  }
  // Stable, so events with the same start keep their order: the team's own before the ZRL rows.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QJsonArray events;
  for (const auto& [at, row] : rows) events.append(row);
  return FakeReply::json(QJsonObject{{QStringLiteral("team_id"), teamId},
                                     {QStringLiteral("team_name"), text(*team, "name")},
                                     {QStringLiteral("timezone"), QStringLiteral("Europe/London")},
                                     {QStringLiteral("can_manage"), isStaff(*team, request.userId)},
                                     {QStringLiteral("events"), events}});
}

// The refusal for a caller who may not write the team's events, else none.
std::optional<FakeReply> refusal(const std::optional<QJsonObject>& team, const QString& userId) {
  // The missing team is tested first because the next check dereferences it; callers rely on the
  // same order when they use *team after this returns none.
  if (!team) return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("not on a team"));
  if (!isStaff(*team, userId))
    return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("only staff can add events"));
  return std::nullopt;
}

// Checks the fields create and update share and returns the first refusal, or none. The start is
// validated before the end because the end is compared with it.
std::optional<FakeReply> invalid(const QJsonObject& args) {
  if (args.value(QStringLiteral("p_title")).toString().trimmed().isEmpty())
    return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("Give the event a title"));
  if (!kKinds.contains(args.value(QStringLiteral("p_kind")).toString()))
    return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("Pick what kind of event it is"));
  const QDateTime start = instant(args.value(QStringLiteral("p_starts_at")));
  if (!start.isValid()) return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("no start"));
  const QJsonValue end = args.value(QStringLiteral("p_ends_at"));
  // A null end is allowed. Otherwise it must be strictly later, so an end equal to the start is
  // refused, as is text that doesn't parse.
  if (!end.isNull() && !(instant(end) > start))
    return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("The end must be after the start"));
  return std::nullopt;
}

// Overwrites all eight columns, so an update replaces the event instead of patching it: a null
// p_location clears a stored location. The id, team and creation columns are untouched.
void fillRow(QJsonObject& row, const QJsonObject& args) {
  const auto put = [&](const char* column, const char* param) {
    row.insert(QLatin1StringView(column), args.value(QLatin1StringView(param)));
  };
  row.insert(QStringLiteral("title"), args.value(QStringLiteral("p_title")).toString().trimmed());
  put("kind", "p_kind");
  put("starts_at", "p_starts_at");
  put("ends_at", "p_ends_at");
  put("location", "p_location");
  put("description", "p_description");
  put("stage_id", "p_stage");
  put("race_id", "p_race");
}

FakeReply createEvent(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!fakeHasParameters(args, kFields)) return fakeUnknownFunction(QStringLiteral("fn_create_team_event"), args);
  const std::optional<QJsonObject> team = fakeTeamOf(backend, request.userId);
  if (auto refused = refusal(team, request.userId)) return *refused;
  if (auto bad = invalid(args)) return *bad;
  QJsonObject row{{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                  {QStringLiteral("team_id"), text(*team, "id")},
                  {QStringLiteral("created_by"), request.userId},
                  {QStringLiteral("created_at"), clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs)}};
  fillRow(row, args);
  QJsonArray rows = backend.table(kEvents);
  rows.append(row);
  backend.setTable(kEvents, rows);
  return FakeReply::json(row.value(QStringLiteral("id")));
}

// The index of the caller's team's event `id` in the table, or -1.
qsizetype findEvent(const QJsonArray& rows, const QString& id, const QString& teamId) {
  for (qsizetype i = 0; i < rows.size(); ++i)
    if (text(rows[i].toObject(), "id") == id && text(rows[i].toObject(), "team_id") == teamId) return i;
  return -1;
}

FakeReply updateEvent(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  QStringList expected = kFields;
  expected.append(QStringLiteral("p_event"));
  if (!fakeHasParameters(args, expected)) return fakeUnknownFunction(QStringLiteral("fn_update_team_event"), args);
  const std::optional<QJsonObject> team = fakeTeamOf(backend, request.userId);
  if (auto refused = refusal(team, request.userId)) return *refused;
  QJsonArray rows = backend.table(kEvents);
  // The lookup also matches the team, so another team's event is answered as "no such event", just
  // like an unknown id.
  const qsizetype at = findEvent(rows, args.value(QStringLiteral("p_event")).toString(), text(*team, "id"));
  if (at < 0) return FakeReply::restError(400, QStringLiteral("P0002"), QStringLiteral("no such event"));
  if (auto bad = invalid(args)) return *bad;
  QJsonObject row = rows[at].toObject();
  fillRow(row, args);
  rows[at] = row;
  backend.setTable(kEvents, rows);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply deleteEvent(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!fakeHasParameters(args, {QStringLiteral("p_event")}))
    return fakeUnknownFunction(QStringLiteral("fn_delete_team_event"), args);
  const std::optional<QJsonObject> team = fakeTeamOf(backend, request.userId);
  if (auto refused = refusal(team, request.userId)) return *refused;
  const QString id = args.value(QStringLiteral("p_event")).toString();
  QJsonArray rows = backend.table(kEvents);
  const qsizetype at = findEvent(rows, id, text(*team, "id"));
  if (at < 0) {
    // A ZRL round is a team event of kind "zrl": its answers and line-up go with it.
    if (deleteFakeZrlRound(backend, id, request.userId)) return FakeReply::json(QJsonValue::Null);
    return FakeReply::restError(400, QStringLiteral("P0002"), QStringLiteral("no such event"));
  }
  rows.removeAt(at);
  backend.setTable(kEvents, rows);
  // The answers refer to the event by id and are kept in their own table, so they are removed here
  // by keeping every row that belongs to another event.
  QJsonArray answers;
  for (const QJsonValue& v : backend.table(kRsvps))
    if (text(v.toObject(), "event_id") != id) answers.append(v);
  backend.setTable(kRsvps, answers);
  return FakeReply::json(QJsonValue::Null);
}

}  // namespace

// Ownership is looked for first and wins over a rider row, so someone who owns one team and rides
// for another gets the owned one. An empty user id has no team.
std::optional<QJsonObject> fakeTeamOf(const FakeBackend& backend, const QString& userId) {
  if (userId.isEmpty()) return std::nullopt;
  const QJsonArray teams = backend.table(QStringLiteral("teams"));
  for (const QJsonValue& v : teams) {
    const QJsonObject team = v.toObject();
    if (text(team, "owner_id") == userId && !isSet(team, "dissolved_at")) return team;
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject row = v.toObject();
    // A rider row without a status counts as active; any other status than "active" is skipped and
    // the search goes on.
    if (text(row, "rider_id") != userId || (isSet(row, "status") && text(row, "status") != u"active")) continue;
    for (const QJsonValue& t : teams)
      if (text(t.toObject(), "id") == text(row, "team_id")) return t.toObject();
  }
  return std::nullopt;
}

// Calls the registered handlers directly, with a request built for the given user, so a procedure
// programmed by a test is the one that answers. The same bounds go to both procedures.
FakeCalendarWindow fakeCalendarWindow(FakeBackend& backend, const QString& userId, const QDateTime& from,
                                      const QDateTime& to) {
  const QJsonObject args{{QStringLiteral("p_from"), from.toUTC().toString(Qt::ISODateWithMs)},
                         {QStringLiteral("p_to"), to.toUTC().toString(Qt::ISODateWithMs)}};
  const auto answer = [&](const QString& procedure) {
    const FakeRpcHandler handler = backend.rpc().handler(procedure);
    // A procedure that isn't registered, or that replies with a status other than 200, yields an
    // empty object, so one half of the result can be filled without the other.
    if (!handler) return QJsonObject();
    FakeRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/rest/v1/rpc/") + procedure;
    request.userId = userId;
    const FakeReply reply = handler(args, request);
    return reply.status == 200 ? fakeParseJson(reply.body).toObject() : QJsonObject();
  };
  return FakeCalendarWindow{answer(QStringLiteral("fn_stage_cards")), answer(QStringLiteral("fn_team_calendar"))};
}

void installFakeCalendar(FakeBackend& backend) {
  // One answer per rider and event: rowWithAnswers counts rows, so a second row for the same pair
  // would be counted twice.
  backend.rest().setPrimaryKey(kRsvps, {QStringLiteral("event_id"), QStringLiteral("rider_id")});
  backend.installProcedure("fn_team_calendar", &teamCalendar);
  backend.installProcedure("fn_create_team_event", &createEvent);
  backend.installProcedure("fn_update_team_event", &updateEvent);
  backend.installProcedure("fn_delete_team_event", &deleteEvent);
}

}  // namespace qor::test
