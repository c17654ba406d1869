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
// proposal ("fn_propose_season_movement") and the teams' names and applies
// it ("fn_apply_season_movement") through the backend client itself; Apply
// is offered whenever there are rows, and a movement already decided is
// refused by the backend and told under the proposal. While applying, the
// button reads "Applying…" beside its dots and the sheet is held; an apply
// that lands after the sheet went still shows its snack bar.
//
// View keys "ceremony-sheet", "ceremony-close", "ceremony-loading",
// "ceremony-section-promoted", "ceremony-section-relegated",
// "ceremony-stayed-toggle", "ceremony-row-<reason>-<i>", "ceremony-empty",
// "ceremony-error", "ceremony-apply" (with "ceremony-applying" and
// "ceremony-applying-dots" while applying), "ceremony-applied",
// "ceremony-applied-count"; the confirmation "ceremony-confirm-dialog" with
// "ceremony-confirm-cancel" and "ceremony-confirm-apply".
class PromotionCeremonySheet {
 public:
  // True when closed after applying (also when the apply landed after the
  // sheet was taken down), false when closed before, none when dismissed
  // otherwise. Completes only once an apply on its way has ended.
  static QCoro::Task<std::optional<bool>> show(QWidget* context, QString seasonId, QString seasonName);
};

}  // namespace qor
