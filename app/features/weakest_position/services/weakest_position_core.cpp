/*
 * Reads the backend's rows into fits, puts the lowest score first, which the report relies on to
 * name its weakest fit, and words a failed load for the panel.
 */
#include "app/features/weakest_position/services/weakest_position_core.h"

#include "app/core/utils/permission_errors.h"
#include "app/core/utils/strict_fields.h"

#include <algorithm>

namespace qor {

WeakestPositionReport analyzeWeakestPosition(const QList<QJsonObject>& rows) {
  QList<StageFit> fits;
  fits.reserve(rows.size());
  for (const QJsonObject& row : rows) {
    StageFit fit;
    fit.stageType = strict::text(row, u"stage_type", QString());
    fit.coveredCount = strict::integer(row, u"covered_count", 0);
    // With no count and no form a row scores -100, so it sorts before one rider at form -40, who
    // scores 30 - 40 = -10.
    fit.bestForm = strict::integer(row, u"best_form", -100);
    fits.append(fit);
  }
  std::stable_sort(fits.begin(), fits.end(),
                   [](const StageFit& a, const StageFit& b) { return a.fitScore() < b.fitScore(); });
  return WeakestPositionReport(std::move(fits));
}

QString weakestPositionErrorText(const std::exception_ptr& error) {
  if (isPermissionDenied(error)) return QStringLiteral("Squad fit is for the team's owner, managers, DS and coach.");
  return QStringLiteral("Couldn't load squad fit. Try again later.");
}

}  // namespace qor
