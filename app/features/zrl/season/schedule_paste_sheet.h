#pragma once

#include "app/core/zrl/zrl_calendar_seams.h"
#include "app/core/zrl/zrl_league.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

class ZrlSeasonApi;

// Where the schedule paste sheet starts from.
struct SchedulePasteSheetArgs {
  ZrlSeasonApi* api = nullptr;  // none: the shared season service
  ZrlLeagueValue league;
  std::optional<QString> season;
  std::optional<QString> squad;
  QString timezone = QStringLiteral("Europe/Copenhagen");
  std::optional<QString> wtrlUrl;

  // The starting values a season board gives (its last race's).
  static SchedulePasteSheetArgs from(const ZrlSeasonPasteStart& start);
};

// A whole ZRL season pasted at once for a team: the number of rounds created,
// or nothing when the sheet was closed without creating.
QCoro::Task<std::optional<int>> showSchedulePasteSheet(QWidget* context, QString teamId,
                                                       SchedulePasteSheetArgs args = {});

}  // namespace qor
