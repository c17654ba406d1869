#pragma once

#include "app/features/race_review/models/race_review.h"

#include <QWidget>

#include <functional>

namespace qor {

// The body that shows one team's review of a stage: the summary and
// standings lines, the objective and plan tiles, the line-up against the
// result, the debrief and the staff's actions. It holds no state of its own.
// View keys "review-panel", "review-summary", "review-standings",
// "review-objective", "review-plan", "review-rider-<id>", "review-extra-<id>",
// "review-debrief", "review-open-results", "review-send-debrief" and "review-edit-debrief".
class RaceReviewPanel : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> editDebrief;
    std::function<void()> openResults;   // none: no "Results"
    std::function<void()> sendDebrief;   // none: no "Send to riders" (the mail sheet is not there)
  };
  RaceReviewPanel(const RaceReview& review, Actions actions, bool showStageHeader, QWidget* parent = nullptr);
};

}  // namespace qor
