/*
 * Paints two marks by hand: a ring with a tick that can be drawn part way, and a fixed pill with a
 * tick and a word. The ring stores one clamped progress value, and each repaint derives the fill,
 * the arc and the tick from it. The pill holds no state of its own.
 */
#include "app/features/joining/views/join_badges.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/material_icon.h"
#include "app/features/joining/views/join_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

JoinCheckRing::JoinCheckRing(int size, QWidget* parent) : QWidget(parent) {
  setFixedSize(size, size);
}

void JoinCheckRing::setProgress(double progress) {
  progress_ = std::clamp(progress, 0.0, 1.0);
  update();
}

void JoinCheckRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor tone = QorColors::success();
  // A twelfth of the width but at least 2: a 48 px ring gets 4, a 12 px one gets 2.
  const qreal stroke = std::max(2.0, width() / 12.0);
  const QRectF ring = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
  QColor fill = tone;
  fill.setAlphaF(0.15 * progress_);
  p.setBrush(fill);
  p.setPen(Qt::NoPen);
  p.drawEllipse(ring);
  p.setPen(QPen(tone, stroke, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this
  // starts at the top and runs clockwise. Progress 0.5 gives a span of -2880, half a turn.
  p.drawArc(ring, 90 * 16, -int(360 * 16 * progress_));
  // The tick: two strokes that follow the ring's progress.
  const QPointF a(width() * 0.30, height() * 0.52), b(width() * 0.44, height() * 0.66),
      c(width() * 0.71, height() * 0.37);
  // The tick waits for progress 0.4. At 0.7 t is 0.5 and the short stroke is complete; at 0.85 t
  // is 0.75 and the long one is half drawn.
  const double t = std::clamp((progress_ - 0.4) / 0.6, 0.0, 1.0);
  if (t <= 0) return;
  const double first = std::min(1.0, t * 2.0);
  p.drawLine(a, a + (b - a) * first);
  if (t > 0.5) p.drawLine(b, b + (c - b) * ((t - 0.5) * 2.0));
}

namespace {
QFont pillFont() {
  return QorType::font(13, 700);
}
constexpr int kPillIcon = 16;
}  // namespace

JoinAppliedPill::JoinAppliedPill(const QString& accessibleLabel, QWidget* parent) : QWidget(parent) {
  setAccessibleName(accessibleLabel);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize JoinAppliedPill::sizeHint() const {
  const QFontMetrics fm(pillFont());
  // The paint places icon and text by the same 12, 16 and 6, so change them together.
  return QSize(12 + kPillIcon + 6 + fm.horizontalAdvance(QStringLiteral("Applied")) + 14, QorSize::tapTarget - 8);
}

void JoinAppliedPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor tone = QorColors::legible(QorColors::success());
  QColor fill = QorColors::success();
  fill.setAlphaF(0.15);
  QPainterPath path;
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  path.addRoundedRect(box, box.height() / 2, box.height() / 2);
  p.fillPath(path, fill);
  p.setPen(QPen(tone, 1));
  p.drawPath(path);
  drawMaterialIcon(p, QRectF(12, (height() - kPillIcon) / 2.0, kPillIcon, kPillIcon), joinglyph::check, kPillIcon,
                   tone);
  p.setFont(pillFont());
  p.drawText(QRectF(12 + kPillIcon + 6, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Applied"));
}

}  // namespace qor
