/*
 * Builds the badges and the objective panel as plain QWidget pointers, so callers need not include
 * the view classes; a given parent owns the result, otherwise the caller does.
 */
#include "app/features/race_meta/race_meta_api.h"

#include "app/features/race_meta/views/race_badges.h"
#include "app/features/race_meta/views/race_objective_panel.h"

namespace qor {

QWidget* makeCategoryBadge(qint64 category, QWidget* parent) { return new CategoryBadge(category, parent); }

QWidget* makeObligatoryBadge(QWidget* parent) { return new ObligatoryBadge(parent); }

QWidget* makeRaceObjectivePanel(QString teamId, QString raceId, bool canEditAsStaff, bool adminAllowed,
                                QWidget* parent) {
  return new RaceObjectivePanel(std::move(teamId), std::move(raceId), canEditAsStaff, adminAllowed, parent);
}

}  // namespace qor
