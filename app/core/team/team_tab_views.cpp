/*
 * Keeps one builder per tab in a fixed array indexed by the enum's value, so the array's size must
 * grow with the enum; installing again replaces the builder.
 */
#include "app/core/team/team_tab_views.h"

#include <array>

namespace qor {

namespace {
std::array<TeamTabViews::Builder, 3>& builders() {
  static std::array<TeamTabViews::Builder, 3> installed;
  return installed;
}
}  // namespace

void TeamTabViews::install(TeamTabView view, Builder builder) {
  builders()[size_t(view)] = std::move(builder);
}

QWidget* TeamTabViews::make(TeamTabView view, const QString& teamId, bool compact) {
  const Builder& b = builders()[size_t(view)];
  return b ? b(teamId, compact) : nullptr;
}

}  // namespace qor
