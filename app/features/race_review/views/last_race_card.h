#pragma once

#include "app/features/race_review/views/review_host.h"

#include <functional>

namespace qor {

// A team's last race on its race desk, with the way to the stage's results
// and, for a rider with a result in it, to their own race page. View keys
// "last-race-card" and "last-race-your-race".
class LastRaceCard : public ReviewHost {
  Q_OBJECT
 public:
  using OpenStage = std::function<void(QString stageId, QString tab)>;
  LastRaceCard(const QString& teamId, OpenStage openStage, QWidget* parent = nullptr);

 protected:
  QWidget* build(const RaceReview& review) override;

 private:
  OpenStage openStage_;
};

}  // namespace qor
