/*
 * Moves a single cockpit widget between filling this widget and sitting inside a team car frame.
 * Loading the scene, toggling the choice and resizing all end in rebuild(), which works out
 * whether the car should show and compares that with frame_, non-null exactly while the car is up.
 * The scene comes from a coroutine started in the constructor; until it arrives rebuild() has no
 * plates to count on.
 */
#include "app/features/ds_live/car/team_car_switch.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/ds_live/car/team_car_frame.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/car_ambience.h"
#include "app/features/ds_live/views/ds_live_cockpit.h"
#include "lib/base/log.h"

#include <QKeyEvent>
#include <QResizeEvent>

namespace qor {
namespace {

TeamCarSwitch::SceneLoader& sceneLoader() {
  static TeamCarSwitch::SceneLoader loader;
  return loader;
}

QCoro::Task<std::optional<TeamCarScene>> appScene() {
  co_return co_await TeamCarAssets::app().scene();
}

}  // namespace

void TeamCarSwitch::setSceneLoaderForTesting(SceneLoader loader) {
  sceneLoader() = std::move(loader);
}

TeamCarSwitch::TeamCarSwitch(LiveRaceController& controller, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      cockpit_(new DsLiveCockpit(
          controller, [this] { toggle(); }, std::move(onClose), this)) {
  setObjectName(QStringLiteral("ds-live-team-car-switch"));
  choice_.load();
  // A task runs at once up to its first real wait, so a loader with its scene ready reaches
  // rebuild() from inside this constructor. The stored choice must be loaded before that.
  loadScene(this);
  CarAmbience::instance().load();
}

TeamCarSwitch::~TeamCarSwitch() {
  // The frame goes first: it stops the car sounds and the road.
  delete frame_;
  frame_ = nullptr;
}

QCoro::Task<> TeamCarSwitch::loadScene(QPointer<TeamCarSwitch> self) {
  std::optional<TeamCarScene> scene;
  try {
    // The copy lives in the coroutine's frame, so a loader that is a coroutine lambda keeps its
    // captures through the wait, even if the shared loader is replaced meanwhile.
    const SceneLoader loader = sceneLoader();
    QCoro::Task<std::optional<TeamCarScene>> loading = loader ? loader() : appScene();
    scene = co_await std::move(loading);
  } catch (const std::exception& e) {
    log(u"DsLive", QStringLiteral("team car scene: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    log(u"DsLive", u"team car scene failed");
  }
  // After the wait the widget may be gone, and a failed load leaves scene_ unset.
  if (!self || !scene) co_return;
  self->scene_ = std::move(scene);
  self->rebuild();
}

void TeamCarSwitch::toggle() {
  choice_.toggle();
  rebuild();
}

void TeamCarSwitch::keyPressEvent(QKeyEvent* event) {
  // The cockpit takes Z itself; this is Z pressed on the car's own buttons.
  if (event->key() == Qt::Key_Z && !(event->modifiers() & ~Qt::KeypadModifier) && !event->isAutoRepeat()) {
    toggle();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TeamCarSwitch::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  rebuild();
}

void TeamCarSwitch::rebuild() {
  const QSize size = this->size();
  choice_.setWidth(size.width());
  bool plates = false;
  if (scene_) {
    plates = teamCarLayoutFor(QSizeF(size)) == TeamCarLayout::desktop ? bool(scene_->desktop) : bool(scene_->phone);
  }
  // controller_ turns null by itself when the controller is destroyed; the next rebuild then drops
  // the car.
  const bool car = choice_.showsCar(plates) && controller_;

  if (car && !frame_) {
    const LiveRoster& roster = controller_->roster();
    frame_ = new TeamCarFrame(
        *scene_, *controller_, cockpit_, QorColors::primary(), Qt::white, roster.teamName,
        teamCarTimeFor(roster.startsAt.toLocalTime()), [this] { toggle(); }, this);
    frame_->show();
  } else if (!car && frame_) {
    // The cockpit comes back before the frame goes, which would take it
    // along; the frame goes once the event that asked for it (a click on its
    // own fullscreen button) is over.
    cockpit_->setParent(this);
    frame_->hide();
    frame_->deleteLater();
    frame_ = nullptr;
  }
  QWidget* shown = frame_ ? static_cast<QWidget*>(frame_) : cockpit_;
  shown->setGeometry(QRect(QPoint(0, 0), size));
  if (!frame_) {
    cockpit_->clearMask();
    cockpit_->setGraphicsEffect(nullptr);
    cockpit_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Reparenting hides a widget, so the cockpit needs an explicit show after leaving the frame.
    cockpit_->show();
  }
}

}  // namespace qor
