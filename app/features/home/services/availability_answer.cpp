/*
 * Sends the answer, returns a failure as user text instead of throwing it, and drops the cached
 * home board only after success, so a failed send leaves that cache alone.
 */
#include "app/features/home/services/availability_answer.h"

#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "lib/base/async.h"

#include <exception>

namespace qor {

QCoro::Task<std::optional<QString>> sendStageAvailability(QString stageId, std::optional<StageAvailability> answer) {
  const std::exception_ptr failure =
      (co_await settle(SupabaseStageLineupApi::setAvailability(stageId, answer))).failure;
  if (failure) co_return friendlyErrorText(failure);
  LeagueCache::instance().invalidateHomeBoard();
  co_return std::nullopt;
}

}  // namespace qor
