#include "app/core/calendar/calendar_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/async.h"
#include "lib/base/instance.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <stdexcept>

namespace qor {

namespace {

QCoro::Task<QJsonValue> readWindow(QString procedure, QDateTime from, QDateTime to) {
  QJsonObject args;
  args.insert(QStringLiteral("p_from"), calendarWindowParam(from));
  args.insert(QStringLiteral("p_to"), calendarWindowParam(to));
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

}  // namespace

CalendarService& CalendarService::instance() {
  return Instance<CalendarService>::get();
}

void CalendarService::setInstanceForTesting(CalendarService* service) {
  Instance<CalendarService>::setForTesting(service);
}

QString calendarWindowParam(const QDateTime& time) {
  return time.toUTC().toString(Qt::ISODateWithMs);
}

QCoro::Task<QList<CalendarEvent>> CalendarService::eventsForRange(QDateTime from, QDateTime to,
                                                                  std::optional<EventFilter> filter) {
  // Both sources are asked at once; a failure of either fails the window,
  // the stage cards' first.
  auto cardsTask = readWindow(QStringLiteral("fn_stage_cards"), from, to);
  auto teamTask = readWindow(QStringLiteral("fn_team_calendar"), from, to);
  const Settled<QJsonValue> cards = co_await settle(std::move(cardsTask));
  const Settled<QJsonValue> team = co_await settle(std::move(teamTask));
  if (cards.failure) std::rethrow_exception(cards.failure);
  if (team.failure) std::rethrow_exception(team.failure);
  co_return mergeCalendarWindow(stageCardsFromResponse(*cards.value), teamCalendarEventsFromResponse(*team.value), from,
                                to, filter);
}

QCoro::Task<TeamCalendarPage> CalendarService::teamDayForStage(QString stageId) {
  QJsonObject args{{QStringLiteral("p_from"), QJsonValue()}, {QStringLiteral("p_to"), QJsonValue()},
                   {QStringLiteral("p_stage"), stageId}};
  const QString procedure = QStringLiteral("fn_team_calendar");
  auto pending = SupabaseService::client().rpc(procedure, std::move(args));
  const QJsonValue answer = co_await std::move(pending);
  co_return TeamCalendarPage::fromJson(answer);
}

QList<CalendarEvent> mergeCalendarWindow(const QList<StageCard>& cards, const QList<CalendarEvent>& teamEvents,
                                         const QDateTime& from, const QDateTime& to,
                                         const std::optional<EventFilter>& filter) {
  QHash<QString, int> linked;
  for (const CalendarEvent& e : teamEvents)
    if (e.stageId) ++linked[*e.stageId];
  const QDateTime fromUtc = from.toUTC();
  const QDateTime toUtc = to.toUTC();
  QList<CalendarEvent> events;
  for (const StageCard& card : cards) events.append(CalendarEvent::fromStageCard(card, card.isStage() ? linked.value(card.id) : 0));
  for (const StageCard& card : cards) {
    const bool open = card.state == QLatin1String("upcoming") || card.state == QLatin1String("lineup_open");
    if (card.isStage() && card.mine && card.lineupDeadline && open && fromUtc <= *card.lineupDeadline &&
        *card.lineupDeadline < toUtc)
      events.append(CalendarEvent::deadline(card));
  }
  events.append(teamEvents);
  if (filter && !filter->showAll()) {
    events.erase(std::remove_if(events.begin(), events.end(),
                                [&](const CalendarEvent& e) {
                                  return !filter->accepts(e.isDeadline ? QStringLiteral("race") : e.kind);
                                }),
                 events.end());
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const CalendarEvent& a, const CalendarEvent& b) { return a.startsAt < b.startsAt; });
  return events;
}

QCoro::Task<std::optional<Stage>> CalendarService::stageById(QString stageId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("stages"))
                          .select(QStringLiteral("*"))
                          .eq(QStringLiteral("id"), stageId)
                          .limit(1)
                          .execute();
  const QJsonArray rows = result.rows();
  if (rows.isEmpty() || !rows.first().isObject()) co_return std::nullopt;
  co_return Stage::fromJson(rows.first().toObject());
}

QCoro::Task<QList<Stage>> CalendarService::stagesForSeason(QString seasonId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("stages"))
                          .select(QStringLiteral("*"))
                          .eq(QStringLiteral("season_id"), seasonId)
                          .order(QStringLiteral("stage_number"), backend::Order::Asc)
                          .execute();
  QList<Stage> stages;
  for (const QJsonValue& row : result.rows())
    if (row.isObject())
      if (auto stage = Stage::fromJson(row.toObject())) stages.append(std::move(*stage));
  co_return stages;
}

}  // namespace qor

// ---- Interface stand-ins, replaced by the calendar service's own code. ----
namespace qor {

QStringList teamEventKinds() {
  return {QStringLiteral("race"),    QStringLiteral("briefing"), QStringLiteral("training"), QStringLiteral("recovery"),
          QStringLiteral("meeting"), QStringLiteral("social"),   QStringLiteral("other")};
}

std::optional<QString> TeamEventDraft::validate() const {
  return std::nullopt;
}

QJsonObject TeamEventDraft::toParams() const {
  return {};
}

std::optional<QString> TeamEventDraft::blank(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

QString teamEventErrorText(const std::exception_ptr&) {
  return QStringLiteral("Could not save. Try again.");
}

QCoro::Task<CalendarRange> CalendarService::calendarRange(QDateTime from, QDateTime to,
                                                          std::optional<EventFilter> filter) {
  CalendarRange range;
  range.events = co_await eventsForRange(from, to, filter);
  co_return range;
}

QCoro::Task<TeamCalendarPage> CalendarService::teamCalendar(QDateTime, QDateTime) {
  co_return TeamCalendarPage{};
}

QCoro::Task<> CalendarService::rsvp(QString, QString) {
  throw std::runtime_error("not built");
  co_return;
}

QCoro::Task<QString> CalendarService::createEvent(TeamEventDraft) {
  throw std::runtime_error("not built");
  co_return QString();
}

QCoro::Task<> CalendarService::updateEvent(QString, TeamEventDraft) {
  throw std::runtime_error("not built");
  co_return;
}

QCoro::Task<> CalendarService::deleteEvent(QString) {
  throw std::runtime_error("not built");
  co_return;
}

}  // namespace qor
