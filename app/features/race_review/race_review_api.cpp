/*
 * Hands out the race review's widgets as plain QWidget pointers, and keeps the one mail sheet
 * slot, empty until installed, which its callers read and assign through the same reference.
 */
#include "app/features/race_review/race_review_api.h"

#include "app/features/race_review/views/last_race_card.h"
#include "app/features/race_review/views/stage_review_section.h"

namespace qor {

QWidget* createStageReviewSection(const QString& stageId, QWidget* parent) {
  return new StageReviewSection(stageId, parent);
}

QWidget* createLastRaceCard(const QString& teamId, std::function<void(QString, QString)> openStage, QWidget* parent) {
  return new LastRaceCard(teamId, std::move(openStage), parent);
}

DebriefMailSheet& debriefMailSheet() {
  static DebriefMailSheet sheet;
  return sheet;
}

}  // namespace qor
