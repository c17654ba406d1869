/*
 * Builds the League entry widgets for other features as plain QWidget pointers, so callers need
 * not know the concrete classes. Each widget gets its own service object.
 */
#include "app/features/league_entry/league_entry_api.h"

#include "app/features/league_entry/views/league_entry_section.h"
#include "app/features/league_entry/views/leave_manager_team_panel.h"

namespace qor {

QWidget* makeLeagueEntrySection(std::function<void(bool)> onOutside, int spacing, QWidget* parent) {
  return new LeagueEntrySection(SupabaseLeagueEntryService{}, std::move(onOutside), spacing, parent);
}

QWidget* makeLeaveManagerTeamPanel(QString teamId, std::optional<QString> ownerId, std::function<void()> afterLeaving,
                                   int spaceAbove, QWidget* parent) {
  // With a null parent the caller has to place the panel in a layout or delete it.
  return new LeaveManagerTeamPanel(std::move(teamId), std::move(ownerId), SupabaseLeagueEntryService{},
                                   std::move(afterLeaving), spaceAbove, parent);
}

}  // namespace qor
