#include "app/features/home/views/rl_zone_color.h"

#include "app/core/theme/qor_colors.h"

namespace qor {

std::optional<QColor> rlZoneColor(qint64 position, qint64 relegationPlaces, qint64 fieldSize, qint64 promotionPlaces) {
  if (position < 1) return std::nullopt;
  if (promotionPlaces >= 1 && position <= promotionPlaces) return QorColors::success();
  if (relegationPlaces >= 1 && fieldSize >= 1 && position > fieldSize - relegationPlaces) return QorColors::error();
  return std::nullopt;
}

qint64 rlZoneField(qint64 rulesTeams, qint64 rows) {
  return rulesTeams >= 1 ? rulesTeams : rows;
}

}  // namespace qor
