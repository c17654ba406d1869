#include "app/core/zrl/availability_color.h"

#include "app/core/theme/qor_colors.h"

namespace qor {

QColor availabilityColor(std::optional<StageAvailability> answer) {
  if (!answer) return QorColors::textMuted();
  switch (*answer) {
    case StageAvailability::yes: return QorColors::success();
    case StageAvailability::maybe: return QorColors::legible(QorColors::warning());
    case StageAvailability::no:
    case StageAvailability::injured:
    case StageAvailability::unavailable: return QorColors::error();
    case StageAvailability::unknown: break;
  }
  return QorColors::textMuted();
}

}  // namespace qor
