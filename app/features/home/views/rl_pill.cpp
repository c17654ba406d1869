/*
 * Paints a capsule with an optional icon and a one-line label. The size hint and the painting
 * share one font, icon size and set of paddings, so a change to the spacing in one must be made in
 * the other or labels get cut. When the layout gives less than the hint, the label is elided.
 */
#include "app/features/home/views/rl_pill.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace qor {

namespace {

constexpr int kIcon = 16;

QFont pillFont() {
  return QorType::bodyStyle(std::nullopt, 700).font;
}

}  // namespace

RlPill::RlPill(QString label, QColor color, std::optional<char16_t> icon, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), color_(color), icon_(icon) {
  setAccessibleName(label_);
  // Maximum lets a layout squeeze the pill below its hint but not stretch it beyond.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void RlPill::setLabel(const QString& label) {
  if (label == label_) return;
  label_ = label;
  setAccessibleName(label_);
  // The width depends on the label, so the layout is told first; update() then repaints even when
  // the size stays the same.
  updateGeometry();
  update();
}

QSize RlPill::sizeHint() const {
  const QFontMetrics fm(pillFont());
  const int iconPart = icon_ ? kIcon + QorSpace::s4 : 0;
  // Rounded up from the fractional advance, so a label that fits is never cut.
  const int text = int(std::ceil(QFontMetricsF(pillFont()).horizontalAdvance(label_))) + 1;
  return {QorSpace::s8 * 2 + iconPart + text,
          QorSpace::s4 * 2 + std::max(fm.height(), icon_ ? kIcon : 0)};
}

QSize RlPill::minimumSizeHint() const {
  // Only the side padding is a firm width, which leaves the label free to shrink; the height does
  // not give way.
  return {QorSpace::s8 * 2, sizeHint().height()};
}

void RlPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the 1 px border inside the widget and on pixel centres. At a height
  // of 24 the box is 23 tall and its radius 11.5.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = color_;
  fill.setAlphaF(0.14);
  QColor border = color_;
  border.setAlphaF(0.45);
  p.setPen(QPen(border, 1));
  p.setBrush(fill);
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  const QColor ink = QorColors::legible(color_);
  qreal x = QorSpace::s8;
  if (icon_) {
    drawMaterialIcon(p, QRectF(x, (height() - kIcon) / 2.0, kIcon, kIcon), *icon_, kIcon, ink);
    x += kIcon + QorSpace::s4;
  }
  const QFont font = pillFont();
  const QFontMetrics fm(font);
  // Stays at 0 when the pill is narrower than its icon and paddings, where the difference would be
  // negative.
  const int room = std::max(0, int(width() - x - QorSpace::s8));
  p.setFont(font);
  p.setPen(ink);
  p.drawText(QRectF(x, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(label_, Qt::ElideRight, room));
}

}  // namespace qor
