#include "app/features/home/services/availability_answer.h"

#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"

#include <exception>

namespace qor {

QCoro::Task<std::optional<QString>> sendStageAvailability(QString stageId, std::optional<StageAvailability> answer) {
  std::optional<QString> failure;
  try {
    co_await SupabaseStageLineupApi::setAvailability(stageId, answer);
  } catch (const std::exception& e) {
    failure = friendlyErrorText(e);
  } catch (...) {
    failure = friendlyErrorText(std::current_exception());
  }
  if (!failure) LeagueCache::instance().invalidateHomeBoard();
  co_return failure;
}

}  // namespace qor
