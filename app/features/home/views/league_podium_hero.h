#pragma once

#include "app/core/calendar/calendar_service.h"
#include "app/core/stages/stage_results_api.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

namespace broadcast {
class BroadcastPodium;
}

struct LeaguePodiumInputs {
  std::optional<Stage> stage;
  std::optional<StageResultsView> results;
  std::optional<QString> divisionName;
  bool waiting = false;
  bool seen = false;  // shown before: the finished picture at once
};

// The league home's second hero: the last stage's podium in the user's
// division as the broadcast podium scene, or a skeleton while it waits,
// or why there is none yet. Dark broadcast ground, corners of 16, clipped.
class LeaguePodiumHero : public QWidget {
  Q_OBJECT
 public:
  explicit LeaguePodiumHero(LeaguePodiumInputs inputs, QWidget* parent = nullptr);
  // The scene, when there is a podium.
  broadcast::BroadcastPodium* scene() const { return scene_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  broadcast::BroadcastPodium* scene_ = nullptr;
};

}  // namespace qor
