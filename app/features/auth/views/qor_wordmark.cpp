#include "app/features/auth/views/qor_wordmark.h"

#include "app/core/widgets/motion/qor_brand.h"
#include "app/features/auth/views/logo_intro.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace qor {

namespace {

// The progress of an interval a..b of the entrance, eased.
double interval(double t, double a, double b, const CubicBezier& curve) {
  return curve(std::clamp((t - a) / (b - a), 0.0, 1.0));
}

const CubicBezier& easeOutCubic() {
  static const CubicBezier curve(0.33, 1.0, 0.68, 1.0);
  return curve;
}

}  // namespace

QorWordmark::QorWordmark(bool allowIntro, QWidget* parent)
    : QWidget(parent), progress_(this, 0.0, [this] { update(); }), allowIntro_(allowIntro) {
  setObjectName(QStringLiteral("auth-wordmark"));
  setAccessibleName(QorBrand::name());
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  progress_.setTarget(1.0, 1100ms, CubicBezier::linear());
  // The logo fades in from the first frames: read it meanwhile.
  QorBrand::prepareLogo(kLogo, devicePixelRatioF());
}

QSize QorWordmark::sizeHint() const {
  const QFontMetrics title(QorBrand::wordmarkFont());
  const int w = std::max(kLogo, title.horizontalAdvance(QorBrand::wordmark())) + 24;
  return {w, kLogo + kLogoGap + QorBrand::wordmarkBlockHeight()};
}

QRect QorWordmark::logoBox() const {
  return {(width() - kLogo) / 2, 0, kLogo, kLogo};
}

void QorWordmark::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (decided_) return;
  decided_ = true;
  if (!allowIntro_ || !LogoIntro::wouldPlay(this)) return;
  // The intro plays: the wordmark and the tagline wait for it.
  progress_.jumpTo(0.0);
  intro_ = new LogoIntro(kLogo, [this] { introDone(); }, this);
  intro_->setGeometry(logoBox());
  intro_->show();
}

void QorWordmark::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (intro_) intro_->setGeometry(logoBox());
}

void QorWordmark::introDone() {
  // Only while the entrance still waits at its start (not shown finished meanwhile).
  if (!isVisible() || progress_.value() != 0.0 || progress_.isAnimating()) return;
  progress_.jumpTo(0.3);
  progress_.setTarget(1.0, 770ms, CubicBezier::linear());
}

void QorWordmark::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double t = progress_.value();
  // At the entrance's start the logo is still transparent.
  if (!intro_ && t > 0) {
    // The logo turns half a turn upright while it grows and fades in.
    const double logo = interval(t, 0.0, 0.65, easeOutCubic());
    p.save();
    p.setOpacity(logo);
    p.translate(width() / 2.0, kLogo / 2.0);
    p.rotate((1.0 - logo) * 180.0);
    p.scale(0.6 + 0.4 * logo, 0.6 + 0.4 * logo);
    QorBrand::paintLogo(p, QRectF(-kLogo / 2.0, -kLogo / 2.0, kLogo, kLogo), devicePixelRatioF());
    p.restore();
  }
  const double titleT = interval(t, 0.3, 0.8, CubicBezier::easeOut());
  const double tagT = interval(t, 0.5, 1.0, CubicBezier::easeOut());
  QorBrand::paintWordmarkBlock(p, width(), kLogo + kLogoGap,
                               {.wordmarkOpacity = titleT,
                                .wordmarkRise = (1.0 - titleT) * 8,
                                .taglineOpacity = tagT,
                                .taglineRise = (1.0 - tagT) * 6});
}

}  // namespace qor
