/*
 * Paints a row of dots from one animated value per dot, 0 for off and 1 for current. setCurrent()
 * and jumpTo() both set every dot's value and renew the accessible name, the first with a slide.
 * Width and colour come from the same value, so they change together.
 */
#include "app/features/onboarding/views/onboarding_step_indicator.h"

#include "app/core/theme/qor_colors.h"
#include "lib/ui/motion/motion.h"

#include <QPainter>

#include <algorithm>

using namespace std::chrono_literals;

namespace qor {

namespace {

constexpr double kDot = 8;
constexpr double kWide = 20;
constexpr double kSide = 4;  // space on each side of a dot

QString stepText(int current, int total) {
  return QStringLiteral("Step %1 of %2").arg(current + 1).arg(total);
}

}  // namespace

OnboardingStepIndicator::OnboardingStepIndicator(int total, int current, QWidget* parent)
    : QWidget(parent), total_(std::max(0, total)), current_(current) {
  setObjectName(QStringLiteral("onboarding-step-indicator"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The values start at their final state, so the first showing does not slide. A `current`
  // outside the range lights no dot.
  for (int i = 0; i < total_; ++i) lit_.push_back(std::make_unique<AnimatedValue<double>>(this, i == current ? 1 : 0));
  setAccessibleName(stepText(current_, total_));
}

void OnboardingStepIndicator::setCurrent(int current) {
  if (current == current_) return;
  current_ = current;
  const auto duration = qorMotion(this, 250ms);
  for (int i = 0; i < total_; ++i) lit_[size_t(i)]->setTarget(i == current ? 1.0 : 0.0, duration);
  setAccessibleName(stepText(current_, total_));
}

void OnboardingStepIndicator::jumpTo(int current) {
  current_ = current;
  for (int i = 0; i < total_; ++i) lit_[size_t(i)]->jumpTo(i == current ? 1.0 : 0.0);
  setAccessibleName(stepText(current_, total_));
}

double OnboardingStepIndicator::dotWidth(int index) const {
  // A value of 0 gives 8 pixels, 0.5 gives 14 and 1 gives 20.
  return kDot + (kWide - kDot) * lit_[size_t(index)]->value();
}

QSize OnboardingStepIndicator::sizeHint() const {
  // Room for one wide dot and the rest at rest: six dots need 5 * 16 + 20 + 8 = 108 pixels.
  const double width = total_ > 0 ? (total_ - 1) * (kDot + 2 * kSide) + kWide + 2 * kSide : 0;
  return {int(width), int(kDot)};
}

void OnboardingStepIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  double drawn = 0;
  // Measured from the widths of this moment, so the row stays centred in the middle of a slide
  // too.
  for (int i = 0; i < total_; ++i) drawn += dotWidth(i) + 2 * kSide;
  double x = (width() - drawn) / 2 + kSide;
  const double y = (height() - kDot) / 2;
  for (int i = 0; i < total_; ++i) {
    const double w = dotWidth(i);
    p.setBrush(motionLerp(QorColors::border(), QorColors::jerseyYellow(), lit_[size_t(i)]->value()));
    p.drawRoundedRect(QRectF(x, y, w, kDot), 4, 4);
    x += w + 2 * kSide;
  }
}

}  // namespace qor
