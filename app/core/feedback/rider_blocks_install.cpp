/*
 * Puts two functions into the shared RiderBlockHooks instance, so the blocks reach the device
 * memory and the report sheet through hooks. Until installRiderBlocks() has run, neither hook is
 * set from here.
 */
#include "app/core/feedback/rider_blocks_install.h"

#include "app/core/moments/device_memory.h"
#include "app/core/standings/season_report_sheet.h"
#include "app/core/widgets/rider_blocks/rider_block_hooks.h"
#include "lib/base/unhandled.h"

#include <QPointer>
#include <QWidget>

namespace qor {

namespace {

// Not a coroutine itself: it passes on the task that DeviceMemory returns.
QCoro::Task<QMap<QString, double>> rememberedChanges(QString key, QMap<QString, double> values) {
  return DeviceMemory::instance().changedSince(std::move(key), std::move(values));
}

void openSeasonReport(QWidget* context, QString seasonId, QString seasonName, QString teamId) {
  SeasonReportSheetShow& sheet = seasonReportSheet();
  // The sheet is a callable that may be unset; without it or a context the request is dropped
  // silently.
  if (!context || !sheet) return;
  startDetached(sheet(context, std::move(seasonId), std::move(seasonName), std::move(teamId)));
}

}  // namespace

void installRiderBlocks() {
  RiderBlockHooks& hooks = RiderBlockHooks::instance();
  hooks.changedSince = &rememberedChanges;
  hooks.openSeasonReport = &openSeasonReport;
}

}  // namespace qor
