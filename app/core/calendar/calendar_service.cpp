#include "app/core/calendar/calendar_service.h"

#include "app/core/services/supabase_service.h"

#include <QHash>

#include <algorithm>
#include <exception>

namespace qor {

namespace {

QString utcText(const QDateTime& t) {
  return t.toUTC().toString(Qt::ISODateWithMs);
}

// Awaits a read and keeps its failure instead of throwing it, so that both
// reads always finish before the merge decides which failure to pass on.
template <class T>
struct ReadOutcome {
  std::optional<T> value;
  std::exception_ptr error;
};

QCoro::Task<ReadOutcome<QJsonValue>> settleRpc(QCoro::Task<QJsonValue> call) {
  ReadOutcome<QJsonValue> out;
  try {
    out.value = co_await std::move(call);
  } catch (...) {
    out.error = std::current_exception();
  }
  co_return out;
}

}  // namespace

CalendarService& CalendarService::instance() {
  static CalendarService service;
  return service;
}

QJsonObject CalendarService::windowParams(const QDateTime& from, const QDateTime& to) {
  QJsonObject p;
  p.insert(QStringLiteral("p_from"), utcText(from));
  p.insert(QStringLiteral("p_to"), utcText(to));
  return p;
}

QList<CalendarEvent> CalendarService::merge(const QList<StageCard>& cards, const QList<CalendarEvent>& teamEvents,
                                            const QDateTime& from, const QDateTime& to,
                                            const std::optional<EventFilter>& filter) {
  QHash<QString, int> linked;
  for (const CalendarEvent& e : teamEvents)
    if (e.stageId) ++linked[*e.stageId];
  const QDateTime lower = from.toUTC();
  const QDateTime upper = to.toUTC();
  QList<CalendarEvent> events;
  for (const StageCard& card : cards) events << CalendarEvent::fromStageCard(card, card.isStage() ? linked.value(card.id) : 0);
  for (const StageCard& card : cards) {
    const bool open = card.state.isEmpty() || card.state == u"lineup_open" ||
                      !QStringList{"live", "results_pending", "results", "no_results", "cancelled"}.contains(card.state);
    if (card.isStage() && card.mine && card.lineupDeadline && open && lower <= *card.lineupDeadline &&
        *card.lineupDeadline < upper)
      events << CalendarEvent::deadline(card);
  }
  events << teamEvents;
  if (filter && !filter->showAll()) {
    events.removeIf([&](const CalendarEvent& e) {
      return !filter->accepts(e.isDeadline ? QStringLiteral("race") : e.kind);
    });
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const CalendarEvent& a, const CalendarEvent& b) { return a.startsAt < b.startsAt; });
  return events;
}

QCoro::Task<QList<CalendarEvent>> CalendarService::eventsForRange(QDateTime from, QDateTime to,
                                                                  std::optional<EventFilter> filter) {
  const QJsonObject params = windowParams(from, to);
  auto& client = SupabaseService::client();
  auto cardsTask = settleRpc(client.rpc(QStringLiteral("fn_stage_cards"), params));
  auto teamTask = settleRpc(client.rpc(QStringLiteral("fn_team_calendar"), params));
  const ReadOutcome<QJsonValue> cards = co_await std::move(cardsTask);
  const ReadOutcome<QJsonValue> team = co_await std::move(teamTask);
  if (cards.error) std::rethrow_exception(cards.error);
  if (team.error) std::rethrow_exception(team.error);
  co_return merge(stageCardsFromResponse(*cards.value), teamCalendarFromResponse(*team.value), from, to, filter);
}

CalendarEventSheet& calendarEventSheet() {
  static CalendarEventSheet sheet;
  return sheet;
}

}  // namespace qor
