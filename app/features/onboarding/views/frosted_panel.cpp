/*
 * Paints a translucent rounded box over its whole area, asking for the palette's colours at each
 * paint.
 */
#include "app/features/onboarding/views/frosted_panel.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"

#include <QPainter>

namespace qor {

FrostedPanel::FrostedPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("onboarding-frosted-panel"));
}

void FrostedPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A 1-pixel pen straddles its path, so half a pixel inwards keeps the hairline whole.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setBrush(qorWithOpacity(QorColors::background(), 0.93));
  p.setPen(QPen(qorWithOpacity(QorColors::overlay(), 0.09), 1));
  p.drawRoundedRect(box, 16, 16);
}

}  // namespace qor
