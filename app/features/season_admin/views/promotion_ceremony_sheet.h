#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// Team id to name over rows of the "teams" table whose "id" and "name" are
// both texts; every other row is skipped.
QHash<QString, QString> teamNamesById(const QJsonArray& rows);
// "Team —" without a "team_id"; the team's name when known; else "Team "
// and the first 8 characters of the id.
QString movementTeamLabel(const QJsonObject& row, const QHash<QString, QString>& names);
// "3 movements applied", "1 movement applied".
QString movementsAppliedText(qint64 count);

// The sheet where a league admin applies a finished season's promotion and
// relegation: the proposal in sections (promoted, relegated, and the teams
// staying put on request) and one Apply for the whole of it. It reads the
// proposal ("fn_propose_season_movement") and applies it
// ("fn_apply_season_movement") through the backend client itself, and reads
// the season's movement through the season service: Apply is offered only
// while that movement is read as "pending" (any other state shows its
// summary; a failed read shows the error with Retry). After the
// confirmation the proposal and the movement are read again, and a proposal
// that differs from the rows on screen is refused with "The proposal
// changed: review it again." and shown anew. While applying, the sheet is
// held; an apply that lands after the sheet went still shows its snack bar.
//
// View keys "ceremony-sheet", "ceremony-close", "ceremony-loading",
// "ceremony-load-error" (with "load-error-text"/"load-error-retry"),
// "ceremony-section-promoted", "ceremony-section-relegated",
// "ceremony-stayed-toggle", "ceremony-row-<reason>-<i>", "ceremony-empty",
// "ceremony-movement-state", "ceremony-movement-error",
// "ceremony-movement-retry", "ceremony-error", "ceremony-apply",
// "ceremony-applied", "ceremony-applied-count"; the confirmation
// "ceremony-confirm-dialog" with "ceremony-confirm-cancel" and
// "ceremony-confirm-apply".
class PromotionCeremonySheet {
 public:
  // True when closed after applying (also when the apply landed after the
  // sheet was taken down), false when closed before, none when dismissed
  // otherwise. Completes only once an apply on its way has ended.
  static QCoro::Task<std::optional<bool>> show(QWidget* context, QString seasonId, QString seasonName);
};

}  // namespace qor
