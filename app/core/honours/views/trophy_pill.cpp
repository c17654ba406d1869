/*
 * Draws a rounded pill from a mark and a label. A Mark pairs the side of its square with a
 * function that paints into it, so the pill can measure and place a mark without knowing what it
 * shows. The size hints and the painting use the same font and the same gaps, which have to change
 * together.
 */
#include "app/core/honours/views/trophy_pill.h"

#include "app/core/honours/views/trophy_painter.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QPainter>
#include <QRadialGradient>

namespace qor {

namespace {

QFont pillFont() {
  return QorType::font(14, 600);
}

}  // namespace

TrophyPill::TrophyPill(Mark leading, QString label, const QString& key, QWidget* parent)
    : QWidget(parent), leading_(std::move(leading)), label_(std::move(label)) {
  setObjectName(key);
  // Reads the member, because the parameter of that text has already been moved from.
  setAccessibleName(label_);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

TrophyPill::Mark TrophyPill::icon(char16_t codepoint, int size) {
  // The colour is looked up at each paint, so a repaint after a theme change picks up the new one.
  return {size, [codepoint, size](QPainter& p, const QRectF& r) {
            drawMaterialIcon(p, r, codepoint, size, QorColors::textSecondary());
          }};
}

void TrophyPill::paintMetalDisc(QPainter& p, const QRectF& rect, TrophyMetal metal) {
  const MetalTones& m = MetalTones::of(metal);
  // The light centre sits up and left by 40% of the radius: for a 12 px disc that is 2.4 px each
  // way, with a gradient radius of 8.4.
  QRadialGradient g(rect.center() + QPointF(-0.4 * rect.width() / 2, -0.4 * rect.height() / 2), rect.width() / 2 * 1.4);
  g.setColorAt(0, m.light);
  g.setColorAt(0.6, m.mid);
  g.setColorAt(1, m.dark);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(rect);
  p.restore();
}

TrophyPill::Mark TrophyPill::metalDisc(TrophyMetal metal) {
  return {12, [metal](QPainter& p, const QRectF& r) { paintMetalDisc(p, r, metal); }};
}

QSize TrophyPill::sizeHint() const {
  const QFontMetrics fm(pillFont());
  // A mark of 14 and a label of 50 give a width of 85. Painting then has 51 left for the text, so
  // the spare pixel keeps a full label from being cut.
  return {8 + leading_.side + 4 + fm.horizontalAdvance(label_) + 8 + 1, std::max(fm.height(), leading_.side) + 8};
}

QSize TrophyPill::minimumSizeHint() const {
  // Leaves 24 px for the label, which is elided when it needs more.
  return {8 + leading_.side + 4 + 24 + 8, sizeHint().height()};
}

void TrophyPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.setBrush(QorColors::surfaceLight());
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  const QRectF mark(8, (height() - leading_.side) / 2.0, leading_.side, leading_.side);
  // Calling an empty std::function would throw, so a mark without a painter just leaves its space
  // blank.
  if (leading_.paint) leading_.paint(p, mark);
  p.setFont(pillFont());
  p.setPen(QorColors::textPrimary());
  const QRectF text(mark.right() + 4, 0, width() - mark.right() - 4 - 8, height());
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             p.fontMetrics().elidedText(label_, Qt::ElideRight, int(text.width())));
}

}  // namespace qor
