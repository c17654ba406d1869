#include "app/core/zrl/zrl_result.h"

#include "app/core/utils/json_readers.h"

#include <QJsonObject>

#include <cmath>

namespace qor {

QString zrlOrdinal(qint64 position) {
  const qint64 lastTwo = std::llabs(position) % 100;
  const qint64 last = std::llabs(position) % 10;
  QString suffix = QStringLiteral("th");
  if (lastTwo < 11 || lastTwo > 13) {
    if (last == 1) suffix = QStringLiteral("st");
    else if (last == 2) suffix = QStringLiteral("nd");
    else if (last == 3) suffix = QStringLiteral("rd");
  }
  return QString::number(position) + suffix;
}

std::optional<ZrlResult> ZrlResult::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const std::optional<qint64> position = readIntOrNull(o.value(u"team_position"));
  if (!position) return std::nullopt;
  ZrlResult r;
  r.teamPosition = *position;
  r.teamPoints = readDouble(o.value(u"team_points"));
  r.wtrlResultUrl = readNonBlankString(o.value(u"wtrl_result_url"));
  r.source = readNonBlankString(o.value(u"source")).value_or(r.source);
  r.enteredByName = readNonBlankString(o.value(u"entered_by_name"));
  r.enteredAt = readLocalDateTime(o.value(u"entered_at"));
  return r;
}

QString ZrlResult::pointsText(double points) {
  if (std::isfinite(points) && points == std::trunc(points) && std::fabs(points) < 1e15)
    return QString::number(static_cast<qint64>(points));
  // One decimal, halves away from zero (7.25 is 7.3), not the binary
  // neighbour's rounding.
  const double tenths = std::round(points * 10.0);
  if (!std::isfinite(tenths)) return QString::number(points);
  return QString::number(tenths / 10.0, 'f', 1);
}

QString ZrlResult::line() const {
  if (!teamPoints) return positionLabel();
  return positionLabel() + QStringLiteral(" · ") + pointsText(*teamPoints) + QStringLiteral(" pts");
}

std::optional<ZrlPlace> ZrlPlace::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const std::optional<qint64> position = readIntOrNull(o.value(u"position"));
  if (!position) return std::nullopt;
  return ZrlPlace{*position, readNonBlankString(o.value(u"category")).value_or(QString())};
}

}  // namespace qor
