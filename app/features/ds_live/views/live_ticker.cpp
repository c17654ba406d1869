#include "app/features/ds_live/views/live_ticker.h"

#include "app/features/ds_live/controllers/live_race_controller.h"
#include "lib/base/log.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor {
namespace {

// The controller loads its calls while it starts; a failure there leaves
// the race running without them.
QCoro::Task<> startRace(QPointer<LiveRaceController> controller) {
  if (!controller) co_return;
  try {
    co_await controller->start();
  } catch (const std::exception& e) {
    log(u"DsLive", QStringLiteral("live view start: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    log(u"DsLive", u"live view start failed");
  }
}

}  // namespace

LiveTicker::LiveTicker(LiveRaceController& controller, Builder builder, bool halfRate, QWidget* parent)
    : QWidget(parent), controller_(&controller), halfRate_(halfRate), tick_(new LiveTick(Micros(0), this)) {
  if (builder) content_ = builder(*tick_);
  if (content_) ui::Column{ui::grow(content_, 1)}.into(this);
}

LiveTicker::~LiveTicker() {
  FrameTicker::instance().remove(this);
}

void LiveTicker::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (ticking_) return;
  ticking_ = true;
  startRace(controller_);
  // A race ticked by an earlier view goes on from its own time: a clock
  // that ran backwards would ease, extrapolate and date alerts backwards.
  base_ = controller_ ? controller_->clock() : Micros(0);
  startedAt_ = clock().monotonic();
  FrameTicker::instance().add(this);
}

void LiveTicker::onFrame(Micros now) {
  onTick(base_ + (now - startedAt_));
}

void LiveTicker::onTick(Micros elapsed) {
  if (controller_) controller_->tick(elapsed);
  if (!halfRate_ || frames_++ % 2 == 0) tick_->setValue(elapsed);
}

}  // namespace qor
