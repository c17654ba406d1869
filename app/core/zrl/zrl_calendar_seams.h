#pragma once

#include "app/core/zrl/zrl_board.h"
#include "app/core/zrl/zrl_league.h"

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// What the calendar page needs of the ZRL area for the team's ZRL season:
// the season body of the "Season" view and the sheet that turns a pasted
// schedule into rounds. The ZRL area installs them; until it does, the
// calendar offers neither the "Season" view nor "ZRL season…".

// What the team's ZRL season board says the paste sheet starts from.
struct ZrlSeasonPasteStart {
  std::optional<QString> teamId;
  QString timezone = QStringLiteral("Europe/Copenhagen");
  // From the board's last race, when it has races.
  std::optional<QString> season;
  std::optional<QString> squad;
  std::optional<QString> wtrlUrl;
  // The last race's league, region, category and division number; empty without races.
  ZrlLeagueValue league;
};

struct ZrlCalendarPieces {
  // The season body under the given view key; it reads its own data.
  std::function<QWidget*(const QString& key, QWidget* parent)> seasonBody;
  // Reads the racing team's ZRL season board; failures reach the caller.
  std::function<QCoro::Task<ZrlSeasonPasteStart>()> seasonBoard;
  // The schedule paste sheet for a team: a value when rounds were saved,
  // nothing when dismissed.
  std::function<QCoro::Task<std::optional<QVariant>>(QWidget* context, QString teamId, ZrlSeasonPasteStart start)>
      schedulePasteSheet;
  // Reads the racing team's ZRL board (10 rounds) for the round form; any
  // failure gives no board.
  std::function<QCoro::Task<std::optional<ZrlBoard>>()> teamBoard;
};

void installZrlCalendarPieces(ZrlCalendarPieces pieces);
QWidget* makeZrlSeasonBody(const QString& key, QWidget* parent = nullptr);
QCoro::Task<ZrlSeasonPasteStart> readZrlSeasonPasteStart();
QCoro::Task<std::optional<QVariant>> showZrlSchedulePasteSheet(QWidget* context, QString teamId,
                                                               ZrlSeasonPasteStart start);
// The team's ZRL board for the round form; nothing when unread or not installed.
QCoro::Task<std::optional<ZrlBoard>> readZrlTeamBoard();

}  // namespace qor
