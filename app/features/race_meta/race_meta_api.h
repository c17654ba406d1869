#pragma once

// What the stage pages use of race meta: the race badges for a race's header
// and the team objective panel.
#include <QString>
#include <QtGlobal>

class QWidget;

namespace qor {

// The badge of the lowest division tier a race admits.
QWidget* makeCategoryBadge(qint64 category, QWidget* parent = nullptr);
// The badge of a race the team must ride.
QWidget* makeObligatoryBadge(QWidget* parent = nullptr);
// The team's objective for a race, with its editor where the viewer may set it.
QWidget* makeRaceObjectivePanel(QString teamId, QString raceId, bool canEditAsStaff, bool adminAllowed,
                                QWidget* parent = nullptr);

}  // namespace qor
