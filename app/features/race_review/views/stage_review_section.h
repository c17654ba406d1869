#pragma once

#include "app/features/race_review/views/review_host.h"

namespace qor {

// The user's team's review of one stage, for the stage page's results tab.
// View key "stage-review-section".
class StageReviewSection : public ReviewHost {
  Q_OBJECT
 public:
  explicit StageReviewSection(const QString& stageId, QWidget* parent = nullptr);

 protected:
  QWidget* build(const RaceReview& review) override;
};

}  // namespace qor
