/*
 * Runs a scene clock for a painted background and repaints when the scene time changes. App state
 * and the motion setting both lead to sync(), the one place that joins or leaves the frame ticker.
 * While joined, onFrame() advances sceneTime_, whose change signal triggers the repaint.
 */
#include "app/core/widgets/motion/qor_living_background.h"

#include "app/core/theme/qor_colors.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/motion/motion.h"

#include <QPainter>

namespace qor {

QorLivingBackground::QorLivingBackground(std::optional<QColor> accent, QWidget* parent)
    : QWidget(parent), accent_(std::move(accent)) {
  setObjectName(QStringLiteral("qor-living-background"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Qt does not clear the box before painting, so the painter has to cover all of it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  AppLifecycle::instance().observe(this, [this](AppLifecycleState state) {
    resumed_ = state == AppLifecycleState::resumed;
    sync();
  });
  resumed_ = AppLifecycle::instance().state() == AppLifecycleState::resumed;
  connect(&sceneTime_, &Notifier::changed, this, [this] { update(); });
}

QorLivingBackground::~QorLivingBackground() {
  FrameTicker::instance().remove(this);
}

void QorLivingBackground::setAccent(std::optional<QColor> accent) {
  if (accent == accent_) return;
  accent_ = std::move(accent);
  update();
}

bool QorLivingBackground::isRunning() const {
  return ticking_;
}

LivingPainter QorLivingBackground::painter() const {
  return LivingPainter{accent_.value_or(QorColors::primary()), QorColors::background(), QorColors::isDark(),
                       qorBackdropSeasonFromDate(clock().nowDateTime().toLocalTime().date())};
}

void QorLivingBackground::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refreshMotion();
}

void QorLivingBackground::refreshMotion() {
  reduced_ = !qorAnimate(this);
  sync();
}

void QorLivingBackground::sync() {
  const bool shouldRun = resumed_ && !reduced_;
  if (shouldRun && !ticking_) {
    ticking_ = true;
    started_ = clock().monotonic();
    lastElapsed_ = Micros(0);
    FrameTicker::instance().add(this);
  } else if (!shouldRun && ticking_) {
    // Banks the time of this run: after 5 s the next run counts from zero again but shows 5 s
    // onwards.
    offset_ += lastElapsed_;
    ticking_ = false;
    FrameTicker::instance().remove(this);
    // The next run's elapsed time restarts at zero; an old mark would hold back its updates until
    // it was passed.
    lastNotified_ = Micros(0);
  }
}

void QorLivingBackground::onFrame(Micros now) {
  const Micros e = now - started_;
  lastElapsed_ = e;
  // At 60 frames a second, about 16.7 ms apart, every second frame passes.
  if ((e - lastNotified_).count() > 32'999) {
    lastNotified_ = e;
    sceneTime_.setValue(double((e + offset_).count()) / 1e6);
  }
}

void QorLivingBackground::paintEvent(QPaintEvent*) {
  QPainter p(this);
  painter().paint(p, QSizeF(size()), sceneTime_.value());
}

}  // namespace qor
