/*
 * Paints a rounded box behind whatever the widget's layout holds, asking the theme for its fill at
 * each paint instead of storing it.
 */
#include "app/features/qualification/views/card_frame.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"

#include <QPainter>

namespace qor {

CardFrame::CardFrame(Look look, std::optional<QColor> border, QWidget* parent)
    : QWidget(parent), look_(look), border_(std::move(border)) {}

void CardFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (look_ == Look::card) {
    CardDecoration d = qorCardDecoration();
    // The shadow would be clipped at the widget's edge: the border carries the card alone.
    d.shadowColor = Qt::transparent;
    paintCard(painter, QRectF(rect()), d);
    return;
  }
  QColor line = border_.value_or(QorColors::borderSubtle());
  painter.setPen(QPen(line, 1));
  painter.setBrush(QorColors::surface());
  // The 1 px pen is centred on the outline: on a widget 100 px wide the path runs from 0.5 to
  // 99.5, so the line fills pixels 0 and 99 instead of being half cut off.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
}

}  // namespace qor
