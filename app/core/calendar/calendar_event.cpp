#include "app/core/calendar/calendar_event.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/stage_title.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace qor {

namespace {

std::optional<QString> text(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

QString shortWeekday(const QDate& date) {
  static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  return QString::fromLatin1(names[date.dayOfWeek() - 1]);
}

QString shortMonth(const QDate& date) {
  static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return QString::fromLatin1(names[date.month() - 1]);
}

}  // namespace

std::optional<StageCard> StageCard::tryFromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  if (!o.value("id").isString()) return std::nullopt;
  const std::optional<QDateTime> start = readDateTime(o.value("starts_at"));
  if (!start) return std::nullopt;
  StageCard card;
  if (auto kind = text(o.value("kind"))) card.kind = *kind;
  card.id = o.value("id").toString();
  if (auto name = readNonBlankString(o.value("name"))) card.name = name->trimmed();
  card.startsAt = start->toUTC();
  card.stageNumber = readIntOrNull(o.value("stage_number"));
  if (auto deadline = readDateTime(o.value("lineup_deadline"))) card.lineupDeadline = deadline->toUTC();
  card.world = text(o.value("world"));
  card.routeName = text(o.value("route_name"));
  card.distanceKm = readDouble(o.value("distance_km"));
  card.state = text(o.value("state")).value_or(QStringLiteral("upcoming"));
  card.cancelReason = text(o.value("cancel_reason"));
  card.mine = readStrictBool(o.value("mine"));
  return card;
}

QString StageCard::title() const {
  if (!isStage()) return QStringLiteral("Weekday race · ") + name;
  return stageTitle(stageNumber, name, QStringLiteral(" · "));
}

QString StageCard::where() const {
  QStringList parts;
  for (const auto& part : {world, routeName})
    if (part && !part->trimmed().isEmpty()) parts << *part;
  return parts.join(QStringLiteral(" · "));
}

qint64 estimatedRaceSeconds(std::optional<double> distanceKm) {
  constexpr qint64 least = 45 * 60;
  if (!distanceKm || !std::isfinite(*distanceKm) || *distanceKm <= 0) return least;
  const double minutes = *distanceKm / 40.0 * 60.0;
  const double quarters = std::ceil(minutes / 15.0);
  if (quarters > 1e6) return least;  // no race lasts years: a wild distance is not a duration
  return std::max(least, qint64(quarters) * 15 * 60);
}

CalendarEvent CalendarEvent::fromStageCard(const StageCard& card, int teamEventCount) {
  CalendarEvent e;
  e.id = (card.isStage() ? QStringLiteral("stage_") : QStringLiteral("race_")) + card.id;
  e.title = card.cancelled() ? QStringLiteral("Cancelled: ") + card.title() : card.title();
  e.kind = QStringLiteral("race");
  e.source = EventSource::stage;
  e.startsAt = card.startsAt.toLocalTime();
  e.endsAt = e.startsAt.addSecs(estimatedRaceSeconds(card.distanceKm));
  e.location = card.where();
  if (card.cancelled() && card.cancelReason && !card.cancelReason->trimmed().isEmpty())
    e.description = card.cancelReason->trimmed();
  if (card.isStage()) {
    e.stageId = card.id;
  } else {
    e.raceId = card.id;
  }
  e.teamEventCount = teamEventCount;
  return e;
}

CalendarEvent CalendarEvent::deadline(const StageCard& card) {
  CalendarEvent e;
  e.id = QStringLiteral("deadline_") + card.id;
  e.title = QStringLiteral("Line-ups close · ") +
            (card.stageNumber ? QStringLiteral("Stage ") + QString::number(*card.stageNumber) : card.name);
  e.kind = QStringLiteral("deadline");
  e.source = EventSource::stage;
  e.startsAt = card.lineupDeadline.value_or(card.startsAt).toLocalTime();
  e.endsAt = e.startsAt.addSecs(900);
  e.stageId = card.id;
  e.isDeadline = true;
  return e;
}

std::optional<CalendarEvent> CalendarEvent::tryFromTeamCalendarRow(const QJsonValue& row) {
  if (!row.isObject()) return std::nullopt;
  const QJsonObject o = row.toObject();
  if (!o.value("id").isString()) return std::nullopt;
  const std::optional<QDateTime> start = readDateTime(o.value("starts_at"));
  if (!start) return std::nullopt;
  CalendarEvent e;
  e.id = o.value("id").toString();
  const QString title = o.value("title").toString().trimmed();
  e.title = title.isEmpty() ? QStringLiteral("Team event") : title;
  e.kind = text(o.value("kind")).value_or(QStringLiteral("other"));
  e.startsAt = start->toLocalTime();
  if (auto end = readDateTime(o.value("ends_at"))) e.endsAt = end->toLocalTime();
  e.location = text(o.value("location"));
  e.description = text(o.value("description"));
  e.stageId = text(o.value("stage_id"));
  e.raceId = text(o.value("race_id"));
  return e;
}

QList<StageCard> stageCardsFromResponse(const QJsonValue& answer) {
  QList<StageCard> cards;
  for (const QJsonValue& v : answer.toObject().value("cards").toArray())
    if (auto card = StageCard::tryFromJson(v)) cards.append(*card);
  return cards;
}

QList<CalendarEvent> teamCalendarEventsFromResponse(const QJsonValue& answer) {
  QList<CalendarEvent> events;
  for (const QJsonValue& v : answer.toObject().value("events").toArray())
    if (auto event = CalendarEvent::tryFromTeamCalendarRow(v)) events.append(*event);
  return events;
}

QString dayLabel(const QDateTime& time) {
  const QDate date = time.date();
  return shortWeekday(date) + QLatin1Char(' ') + QString::number(date.day()) + QLatin1Char(' ') + shortMonth(date);
}

QString kindLabel(const QString& kind) {
  static const QHash<QString, QString> labels{
      {QStringLiteral("race"), QStringLiteral("Race")},
      {QStringLiteral("zrl"), QStringLiteral("ZRL")},
      {QStringLiteral("training"), QStringLiteral("Training")},
      {QStringLiteral("recovery"), QStringLiteral("Recovery")},
      {QStringLiteral("meeting"), QStringLiteral("Meeting")},
      {QStringLiteral("briefing"), QStringLiteral("Briefing")},
      {QStringLiteral("social"), QStringLiteral("Social")},
      {QStringLiteral("deadline"), QStringLiteral("Line-ups close")},
  };
  return labels.value(kind, QStringLiteral("Other"));
}

}  // namespace qor

// ---- Interface stand-ins, replaced by the calendar records' own code. ----
namespace qor {

RsvpCounts RsvpCounts::fromJson(const QJsonValue&) {
  return {};
}
QString RsvpCounts::line() const {
  return QStringLiteral("Going %1 · Maybe %2 · Declined %3").arg(accepted).arg(maybe).arg(declined);
}
QString RsvpCounts::shortLine() const {
  return QStringLiteral("%1 going").arg(accepted);
}
std::optional<LinkedStage> LinkedStage::fromJson(const QJsonValue&) {
  return std::nullopt;
}
QString LinkedStage::chip() const {
  return stageNumber ? QStringLiteral("Stage %1").arg(*stageNumber) : name;
}
std::optional<LinkedRace> LinkedRace::fromJson(const QJsonValue&) {
  return std::nullopt;
}
QString LinkedRace::chip() const {
  return QStringLiteral("Weekday · ") + name;
}
std::optional<QString> CalendarEvent::linkChip() const {
  if (stage) return stage->chip();
  if (race) return race->chip();
  return std::nullopt;
}
QString CalendarEvent::typeLabel() const {
  return kindLabel(kind);
}
char16_t CalendarEvent::typeIcon() const {
  return 0xe878;  // event
}
std::optional<quint32> CalendarEvent::kindRgb() const {
  if (kind == QLatin1String("deadline")) return std::nullopt;
  return 0x6B7280;
}
std::optional<QString> CalendarEvent::leagueTimeLine() const {
  return startsAtLeague;
}

}  // namespace qor
