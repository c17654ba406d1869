/*
 * Plugs the ZRL season feature into the app. One call registers the page under its name and fills
 * callbacks in the calendar's pieces, so the calendar can build the season body, read where a
 * paste starts and open the paste sheet. The two coroutines before it adapt the season API and the
 * sheet to those callbacks' result types.
 */
#include "app/features/zrl/season/zrl_season_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/zrl/zrl_calendar_seams.h"
#include "app/core/zrl/zrl_season_api.h"
#include "app/features/zrl/season/schedule_paste_sheet.h"
#include "app/features/zrl/season/zrl_season_screen.h"

namespace qor {

namespace {

QCoro::Task<ZrlSeasonPasteStart> readSeasonPasteStart() {
  const ZrlSeasonBoard board = co_await ZrlSeasonApi::instance().seasonBoard();
  co_return zrlSeasonPasteStart(board);
}

QCoro::Task<std::optional<QVariant>> openPasteSheet(QWidget* context, QString teamId, ZrlSeasonPasteStart start) {
  SchedulePasteSheetArgs args = SchedulePasteSheetArgs::from(start);
  const std::optional<int> made = co_await showSchedulePasteSheet(context, std::move(teamId), std::move(args));
  // A sheet left without a result stays nullopt, distinct from a QVariant that holds a count.
  if (!made) co_return std::nullopt;
  co_return QVariant(*made);
}

}  // namespace

void installZrlSeasonPieces(FeatureRegistry& registry, ZrlCalendarPieces& pieces) {
  registry.registerScreen(QStringLiteral("ZrlSeasonScreen"),
                          [](const ScreenRequest&) -> QWidget* { return new ZrlSeasonScreen; });
  pieces.seasonBody = [](const QString& key, QWidget* parent) -> QWidget* {
    auto* body = new ZrlSeasonBody(parent);
    // Replaces the name "zrl-season-body" that the constructor has set.
    body->setObjectName(key);
    return body;
  };
  pieces.seasonBoard = [] { return readSeasonPasteStart(); };
  pieces.schedulePasteSheet = [](QWidget* context, QString teamId, ZrlSeasonPasteStart start) {
    return openPasteSheet(context, std::move(teamId), std::move(start));
  };
}

}  // namespace qor
