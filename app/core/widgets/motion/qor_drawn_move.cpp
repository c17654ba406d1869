/*
 * Draws a ranking move as an arrow or dash that strokes itself in, with the number of places
 * fading in behind it. One linear clock spans the delay plus 400 ms of drawing; progress() cuts
 * the delay off and eases the rest, and both the arrow's stages and the number's opacity come from
 * that one value. The first show starts the clock, and a later setChange() with a different value
 * runs it again, delay included. When qorAnimate() says no, the controller is finished at once
 * instead.
 */
#include "app/core/widgets/motion/qor_drawn_move.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/motion/motion.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace qor {

namespace {
constexpr QSize kArrowBox(12, 14);
constexpr int kGap = 2;

// Nothing is drawn at zero, because a zero-length line with a round cap would still leave a dot.
void strokePart(QPainter& p, QPointF from, QPointF to, double fraction) {
  if (fraction <= 0) return;
  p.drawLine(from, from + (to - from) * fraction);
}
}  // namespace

void ArrowPainter::paint(QPainter& p, const QSizeF& size) const {
  const qreal w = size.width(), h = size.height();
  QPen pen(color, 2);
  pen.setCapStyle(Qt::RoundCap);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(pen);
  if (direction == 0) {
    if (progress > 0) p.drawLine(QPointF(2, h / 2), QPointF(2 + (w - 4) * progress, h / 2));
    p.restore();
    return;
  }
  const qreal cx = w / 2;
  const qreal tipY = direction > 0 ? 2 : h - 2;
  const qreal tailY = direction > 0 ? h - 2 : 2;
  const QPointF tip(cx, tipY);
  // The shaft is complete at 0.6 while the head starts at 0.5, so the two overlap: at 0.55 the
  // shaft is about 92% long and each head stroke 10%.
  strokePart(p, QPointF(cx, tailY), tip, std::min(1.0, progress / 0.6));
  const double head = std::clamp((progress - 0.5) / 0.5, 0.0, 1.0);
  if (head > 0) {
    const qreal back = direction > 0 ? tipY + 5 : tipY - 5;
    strokePart(p, tip, QPointF(cx - 4.5, back), head);
    strokePart(p, tip, QPointF(cx + 4.5, back), head);
  }
  p.restore();
}

QorDrawnMove::QorDrawnMove(int change, std::chrono::milliseconds delay, QWidget* parent)
    : QWidget(parent), change_(change), delay_(delay), controller_(this) {
  setObjectName(QStringLiteral("qor-drawn-move"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // change_ already holds this value, so the call only sets the accessible name and asks for a
  // repaint.
  setChange(change);
}

void QorDrawnMove::setChange(int change) {
  const bool differs = change != change_;
  change_ = change;
  setAccessibleName(change_ > 0   ? QStringLiteral("up %1").arg(change_)
                    : change_ < 0 ? QStringLiteral("down %1").arg(-change_)
                                  : QStringLiteral("no change"));
  if (differs) {
    // The number's width is part of the fixed size, so going from 9 to 10 needs a new layout pass.
    updateGeometry();
    if (started_) play();
  }
  update();
}

void QorDrawnMove::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  play();
}

void QorDrawnMove::play() {
  if (qorAnimate(this)) {
    controller_.start(delay_ + 400ms, CubicBezier::linear());
  } else {
    controller_.finish();
  }
}

double QorDrawnMove::progress() const {
  if (!controller_.isRunning() && controller_.linearProgress() >= 1) return 1;
  const double total = double(controller_.duration().count());
  const double delay = double(delay_.count());
  if (delay >= total) return 1;
  // With a 200 ms delay the total is 600 ms: halfway through, (300 - 200) / 400 gives 0.25 before
  // easing. During the delay the clamp holds 0.
  const double p = std::clamp((controller_.linearProgress() * total - delay) / (total - delay), 0.0, 1.0);
  return CubicBezier::standard()(p);
}

double QorDrawnMove::numberOpacity() const {
  // Zero through the first half of the eased progress, then rising: 0.75 gives 0.5.
  return std::clamp((progress() - 0.5) * 2, 0.0, 1.0);
}

QColor QorDrawnMove::color() const {
  return change_ > 0 ? QorColors::success() : change_ < 0 ? QorColors::error() : QorColors::textMuted();
}

QString QorDrawnMove::numberText() const {
  return change_ == 0 ? QString() : QString::number(std::abs(change_));
}

QFont QorDrawnMove::numberFont() const {
  return QorType::bodyStyle(color(), 800).font;
}

QSize QorDrawnMove::sizeHint() const {
  if (change_ == 0) return kArrowBox;
  const QFontMetricsF m(numberFont());
  return QSize(kArrowBox.width() + kGap + int(std::ceil(m.horizontalAdvance(numberText()))),
               std::max(kArrowBox.height(), int(std::ceil(m.height()))));
}

void QorDrawnMove::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const double prog = progress();
  p.save();
  p.translate(0, (height() - kArrowBox.height()) / 2.0);
  ArrowPainter{change_ > 0 ? 1 : change_ < 0 ? -1 : 0, prog, color()}.paint(p, QSizeF(kArrowBox));
  p.restore();
  if (change_ == 0) return;
  p.setOpacity(numberOpacity());
  p.setFont(numberFont());
  p.setPen(color());
  p.drawText(QRectF(kArrowBox.width() + kGap, 0, width() - kArrowBox.width() - kGap, height()),
             Qt::AlignLeft | Qt::AlignVCenter, numberText());
}

}  // namespace qor
