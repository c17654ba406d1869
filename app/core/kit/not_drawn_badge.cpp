/*
 * Shows a small rounded label with a fixed caption and paints itself in full, using QLabel for the
 * text, font and margins.
 */
#include "app/core/kit/not_drawn_badge.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>

namespace qor {

NotDrawnBadge::NotDrawnBadge(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("kit-not-drawn-badge"));
  setTextFormat(Qt::PlainText);
  setText(QStringLiteral("Not drawn yet"));
  setAlignment(Qt::AlignCenter);
  setContentsMargins(4, 2, 4, 2);
  QorType::captionStyle(QorColors::textSecondary()).applyTo(this);
}

// The base paintEvent is not called, so the alignment and elision are applied by hand here.
void NotDrawnBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  QColor ground = QorColors::surface();
  ground.setAlphaF(0.85);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(ground);
  // The half-pixel inset keeps the 1-pixel border, centred on its path, inside the widget instead
  // of half cut off.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  p.setPen(QorColors::textSecondary());
  p.setFont(font());
  const QRect inner = contentsRect();
  p.drawText(inner, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, inner.width()));
}

}  // namespace qor
