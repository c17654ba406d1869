/*
 * Connects the season blocks to the rest of the app by filling two callback hooks, for the report
 * sheet and the stage opener, and registering how the own slate is cleared or checked when the
 * user changes. It has to run before those hooks are used.
 */
#include "app/core/season_blocks/season_blocks_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/routing/stage_navigation.h"
#include "app/core/season_blocks/own_slate_notifier.h"
#include "app/core/season_blocks/views/season_report_sheet_view.h"
#include "app/core/shell/season_progress_bar.h"
#include "app/core/standings/season_report_sheet.h"
#include "lib/base/unhandled.h"

namespace qor {

void installSeasonBlocks(FeatureRegistry& registry) {
  seasonReportSheet() = [](QWidget* context, QString seasonId, QString seasonName, QString teamId) {
    return SeasonReportSheet::show(context, std::move(seasonId), std::move(seasonName), std::move(teamId));
  };
  SeasonProgressBar::stageOpener() = [](QWidget* context, QString stageId) {
    // The task ends only once the stage page closes, so it is detached rather than awaited.
    startDetached(navigateToStage(context, std::move(stageId)));
  };
  registry.addUserReset(QStringLiteral("own season slate"), [] { ownSlateNotifier().setValue(std::nullopt); });
  // A user who signs in over another never sees the other's slate.
  registry.addUserReload(QStringLiteral("own season slate"), [](backend::AuthEvent) { dropOwnSlateOfOtherUsers(); });
}

}  // namespace qor
