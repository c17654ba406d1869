/*
 * Turns an optional JSON object of counts into a plain value and a one-line text, with a missing
 * object or key ending as zero.
 */
#include "app/core/stages/stage_result_counts.h"

#include "app/core/utils/record_format_error.h"
#include "lib/base/checked_number.h"

#include <QStringList>

namespace qor {

qint64 readIntOrZero(const QJsonValue& value) {
  // An absent key reads as undefined, so this test must come before the type check, which would
  // throw on it.
  if (value.isUndefined() || value.isNull()) return 0;
  if (!value.isDouble()) throw RecordFormatError(QStringLiteral("expected a count"));
  return jsonInteger<qint64>(value, OutOfRange::saturate).value_or(0);
}

StageResultCounts StageResultCounts::fromMap(const std::optional<QJsonObject>& map) {
  StageResultCounts c;
  if (!map) return c;
  c.rows = readIntOrZero(map->value(u"rows"));
  c.linked = readIntOrZero(map->value(u"linked"));
  c.unassigned = readIntOrZero(map->value(u"unassigned"));
  c.unverified = readIntOrZero(map->value(u"unverified"));
  c.unscored = readIntOrZero(map->value(u"unscored"));
  return c;
}

QString StageResultCounts::summary() const {
  // Zero rows settles the text whatever the other counts hold.
  if (rows == 0) return QStringLiteral("No results");
  QStringList parts{QString::number(rows) + (rows == 1 ? QStringLiteral(" result") : QStringLiteral(" results")),
                    QString::number(linked) + QStringLiteral(" linked")};
  // Unlike linked, which shows even at zero, these parts appear only when positive: 1 row alone
  // gives "1 result · 0 linked".
  if (unassigned > 0) parts << QString::number(unassigned) + QStringLiteral(" unassigned");
  if (unscored > 0) parts << QString::number(unscored) + QStringLiteral(" unscored");
  return parts.join(QStringLiteral(" · "));
}

}  // namespace qor
