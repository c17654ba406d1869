/*
 * Lays one optional child inside a fixed margin and paints a translucent rounded panel with a thin
 * border behind it.
 */
#include "app/features/intervals/views/training_frame.h"

#include "app/core/theme/qor_colors.h"

#include <QPainter>
#include <QVBoxLayout>

namespace qor {

TrainingFrame::TrainingFrame(QWidget* child, const QString& key, QWidget* parent) : QWidget(parent) {
  if (!key.isEmpty()) setObjectName(key);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(0);
  if (child) layout->addWidget(child);
}

void TrainingFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = QorColors::surface();
  fill.setAlphaF(0.55);
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.setBrush(fill);
  // The pen is centred on its path, so the half pixel inset keeps the 1 px border inside the
  // widget instead of cut at its edges.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace qor
