#include "app/core/lineups/stage_lineup_api.h"

#include "app/core/services/supabase_service.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

QCoro::Task<std::optional<StageMyStatus>> SupabaseStageLineupApi::myStatus(QString stageId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_stage"), stageId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_stage_my_status"), args);
  // A set-returning procedure answers a list of one row.
  const QJsonValue row = answer.isArray() ? answer.toArray().at(0) : answer;  // an empty list: undefined
  if (!row.isObject() || row.toObject().isEmpty()) co_return std::nullopt;
  const QJsonValue racing = row.toObject().value(QStringLiteral("racing"));
  co_return StageMyStatus{racing.isBool() && racing.toBool()};
}

}  // namespace qor
