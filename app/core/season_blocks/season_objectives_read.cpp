/*
 * Reads a team's objective rows for one season through a backend call and checks the shape of the
 * answer before handing the rows on as plain JSON objects.
 */
#include "app/core/season_blocks/season_objectives_read.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>

namespace qor {

QCoro::Task<QList<QJsonObject>> seasonObjectiveRows(QString teamId, QString seasonId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_team_id"), teamId);
  args.insert(QStringLiteral("p_season_id"), seasonId);
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_season_objective_progress"), std::move(args));
  QList<QJsonObject> rows;
  if (answer.isNull()) co_return rows;
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_season_objective_progress: expected a list"));
  for (const QJsonValue& row : answer.toArray()) {
    // One wrong row fails the whole read, so callers never get a partial list that looks complete.
    if (!row.isObject()) throw RecordFormatError(QStringLiteral("fn_season_objective_progress: expected objects"));
    rows.append(row.toObject());
  }
  co_return rows;
}

}  // namespace qor
