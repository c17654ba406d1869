#include "app/features/standings/standings_api.h"

#include "app/features/standings/views/season_paused_notice.h"

namespace qor {

QWidget* createSeasonPausedNotice(std::optional<QString> detail, QWidget* parent) {
  return new SeasonPausedNotice(std::move(detail), parent);
}

}  // namespace qor
