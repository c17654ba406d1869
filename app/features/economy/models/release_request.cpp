/*
 * Turns the backend's JSON into release requests and those into the short texts the views show.
 * Reading is lenient except for the id: an unusable optional field becomes none, and an element
 * without an id is dropped, not reported.
 */
#include "app/features/economy/models/release_request.h"

#include "app/core/utils/league_time.h"
#include <QLocale>

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

// A number, null, a missing key and "   " all give none, while " hi " comes back with its blanks.
std::optional<QString> text(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (!v.isString() || v.toString().trimmed().isEmpty()) return std::nullopt;
  return v.toString();
}

}  // namespace

std::optional<ReleaseRequest> ReleaseRequest::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const QJsonValue id = o.value(QStringLiteral("id"));
  if (!id.isString() || id.toString().isEmpty()) return std::nullopt;
  ReleaseRequest r;
  r.id = id.toString();
  r.riderId = text(o, "rider_id");
  r.riderName = text(o, "rider_name");
  r.teamId = text(o, "team_id");
  r.teamName = text(o, "team_name");
  r.reason = text(o, "reason");
  if (const std::optional<QString> created = text(o, "created_at")) r.createdAt = parseStageInstant(QVariant(*created));
  return r;
}

QList<ReleaseRequest> ReleaseRequest::listFrom(const QJsonValue& value) {
  QList<ReleaseRequest> out;
  if (!value.isArray()) return out;
  // One bad element does not spoil the list: [{"id":"a"}, 5, {"id":""}] gives one request.
  for (const QJsonValue& element : value.toArray())
    if (std::optional<ReleaseRequest> r = fromJson(element)) out.append(std::move(*r));
  return out;
}

QString ReleaseRequest::when(const std::optional<QDateTime>& date) {
  if (!date || !date->isValid()) return {};
  // The day is taken after the change to local time, so an instant close to midnight UTC can show
  // the neighbouring date. The fixed locale keeps month names English on every system.
  return QLocale(QLocale::English, QLocale::UnitedStates)
      .toString(date->toLocalTime().date(), QStringLiteral("d MMM yyyy"));
}

QString ReleaseRequest::meta() const {
  QStringList parts;
  if (createdAt) parts << QStringLiteral("Asked ") + when(createdAt);
  parts << (reason ? QStringLiteral("“") + *reason + QStringLiteral("”") : QStringLiteral("No reason given"));
  return parts.join(QStringLiteral(" · "));
}

}  // namespace qor
