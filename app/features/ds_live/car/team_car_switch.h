#pragma once

#include "app/features/ds_live/car/car_assets.h"
#include "app/features/ds_live/car/car_view_switch.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class DsLiveCockpit;
class LiveRaceController;
class TeamCarFrame;

// The directeur sportif's live view: the live cockpit alone, or inside the
// team car. Windows at least 1400 px wide start in the car, narrower ones
// with the cockpit alone, and the user's last choice (the cockpit's team car
// button, its Z key and the car's fullscreen button) wins from then on. The
// car shows once its assets have loaded and only where they have plates for
// the view's shape; until then, or without them, the cockpit is shown alone.
// The cockpit is made once and moves between the two presentations, so the
// race view keeps its state across a switch.
class TeamCarSwitch : public QWidget {
 public:
  using SceneLoader = std::function<QCoro::Task<std::optional<TeamCarScene>>()>;

  TeamCarSwitch(LiveRaceController& controller, std::function<void()> onClose, QWidget* parent = nullptr);
  ~TeamCarSwitch() override;

  // Flips between the car and the cockpit alone and stores the choice.
  void toggle();

  DsLiveCockpit* cockpit() const { return cockpit_; }
  // The car around the cockpit while it is shown.
  TeamCarFrame* frame() const { return frame_; }
  const std::optional<TeamCarScene>& scene() const { return scene_; }
  const CarViewSwitch& choice() const { return choice_; }

  // Tests: where the scene comes from (none: the app's assets).
  static void setSceneLoaderForTesting(SceneLoader loader);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static QCoro::Task<> loadScene(QPointer<TeamCarSwitch> self);
  void rebuild();

  QPointer<LiveRaceController> controller_;
  DsLiveCockpit* cockpit_;
  TeamCarFrame* frame_ = nullptr;
  std::optional<TeamCarScene> scene_;
  CarViewSwitch choice_;
};

}  // namespace qor
