/*
 * Keeps one shared callback behind each accessor, empty until assigned, so test it before calling.
 */
#include "app/core/lineups/squad_advice.h"

namespace qor {

WeakestPositionPanelView& weakestPositionPanel() {
  static WeakestPositionPanelView view;
  return view;
}

LineupRecommendationSheet& lineupRecommendationSheet() {
  static LineupRecommendationSheet sheet;
  return sheet;
}

}  // namespace qor
