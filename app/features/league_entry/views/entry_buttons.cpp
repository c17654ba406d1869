#include "app/features/league_entry/views/entry_buttons.h"

#include "app/core/theme/qor_type.h"
#include "app/core/widgets/material_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace qor {

QPushButton* entryButton(const QString& text, const QString& objectName, QorButtonKind kind) {
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  qorSetButtonKind(button, kind);
  if (kind == QorButtonKind::text) button->setFont(QorType::font(14, 600));
  button->setCursor(Qt::PointingHandCursor);
  button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return button;
}

void setEntryButtonIcon(QPushButton* button, char16_t icon, int size, const QColor& color) {
  const qreal ratio = button->devicePixelRatioF();
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  {
    QPainter p(&pixmap);
    if (!drawMaterialIcon(p, QRectF(0, 0, size, size), icon, size, color)) return;
  }
  button->setIcon(QIcon(pixmap));
  button->setIconSize(QSize(size, size));
}

}  // namespace qor
