/*
 * Asks the backend for a team's fit under a time limit, checks the shape of the answer and hands
 * its rows on to be parsed and sorted. Callers reach the service through one provider function,
 * which a test can point at its own object.
 */
#include "app/features/weakest_position/services/weakest_position_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "app/features/weakest_position/services/weakest_position_core.h"
#include "lib/base/time_limit.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

WeakestPositionService* installedForTesting = nullptr;

}  // namespace

QCoro::Task<WeakestPositionReport> SupabaseWeakestPositionService::reportFor(QString stageId, QString teamId) {
  auto call = SupabaseService::client().rpc(QStringLiteral("fn_team_weakest_position"),
                                            QJsonObject{{QStringLiteral("p_team"), teamId},
                                                        {QStringLiteral("p_stage"), stageId}});
  const QJsonValue answer = co_await withTimeLimit(std::move(call), kWeakestPositionTimeLimit,
                                                   QStringLiteral("the squad fit read took too long"));
  // Null counts as a report without fits, not as a failure; any other answer that is not a list
  // throws.
  if (answer.isNull()) co_return WeakestPositionReport();
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_team_weakest_position: expected a list"));
  QList<QJsonObject> rows;
  for (const QJsonValue& element : answer.toArray()) {
    // One bad element fails the whole read, so a partly read report is never returned.
    if (!element.isObject()) throw RecordFormatError(QStringLiteral("fn_team_weakest_position: a row is not an object"));
    rows.append(element.toObject());
  }
  co_return analyzeWeakestPosition(rows);
}

WeakestPositionService& weakestPositionServiceProvider() {
  // The pointer is looked up on every call, so a change applies from the next call on, while a
  // read already begun stays with the service it started on.
  if (installedForTesting) return *installedForTesting;
  static SupabaseWeakestPositionService service;
  return service;
}

void setWeakestPositionServiceForTesting(WeakestPositionService* service) {
  installedForTesting = service;
}

}  // namespace qor
