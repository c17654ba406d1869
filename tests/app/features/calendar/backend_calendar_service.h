#pragma once

#include "app/core/backend/supabase_service.h"
#include "app/core/calendar/calendar_service.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"

#include <QJsonArray>
#include <QJsonObject>

#include <stdexcept>

namespace qor::test {

// The calendar service's team-event calls as the backend takes them, for the
// screen tests: the screens drive the real procedures of the fake backend
// (fn_team_calendar with its answers, the create, update and delete
// procedures, the "event_rsvps" upsert) through the app's HTTP stack. The
// shared instance's own readers and writers take its place once they read
// every field of a team calendar row.
class BackendCalendarService : public CalendarService {
 public:
  static CalendarEvent rowEvent(const QJsonObject& row, const QJsonObject& page) {
    CalendarEvent e = *CalendarEvent::tryFromTeamCalendarRow(row);
    if (row.value("my_rsvp").isString()) e.myRsvp = row.value("my_rsvp").toString();
    const QJsonObject counts = row.value("rsvps").toObject();
    e.rsvps.accepted = qint64(counts.value("accepted").toDouble());
    e.rsvps.maybe = qint64(counts.value("maybe").toDouble());
    e.rsvps.declined = qint64(counts.value("declined").toDouble());
    e.canManage = page.value("can_manage").toBool();
    if (page.value("team_id").isString()) e.teamId = page.value("team_id").toString();
    e.timezone = page.value("timezone").toString(QStringLiteral("Europe/Copenhagen"));
    if (row.value("starts_at_league").isString()) e.startsAtLeague = row.value("starts_at_league").toString();
    return e;
  }
  static TeamCalendarPage page(const QJsonValue& answer) {
    TeamCalendarPage p;
    const QJsonObject o = answer.toObject();
    if (o.value("team_id").isString()) p.teamId = o.value("team_id").toString();
    if (o.value("team_name").isString()) p.teamName = o.value("team_name").toString();
    p.timezone = o.value("timezone").toString(QStringLiteral("Europe/Copenhagen"));
    p.canManage = o.value("can_manage").toBool();
    for (const QJsonValue& v : o.value("events").toArray())
      if (CalendarEvent::tryFromTeamCalendarRow(v)) p.events.append(rowEvent(v.toObject(), o));
    return p;
  }

  QCoro::Task<CalendarRange> calendarRange(QDateTime from, QDateTime to, std::optional<EventFilter> filter) override {
    ++rangeReads;
    QJsonObject args{{QStringLiteral("p_from"), calendarWindowParam(from)}, {QStringLiteral("p_to"), calendarWindowParam(to)}};
    auto cardsRead = SupabaseService::client().rpc(QStringLiteral("fn_stage_cards"), args);
    const QJsonValue cards = co_await std::move(cardsRead);
    auto team = teamCalendar(from, to);
    const TeamCalendarPage p = co_await std::move(team);
    CalendarRange range;
    range.events = mergeCalendarWindow(stageCardsFromResponse(cards), p.events, from, to, filter);
    range.canManage = p.canManage;
    range.teamName = p.teamName;
    range.timezone = p.timezone;
    co_return range;
  }
  QCoro::Task<TeamCalendarPage> teamCalendar(QDateTime from, QDateTime to) override {
    QJsonObject args{{QStringLiteral("p_from"), calendarWindowParam(from)}, {QStringLiteral("p_to"), calendarWindowParam(to)}};
    auto read = SupabaseService::client().rpc(QStringLiteral("fn_team_calendar"), args);
    const QJsonValue answer = co_await std::move(read);
    co_return page(answer);
  }
  QCoro::Task<> rsvp(QString eventId, QString answer) override {
    const std::optional<QString> user = SupabaseService::currentUserId();
    if (!user) throw std::runtime_error("signed out");
    QJsonObject row{{QStringLiteral("event_id"), eventId},
                    {QStringLiteral("rider_id"), *user},
                    {QStringLiteral("status"), answer},
                    {QStringLiteral("responded_at"), clock().nowDateTime().toLocalTime().toString(Qt::ISODate)}};
    const auto query = SupabaseService::client().from(QStringLiteral("event_rsvps")).upsert(row);
    auto write = query.execute();
    co_await std::move(write);
  }
  static QJsonObject params(const TeamEventDraft& d) {
    const auto orNull = [](const std::optional<QString>& t) { return t ? QJsonValue(*t) : QJsonValue(); };
    return {{QStringLiteral("p_title"), d.title.trimmed()},
            {QStringLiteral("p_kind"), d.kind},
            {QStringLiteral("p_starts_at"), d.startsAt.toUTC().toString(Qt::ISODate)},
            {QStringLiteral("p_ends_at"), d.endsAt ? QJsonValue(d.endsAt->toUTC().toString(Qt::ISODate)) : QJsonValue()},
            {QStringLiteral("p_location"), orNull(TeamEventDraft::blank(d.location))},
            {QStringLiteral("p_description"), orNull(TeamEventDraft::blank(d.description))},
            {QStringLiteral("p_stage"), orNull(d.stageId)},
            {QStringLiteral("p_race"), orNull(d.raceId)}};
  }
  QCoro::Task<QString> createEvent(TeamEventDraft draft) override {
    auto call = SupabaseService::client().rpc(QStringLiteral("fn_create_team_event"), params(draft));
    const QJsonValue id = co_await std::move(call);
    if (!id.isString()) throw std::runtime_error("no event id");
    co_return id.toString();
  }
  QCoro::Task<> updateEvent(QString eventId, TeamEventDraft draft) override {
    QJsonObject args = params(draft);
    args.insert(QStringLiteral("p_event"), eventId);
    auto call = SupabaseService::client().rpc(QStringLiteral("fn_update_team_event"), args);
    co_await std::move(call);
  }
  QCoro::Task<> deleteEvent(QString eventId) override {
    QJsonObject args;
    args.insert(QStringLiteral("p_event"), eventId);
    auto call = SupabaseService::client().rpc(QStringLiteral("fn_delete_team_event"), args);
    co_await std::move(call);
  }

  int rangeReads = 0;
};

}  // namespace qor::test
