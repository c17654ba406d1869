#pragma once

#include "app/features/race_review/models/race_review.h"
#include "app/features/race_review/services/race_review_service.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

// What other areas use of the race review.

// "YOUR TEAM'S REVIEW" for the results tab of a stage page: the user's
// team's review of the stage; it takes no space while there is none.
QWidget* createStageReviewSection(const QString& stageId, QWidget* parent = nullptr);

// "LAST RACE" for a team's race desk. `openStage` (stage id, tab name) is the
// desk's own open of a stage page.
QWidget* createLastRaceCard(const QString& teamId, std::function<void(QString stageId, QString tab)> openStage,
                            QWidget* parent = nullptr);

// The debrief mail sheet, which the mail area installs: it saves the debrief,
// sends it to the riders and answers true once sent. Until it is installed
// the review offers no "Send to riders".
using DebriefMailSheet = std::function<QCoro::Task<bool>(QWidget* context, RaceReview review)>;
DebriefMailSheet& debriefMailSheet();

}  // namespace qor
