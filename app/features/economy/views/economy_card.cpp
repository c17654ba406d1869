/*
 * Paints a panel's background in one of three looks, chosen at construction; surface is drawn here
 * directly, while the other two go through the theme's card decoration.
 */
#include "app/features/economy/views/economy_card.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"

#include <QPainter>

namespace qor {

EconomyCard::EconomyCard(Look look, QWidget* parent) : QWidget(parent), look_(look) {}

void EconomyCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (look_ == Look::surface) {
    painter.setPen(QPen(QorColors::border(), QorSize::hairline));
    painter.setBrush(QorColors::surface());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
    return;
  }
  // Only accentBorder asks for the accent; standard takes the same path without it.
  CardDecoration d = qorCardDecoration(look_ == Look::accentBorder);
  d.shadowColor = Qt::transparent;
  paintCard(painter, QRectF(rect()), d);
}

}  // namespace qor
