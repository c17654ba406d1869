/*
 * Fills a rounded, translucent box behind the inset content, and offers the matching shadow as a
 * static function that needs only a painter and a rectangle, no card.
 */
#include "app/features/auth/views/glass_card.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>

namespace qor {

GlassCard::GlassCard(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
  setObjectName(QStringLiteral("auth-glass-card"));
  ui::Column{ui::padding(kInset), content}.into(this);
}

void GlassCard::paintShadow(QPainter& painter, const QRectF& card) {
  paintBoxShadow(painter, card, kRadius, QColor(0, 0, 0, 102), QPointF(0, 8), 32);
}

void GlassCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The 1-pixel pen is centred on its path, so half a pixel comes off each side: a 400-pixel card
  // is outlined from 0.5 to 399.5.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setBrush(qorWithOpacity(QorColors::background(), 0.78));
  p.setPen(QPen(qorWithOpacity(QorColors::overlay(), 0.09), 1));
  p.drawRoundedRect(box, kRadius, kRadius);
}

}  // namespace qor
