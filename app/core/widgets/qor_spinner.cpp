/*
 * Draws the loading indicators: three pulsing dots, a turning arc, and a wrapper that places
 * either the dots or the paceline in its centre. The dots and the ring share one scheme: a linear
 * one-second run drives the paint, the run's callback starts the next one, and the show event
 * starts the first.
 */
#include "app/core/widgets/qor_spinner.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_paceline.h"
#include "lib/ui/motion/motion.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace qor {

using namespace std::chrono_literals;

QorLoadingDots::QorLoadingDots(double size, QColor color, QWidget* parent)
    : QWidget(parent), size_(size), color_(color), spin_(this, [this] {
        // The loop is a chain of runs: the callback repaints, and once it finds the run over it
        // starts another. A hidden widget gets no further run, so the chain ends by itself and
        // showEvent has to begin it again.
        update();
        if (!spin_.isRunning() && isVisible() && qorAnimate(this)) spin_.start(1000ms, CubicBezier::linear());
      }) {
  setObjectName(QStringLiteral("loading-dots"));
  setFixedSize(int(std::ceil(size * 2)), int(std::ceil(size)));
}

void QorLoadingDots::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!spin_.isRunning() && qorAnimate(this)) spin_.start(1000ms, CubicBezier::linear());
}

void QorLoadingDots::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // Three dots on a line, each lit in turn as if a wheel of dots were seen
  // edge-on turning: a dot grows and darkens as it comes round to the front.
  const double t = spin_.isRunning() ? spin_.linearProgress() : 0.0;
  // The outer dots are centred 0.6 × size from the middle and reach 1/6 × size further, about 0.77
  // × size, which fits the half width of one size.
  const double r = size_ / 6;
  for (int i = 0; i < 3; ++i) {
    // The dots are a third of a turn apart. At t = 0 the first has front 1, so full alpha and
    // radius; the others have cos = -0.5 and front 0.25, giving about 0.51 of the alpha and 0.775
    // of the radius.
    const double a = 2 * std::numbers::pi * (t - i / 3.0);
    const double front = (1 + std::cos(a)) / 2;
    QColor c = color_;
    c.setAlphaF(float(c.alphaF() * (0.35 + 0.65 * front)));
    p.setBrush(c);
    const double cx = width() / 2.0 + (i - 1) * size_ * 0.6;
    p.drawEllipse(QPointF(cx, height() / 2.0), r * (0.7 + 0.3 * front), r * (0.7 + 0.3 * front));
  }
}

QorProgressRing::QorProgressRing(int size, double stroke, QColor color, QWidget* parent)
    : QWidget(parent), stroke_(stroke), color_(color), turn_(this, [this] {
        update();
        if (!turn_.isRunning() && isVisible() && qorAnimate(this)) turn_.start(1000ms, CubicBezier::linear());
      }) {
  setObjectName(QStringLiteral("progress-ring"));
  setAccessibleName(QStringLiteral("Loading"));
  setFixedSize(size, size);
}

void QorProgressRing::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!turn_.isRunning() && qorAnimate(this)) turn_.start(1000ms, CubicBezier::linear());
}

void QorProgressRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color_, stroke_, Qt::SolidLine, Qt::RoundCap));
  const double t = turn_.isRunning() ? turn_.linearProgress() : 0.0;
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Subtracting
  // the progress therefore turns the arc clockwise from the top: at t = 0.25 the start is 1440 -
  // 1440 = 0, three o'clock.
  const int start = 90 * 16 - int(std::lround(t * 360 * 16));
  // The pen straddles the arc's line, so half the stroke must be kept inside the widget or it
  // would be clipped.
  const double inset = stroke_ / 2 + 0.5;
  p.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), start, -270 * 16);
}

QorSpinner::QorSpinner(double size, std::optional<QColor> color, bool dots, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("qor-spinner"));
  // The dots set no accessible name of their own, so the wrapper carries it for both forms.
  setAccessibleName(QStringLiteral("Loading"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const QColor tint = color.value_or(QorColors::jerseyYellow());
  if (dots) {
    layout->addWidget(new QorLoadingDots(size, tint, this), 0, Qt::AlignCenter);
  } else {
    layout->addWidget(new QorPaceline(size, tint, QStringLiteral("Loading"), this), 0, Qt::AlignCenter);
  }
}

}  // namespace qor
