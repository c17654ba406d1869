/*
 * Maps an objective's tone and a confidence number to colours of the active palette, read anew at
 * each call.
 */
#include "app/core/season_blocks/views/season_block_colors.h"

#include "app/core/theme/qor_colors.h"

namespace qor {

QColor objectiveToneColor(ObjectiveTone tone) {
  switch (tone) {
    case ObjectiveTone::done:
      return QorColors::success();
    case ObjectiveTone::onTrack:
      return QorColors::accent();
    case ObjectiveTone::atRisk:
      return QorColors::warning();
    case ObjectiveTone::missed:
      return QorColors::error();
    case ObjectiveTone::notStarted:
      break;
  }
  return QorColors::textMuted();
}

QColor boardConfidenceColor(int confidence) {
  // Tested from the top down, so each line needs only its lower bound: 79 fails the first test and
  // gets accent.
  if (confidence >= 80) return QorColors::success();
  if (confidence >= 40) return QorColors::accent();
  if (confidence >= 20) return QorColors::warning();
  return QorColors::error();
}

}  // namespace qor
