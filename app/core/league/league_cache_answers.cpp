/*
 * Calls two backend procedures without parameters and wraps each answer unparsed; toObject() turns
 * anything that is not an object into an empty one, which equals the empty() value.
 */
#include "app/core/league/league_cache_answers.h"

#include "app/core/backend/supabase_service.h"

#include <QJsonValue>

namespace qor {

QCoro::Task<HomeBoard> fetchHomeBoard() {
  if (!SupabaseService::isAuthenticated()) co_return HomeBoard::empty();
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_my_home_board"));
  co_return HomeBoard{answer.toObject()};
}

QCoro::Task<TransferHub> fetchTransferHub() {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_transfer_hub"));
  co_return TransferHub{answer.toObject()};
}

}  // namespace qor
