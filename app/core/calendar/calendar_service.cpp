/*
 * Loads one time window of the calendar and carries out the changes users make to team events. A
 * window read asks two database procedures, one for stage cards and one for the team calendar,
 * checks the shape of both answers, then merges them into one filtered list sorted by start.
 * Writes go out as procedure calls or, for an answer to an event, as an upsert. Drafts are checked
 * and turned into parameters in the second half, where failed calls are also turned into lines for
 * the user. The services here keep no window between calls, so a caller reads again after a write
 * to see its effect.
 */
#include "app/core/calendar/calendar_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/utils/record_format_error.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/async.h"
#include "lib/base/instance.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <stdexcept>

namespace qor {

namespace {

// A window answer that is neither an object nor null is no calendar: the
// window fails rather than showing an empty week.
void expectPage(const QJsonValue& answer, const char* procedure) {
  // Null and undefined pass on purpose: they go on to the page reader as an answer without
  // content, while an array, text or number throws here.
  if (answer.isObject() || answer.isNull() || answer.isUndefined()) return;
  throw RecordFormatError(QLatin1StringView(procedure) + QStringLiteral(": expected an object"));
}

std::optional<QString> sessionUserId() {
  return SupabaseService::currentUserId();
}

// Keeps an absent text in the parameters as an explicit JSON null instead of dropping its key.
QJsonValue orNull(const std::optional<QString>& text) {
  return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Converting to UTC first is what makes Qt end the text in "Z": 19:30 in Copenhagen in winter
// becomes 18:30:00.000Z. A local time would be written without any zone.
QString utcText(const QDateTime& time) {
  return time.toUTC().toString(Qt::ISODateWithMs);
}

}  // namespace

StageCardsService& StageCardsService::instance() {
  return Instance<StageCardsService>::get();
}

// calendarRange() reaches the cards through instance(), so a replacement set here also changes
// what the merged calendar reads.
void StageCardsService::setInstanceForTesting(StageCardsService* service) {
  Instance<StageCardsService>::setForTesting(service);
}

QJsonObject StageCardsService::windowParams(const QDateTime& from, const QDateTime& to) {
  return {{QStringLiteral("p_from"), calendarWindowParam(from)}, {QStringLiteral("p_to"), calendarWindowParam(to)}};
}

// The instants are taken by value because the coroutine can suspend; references to a caller's
// temporaries could dangle by the time it resumes.
QCoro::Task<StageCardsPage> StageCardsService::fetch(QDateTime from, QDateTime to) {
  auto pending = SupabaseService::client().rpc(QStringLiteral("fn_stage_cards"), windowParams(from, to));
  const QJsonValue answer = co_await std::move(pending);
  expectPage(answer, "fn_stage_cards");
  co_return StageCardsPage::fromResponse(answer);
}

CalendarService& CalendarService::instance() {
  return Instance<CalendarService>::get();
}

void CalendarService::setInstanceForTesting(CalendarService* service) {
  Instance<CalendarService>::setForTesting(service);
}

QString calendarWindowParam(const QDateTime& time) {
  return time.toUTC().toString(Qt::ISODateWithMs);
}

QCoro::Task<CalendarRange> CalendarService::calendarRange(QDateTime from, QDateTime to,
                                                          std::optional<EventFilter> filter) {
  // Both sources are asked at once; a failure of either fails the window,
  // the stage cards' first.
  auto cardsTask = StageCardsService::instance().fetch(from, to);
  // Both tasks exist before the first co_await, so the team request does not wait for the cards to
  // arrive.
  auto teamTask = teamCalendar(from, to);
  // settle() holds a failure as a value instead of throwing at the await. Both tasks are therefore
  // finished before either failure leaves this function.
  Settled<StageCardsPage> cards = co_await settle(std::move(cardsTask));
  Settled<TeamCalendarPage> team = co_await settle(std::move(teamTask));
  if (cards.failure) std::rethrow_exception(cards.failure);
  if (team.failure) std::rethrow_exception(team.failure);
  // The values are read only after both failure checks. Flags, team name and time zone come from
  // the team page; of the cards page only the cards are used.
  CalendarRange range;
  range.events = mergeCalendarWindow(cards.value->cards, team.value->events, from, to, filter);
  range.canManage = team.value->canManage;
  range.teamName = team.value->teamName;
  range.timezone = team.value->timezone;
  co_return range;
}

// Runs the whole calendarRange() and drops its flags, so it costs the same two requests and fails
// in the same cases.
QCoro::Task<QList<CalendarEvent>> CalendarService::eventsForRange(QDateTime from, QDateTime to,
                                                                  std::optional<EventFilter> filter) {
  const CalendarRange range = co_await calendarRange(from, to, std::move(filter));
  co_return range.events;
}

QCoro::Task<TeamCalendarPage> CalendarService::teamCalendar(QDateTime from, QDateTime to) {
  auto pending =
      SupabaseService::client().rpc(QStringLiteral("fn_team_calendar"), StageCardsService::windowParams(from, to));
  const QJsonValue answer = co_await std::move(pending);
  expectPage(answer, "fn_team_calendar");
  co_return TeamCalendarPage::fromResponse(answer);
}

QCoro::Task<> CalendarService::rsvp(QString eventId, QString answer) {
  const std::optional<QString> rider = sessionUserId();
  // Checked before the row is built, so a signed-out user causes no request. As this is a
  // coroutine, the error reaches the caller when the task is awaited.
  if (!rider) throw Error(QStringLiteral("AuthException"), QStringLiteral("Not signed in"));
  const QJsonObject row{{QStringLiteral("event_id"), eventId},
                        {QStringLiteral("rider_id"), *rider},
                        {QStringLiteral("status"), answer},
                        // Times this client writes are UTC with "Z", never a zone-less local time.
                        {QStringLiteral("responded_at"), utcText(clock().nowDateTime())}};
  backend::UpsertOptions options;
  // The conflict key is the pair of event and rider: answering "maybe" and later "accepted"
  // updates one row rather than adding a second.
  options.onConflict = QStringLiteral("event_id,rider_id");
  auto pending = SupabaseService::client().from(QStringLiteral("event_rsvps")).upsert(row, options).execute();
  co_await std::move(pending);
}

// Sends the draft as it stands; validate() is a separate call for the form to make first.
QCoro::Task<QString> CalendarService::createEvent(TeamEventDraft draft) {
  auto pending = SupabaseService::client().rpc(QStringLiteral("fn_create_team_event"), draft.toParams());
  const QJsonValue answer = co_await std::move(pending);
  if (!answer.isString())
    throw RecordFormatError(QStringLiteral("fn_create_team_event: expected the new event's id"));
  co_return answer.toString();
}

QCoro::Task<> CalendarService::updateEvent(QString eventId, TeamEventDraft draft) {
  QJsonObject args = draft.toParams();
  // The event id joins the eight draft parameters. Those are present on each update, so a cleared
  // location is sent as null rather than left out.
  args.insert(QStringLiteral("p_event"), eventId);
  auto pending = SupabaseService::client().rpc(QStringLiteral("fn_update_team_event"), std::move(args));
  co_await std::move(pending);
}

QCoro::Task<> CalendarService::deleteEvent(QString eventId) {
  QJsonObject args{{QStringLiteral("p_event"), eventId}};
  auto pending = SupabaseService::client().rpc(QStringLiteral("fn_delete_team_event"), std::move(args));
  co_await std::move(pending);
}

// Both window ends go out as JSON null, which is what a default QJsonValue holds, leaving the
// stage id as the only value given.
QCoro::Task<TeamCalendarPage> CalendarService::teamDayForStage(QString stageId) {
  QJsonObject args{{QStringLiteral("p_from"), QJsonValue()}, {QStringLiteral("p_to"), QJsonValue()},
                   {QStringLiteral("p_stage"), stageId}};
  const QString procedure = QStringLiteral("fn_team_calendar");
  auto pending = SupabaseService::client().rpc(procedure, std::move(args));
  const QJsonValue answer = co_await std::move(pending);
  expectPage(answer, "fn_team_calendar");
  co_return TeamCalendarPage::fromResponse(answer);
}

QList<CalendarEvent> mergeCalendarWindow(const QList<StageCard>& cards, const QList<CalendarEvent>& teamEvents,
                                         const QDateTime& from, const QDateTime& to,
                                         const std::optional<EventFilter>& filter) {
  // Counts team events per linked stage before the filter runs, so a stage keeps its count even
  // when the filter hides those events. Two events linked to one stage give 2; a stage without any
  // reads 0.
  QHash<QString, int> linked;
  for (const CalendarEvent& e : teamEvents)
    if (e.stageId) ++linked[*e.stageId];
  const QDateTime fromUtc = from.toUTC();
  const QDateTime toUtc = to.toUTC();
  QList<CalendarEvent> events;
  // Only stages look up a count; a weekday race gets 0, since the tally is keyed by stage id.
  for (const StageCard& card : cards) events.append(CalendarEvent::fromStageCard(card, card.isStage() ? linked.value(card.id) : 0));
  for (const StageCard& card : cards) {
    // Once a card has moved past these two states, its deadline no longer gets an entry.
    const bool open = card.state == StageCardState::upcoming || card.state == StageCardState::lineupOpen;
    // The window includes its start and excludes its end. With weeks running Monday to Monday, a
    // deadline at exactly Monday 00:00 shows in the week that begins then, not in both. Cards and
    // team events are not tested against the window here.
    if (card.isStage() && card.mine && card.lineupDeadline && open && fromUtc <= *card.lineupDeadline &&
        *card.lineupDeadline < toUtc)
      events.append(CalendarEvent::deadline(card));
  }
  events.append(teamEvents);
  if (filter && !filter->showAll()) {
    events.erase(std::remove_if(events.begin(), events.end(),
                                [&](const CalendarEvent& e) {
                                  // Deadlines are filtered as races: a filter of only "race" keeps
                                  // them and one of only "training" removes them.
                                  return !filter->accepts(e.isDeadline ? QStringLiteral("race") : e.kind);
                                }),
                 events.end());
  }
  // Equal starts keep the merge order (stages, deadlines, team events as answered).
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
  // No row, or a first row that is not an object, is reported as no stage rather than as an error.
  if (rows.isEmpty() || !rows.first().isObject()) co_return std::nullopt;
  co_return Stage::fromRow(rows.first().toObject());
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
      if (auto stage = Stage::fromRow(row.toObject())) stages.append(std::move(*stage));
  co_return stages;
}

}  // namespace qor


namespace qor {

// validate() accepts only these kinds, so a draft of kind "zrl" is refused.
QStringList teamEventKinds() {
  return {QStringLiteral("race"),    QStringLiteral("briefing"), QStringLiteral("training"), QStringLiteral("recovery"),
          QStringLiteral("meeting"), QStringLiteral("social"),   QStringLiteral("other")};
}

std::optional<QString> TeamEventDraft::validate() const {
  const QString t = title.trimmed();
  if (t.isEmpty()) return QStringLiteral("Give the event a title");
  // Lengths are measured after trimming, matching what toParams() sends. QString counts UTF-16
  // units, so an emoji outside the basic plane takes two of the 120.
  if (t.size() > 120) return QStringLiteral("The title is at most 120 characters");
  if (!teamEventKinds().contains(kind)) return QStringLiteral("Pick what kind of event it is");
  // An end equal to the start is refused too; an event without an end passes.
  if (endsAt && !(*endsAt > startsAt)) return QStringLiteral("The end must be after the start");
  if (location.trimmed().size() > 200) return QStringLiteral("The location is at most 200 characters");
  if (description.trimmed().size() > 2000) return QStringLiteral("The description is at most 2000 characters");
  if (stageId && raceId) return QStringLiteral("Link one stage or one race, not both");
  return std::nullopt;
}

QJsonObject TeamEventDraft::toParams() const {
  return {
      {QStringLiteral("p_title"), title.trimmed()},
      {QStringLiteral("p_kind"), kind},
      {QStringLiteral("p_starts_at"), utcText(startsAt)},
      {QStringLiteral("p_ends_at"), endsAt ? QJsonValue(utcText(*endsAt)) : QJsonValue(QJsonValue::Null)},
      {QStringLiteral("p_location"), orNull(blank(location))},
      {QStringLiteral("p_description"), orNull(blank(description))},
      {QStringLiteral("p_stage"), orNull(stageId)},
      {QStringLiteral("p_race"), orNull(raceId)},
  };
}

// Text of spaces alone counts as absent, so "  " becomes null in toParams() and " Cafe " becomes
// "Cafe".
std::optional<QString> TeamEventDraft::blank(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

// Rethrows the stored exception to learn its type. A null pointer, another exception type or an
// unlisted code falls through to the general line at the end.
QString teamEventErrorText(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const backend::RestError& e) {
    const QString& code = e.code();
    const QString& message = e.message();
    // PostgreSQL's code for insufficient privilege. The cases are told apart by fragments of the
    // server's message, first match wins, so rewording that message on the server leads to the
    // last, general line.
    if (code == u"42501") {
      if (message.contains(u"not on a team")) return QStringLiteral("You are not on a team");
      if (message.contains(u"line-up")) return QStringLiteral("Only your team's line-up staff can do that");
      if (message.contains(u"riders can answer")) return QStringLiteral("Only the team's riders can answer");
      if (message.contains(u"ZRL")) return QStringLiteral("Only your team's staff can plan ZRL rounds");
      return QStringLiteral("Only your team's staff can add events");
    }
    if (code == u"22023" || code == u"P0001") return friendlyErrorText(error);
    if (code == u"P0002") {
      if (message.contains(u"ZRL round")) return QStringLiteral("This round was removed");
      if (message.contains(u"no such stage")) return QStringLiteral("This stage is not published");
      return QStringLiteral("This event was removed");
    }
  } catch (...) {
  }
  return loadErrorText(error, QStringLiteral("Could not save. Try again."));
}

}  // namespace qor
