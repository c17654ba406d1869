/*
 * Reads the promotion and relegation state of a season and words it for display. fromMap checks
 * the shape of the answer, and summary then picks a sentence by state, using movesText for the
 * counts while the moves are pending.
 */
#include "app/features/season_admin/models/season_movement.h"

#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"

#include <QStringList>

namespace qor {

SeasonMovement SeasonMovement::fromMap(const QJsonObject& map) {
  SeasonMovement m;
  m.state = strict::text(map, u"state", QStringLiteral("none"));
  m.promoted = strict::int32(map, u"promoted", 0);
  m.relegated = strict::int32(map, u"relegated", 0);
  const std::optional<QString> reason = strict::optText(map, u"reason");
  // A blank reason is dropped here, so summary never ends in a bare colon.
  if (reason && !reason->trimmed().isEmpty()) m.reason = reason;
  // The stayed count and the archive blockers are checked for their kind but not kept; the list's
  // elements are not looked at.
  strict::expectNumber(map, u"stayed");
  const QJsonValue blockers = map.value(QStringLiteral("archive_blockers"));
  if (!blockers.isUndefined() && !blockers.isNull() && !blockers.isArray())
    throw RecordFormatError(QStringLiteral("\"archive_blockers\" is not a list"));
  return m;
}

// 2 promoted and 1 relegated gives "2 up · 1 down". Zero counts are left out, so the text is empty
// when both are 0, and summary then says "teams move".
QString SeasonMovement::movesText() const {
  QStringList parts;
  if (promoted > 0) parts << QString::number(promoted) + QStringLiteral(" up");
  if (relegated > 0) parts << QString::number(relegated) + QStringLiteral(" down");
  return parts.join(QStringLiteral(" \u00b7 "));
}

QString SeasonMovement::summary() const {
  if (state == u"pending") {
    const QString moves = movesText();
    return QStringLiteral("Promotion / relegation: ") + (moves.isEmpty() ? QStringLiteral("teams move") : moves) +
           QStringLiteral(" \u2014 apply or skip it before archiving");
  }
  if (state == u"applied") return QStringLiteral("Promotion / relegation applied");
  if (state == u"skipped")
    return QStringLiteral("Promotion / relegation skipped") + (reason ? QStringLiteral(": ") + *reason : QString());
  // Reached for "none" and also for any state not named above.
  return QStringLiteral("Promotion / relegation: nobody moves");
}

}  // namespace qor
