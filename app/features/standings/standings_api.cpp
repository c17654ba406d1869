/*
 * Builds the season-paused card with zero margins, handing the caller's line, or none, straight
 * on.
 */
#include "app/features/standings/standings_api.h"

#include "app/core/season_blocks/views/season_paused_notice.h"

namespace qor {

QWidget* createSeasonPausedNotice(std::optional<QString> detail, QWidget* parent) {
  return new SeasonPausedNotice(std::move(detail), QMargins(), parent);
}

}  // namespace qor
