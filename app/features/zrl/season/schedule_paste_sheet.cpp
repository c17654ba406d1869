/*
 * Opens the sheet for pasting a whole ZRL season and hands back the number its modal closes with;
 * a small helper copies a season board's starting values into the sheet's arguments.
 */
#include "app/features/zrl/season/schedule_paste_sheet.h"

#include "app/core/widgets/qor_sheet.h"
#include "app/features/zrl/season/schedule_paste_sheet_view.h"

#include <memory>

namespace qor {

SchedulePasteSheetArgs SchedulePasteSheetArgs::from(const ZrlSeasonPasteStart& start) {
  // api is left null here, which means the shared season service.
  SchedulePasteSheetArgs args;
  args.league = start.league;
  args.season = start.season;
  args.squad = start.squad;
  args.timezone = start.timezone;
  args.wtrlUrl = start.wtrlUrl;
  return args;
}

QCoro::Task<std::optional<int>> showSchedulePasteSheet(QWidget* context, QString teamId, SchedulePasteSheetArgs args) {
  auto sheet = showQorSheet<int>(context, [teamId, args](QorModal& modal) -> QWidget* {
    return new SchedulePasteSheet(teamId, args, modal);
  });
  co_return co_await std::move(sheet);
}

}  // namespace qor
