#include "app/core/calendar/calendar_event.h"

#include "lib/base/checked_number.h"
#include "lib/base/error.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace qor {

namespace {

[[noreturn]] void unreadable(const QString& key) {
  throw Error(QStringLiteral("CalendarUnreadable"), QStringLiteral("calendar answer: ") + key + QStringLiteral(" has the wrong type"));
}

std::optional<QString> text(const QJsonObject& o, const QString& key) {
  const QJsonValue v = o.value(key);
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (!v.isString()) unreadable(key);
  return v.toString();
}

std::optional<bool> truth(const QJsonObject& o, const QString& key) {
  const QJsonValue v = o.value(key);
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (!v.isBool()) unreadable(key);
  return v.toBool();
}

// An ISO-8601 text as UTC (a text without zone is local time); none otherwise.
std::optional<QDateTime> instant(const QJsonValue& v) {
  if (!v.isString() || v.toString().isEmpty()) return std::nullopt;
  QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
  if (!t.isValid()) t = QDateTime::fromString(QString(v.toString()).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
  if (!t.isValid()) return std::nullopt;
  return t.toUTC();
}

std::optional<double> real(const QJsonValue& v) {
  if (v.isDouble()) return v.toDouble();
  if (v.isString()) {
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok) return d;
  }
  return std::nullopt;
}

}  // namespace

std::optional<StageCard> StageCard::tryFromMap(const QJsonObject& o) {
  StageCard c;
  if (auto k = text(o, QStringLiteral("kind"))) c.kind = *k;
  const auto id = text(o, QStringLiteral("id"));
  if (auto n = text(o, QStringLiteral("name")); n && !n->trimmed().isEmpty()) c.name = n->trimmed();
  c.world = text(o, QStringLiteral("world"));
  c.routeName = text(o, QStringLiteral("route_name"));
  c.state = text(o, QStringLiteral("state")).value_or(QString());
  c.cancelReason = text(o, QStringLiteral("cancel_reason"));
  c.mine = truth(o, QStringLiteral("mine")).value_or(false);
  c.stageNumber = jsonInteger<qint64>(o.value(QStringLiteral("stage_number")), OutOfRange::refuse);
  c.lineupDeadline = instant(o.value(QStringLiteral("lineup_deadline")));
  c.distanceKm = real(o.value(QStringLiteral("distance_km")));
  const auto start = instant(o.value(QStringLiteral("starts_at")));
  if (!id || !start) return std::nullopt;
  c.id = *id;
  c.startsAt = *start;
  return c;
}

QString StageCard::title() const {
  if (!isStage()) return QStringLiteral("Weekday race · ") + name;
  if (!stageNumber) return name;
  return QStringLiteral("Stage ") + QString::number(*stageNumber) + QStringLiteral(" · ") + name;
}

QString StageCard::where() const {
  QStringList parts;
  if (world && !world->trimmed().isEmpty()) parts << *world;
  if (routeName && !routeName->trimmed().isEmpty()) parts << *routeName;
  return parts.join(QStringLiteral(" · "));
}

qint64 StageCard::estimatedMinutes(std::optional<double> km) {
  if (!km || !std::isfinite(*km) || *km <= 0) return 45;
  const double minutes = *km / 40.0 * 60.0;
  const double quarters = std::ceil(minutes / 15.0);
  if (quarters > 1e6) return 45;  // a distance no race has: the plain estimate
  return std::max<qint64>(45, qint64(quarters) * 15);
}

CalendarEvent CalendarEvent::fromStageCard(const StageCard& card, int teamEventCount) {
  CalendarEvent e;
  e.id = (card.isStage() ? QStringLiteral("stage_") : QStringLiteral("race_")) + card.id;
  e.title = card.isCancelled() ? QStringLiteral("Cancelled: ") + card.title() : card.title();
  e.kind = QStringLiteral("race");
  e.startsAt = card.startsAt.toLocalTime();
  e.endsAt = e.startsAt.addSecs(StageCard::estimatedMinutes(card.distanceKm) * 60);
  e.location = card.where();
  if (card.isCancelled() && card.cancelReason && !card.cancelReason->trimmed().isEmpty())
    e.description = card.cancelReason->trimmed();
  e.source = EventSource::stage;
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
  e.startsAt = card.lineupDeadline.value_or(card.startsAt).toLocalTime();
  e.endsAt = e.startsAt.addSecs(900);
  e.source = EventSource::stage;
  e.stageId = card.id;
  e.isDeadline = true;
  return e;
}

std::optional<CalendarEvent> CalendarEvent::tryFromTeamCalendarRow(const QJsonObject& row,
                                                                   const std::optional<QString>& teamId) {
  CalendarEvent e;
  const auto id = text(row, QStringLiteral("id"));
  const QString title = text(row, QStringLiteral("title")).value_or(QString()).trimmed();
  e.title = title.isEmpty() ? QStringLiteral("Team event") : title;
  e.kind = text(row, QStringLiteral("kind")).value_or(QStringLiteral("other"));
  e.location = text(row, QStringLiteral("location"));
  e.description = text(row, QStringLiteral("description"));
  e.stageId = text(row, QStringLiteral("stage_id"));
  e.raceId = text(row, QStringLiteral("race_id"));
  const auto start = instant(row.value(QStringLiteral("starts_at")));
  if (!id || !start) return std::nullopt;
  e.id = *id;
  e.startsAt = start->toLocalTime();
  if (auto end = instant(row.value(QStringLiteral("ends_at")))) e.endsAt = end->toLocalTime();
  e.source = EventSource::teamEvent;
  e.teamId = teamId;
  return e;
}

QList<StageCard> stageCardsFromResponse(const QJsonValue& answer) {
  QList<StageCard> cards;
  if (!answer.isObject()) return cards;
  const QJsonValue list = answer.toObject().value(QStringLiteral("cards"));
  if (!list.isUndefined() && !list.isNull() && !list.isArray()) unreadable(QStringLiteral("cards"));
  for (const QJsonValue& v : list.toArray()) {
    if (!v.isObject()) continue;
    if (auto c = StageCard::tryFromMap(v.toObject())) cards << std::move(*c);
  }
  return cards;
}

QList<CalendarEvent> teamCalendarFromResponse(const QJsonValue& answer) {
  QList<CalendarEvent> events;
  if (!answer.isObject()) return events;
  const QJsonObject page = answer.toObject();
  const std::optional<QString> teamId = text(page, QStringLiteral("team_id"));
  const QJsonValue list = page.value(QStringLiteral("events"));
  if (!list.isUndefined() && !list.isNull() && !list.isArray()) unreadable(QStringLiteral("events"));
  for (const QJsonValue& v : list.toArray()) {
    if (!v.isObject()) continue;
    if (auto e = CalendarEvent::tryFromTeamCalendarRow(v.toObject(), teamId)) events << std::move(*e);
  }
  return events;
}

}  // namespace qor
