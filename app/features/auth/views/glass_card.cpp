#include "app/features/auth/views/glass_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"

#include <QPainter>

namespace qor {

GlassCard::GlassCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("auth-glass-card"));
}

void GlassCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setBrush(qorWithOpacity(QorColors::background(), 0.78));
  p.setPen(QPen(qorWithOpacity(QorColors::overlay(), 0.09), 1));
  p.drawRoundedRect(box, 20, 20);
}

}  // namespace qor
