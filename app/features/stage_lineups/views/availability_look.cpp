/*
 * Looks up the icon of an availability answer and the label of a stored condition word, with a
 * fallback for values that match no case.
 */
#include "app/features/stage_lineups/views/availability_look.h"

namespace qor {

char16_t availabilityIcon(StageAvailability answer) {
  switch (answer) {
    case StageAvailability::yes: return 0xe92d;          // check_circle_outline
    case StageAvailability::maybe: return 0xe8fd;        // help_outline
    case StageAvailability::no: return 0xe888;           // highlight_off
    case StageAvailability::injured: return 0xe3f3;      // healing
    case StageAvailability::unavailable: return 0xe14b;  // block
    // Leaves the switch for the return below, which also serves a value outside the enumerators.
    case StageAvailability::unknown: break;
  }
  return 0xe836;  // radio_button_unchecked
}

// Words match exactly, so "Injured" with a capital gives "Not recorded".
QString conditionLabel(const std::optional<QString>& condition) {
  if (condition) {
    if (*condition == u"available") return QStringLiteral("Available");
    if (*condition == u"doubtful") return QStringLiteral("Doubtful");
    if (*condition == u"unavailable") return QStringLiteral("Unavailable");
    if (*condition == u"injured") return QStringLiteral("Injured");
  }
  return QStringLiteral("Not recorded");
}

}  // namespace qor
