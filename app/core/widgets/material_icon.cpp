/*
 * Draws icons as single glyphs of an installed icon font, directly with a painter or into a pixmap
 * for a button.
 */
#include "app/core/widgets/material_icon.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace qor {

std::optional<QFont> materialIconFont(int pixelSize, bool outlined) {
  const QStringList families = QFontDatabase::families();
  QString family;
  // When the outlined family is not installed, an outlined request falls back to the regular one.
  if (outlined && families.contains(QStringLiteral("Material Icons Outlined")))
    family = QStringLiteral("Material Icons Outlined");
  else if (families.contains(QStringLiteral("Material Icons")))
    family = QStringLiteral("Material Icons");
  if (family.isEmpty()) return std::nullopt;
  QFont font(family);
  font.setPixelSize(pixelSize);
  // An icon is the icon font's glyph or nothing: never a letter from a fallback font.
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

bool drawMaterialIcon(QPainter& painter, const QRectF& rect, char16_t codepoint, int pixelSize, const QColor& color,
                      bool outlined) {
  const auto font = materialIconFont(pixelSize, outlined);
  // Checked before the painter is touched, so false means that nothing was drawn.
  if (!font || !QFontMetricsF(*font).inFont(QChar(codepoint))) return false;
  painter.save();
  painter.setFont(*font);
  painter.setPen(color);
  painter.drawText(rect, Qt::AlignCenter, QString(QChar(codepoint)));
  painter.restore();
  return true;
}

void setMaterialButtonIcon(QPushButton* button, char16_t codepoint, int size, const QColor& color) {
  if (!button) return;
  const qreal ratio = button->devicePixelRatioF();
  // Size 24 at ratio 2 gives a pixmap of 48 by 48 device pixels, still painted in 24 by 24
  // coordinates.
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  {
    // The block ends the painter before the pixmap is shared with the icon. If the glyph cannot be
    // drawn, the button keeps the icon it had.
    QPainter painter(&pixmap);
    if (!drawMaterialIcon(painter, QRectF(0, 0, size, size), codepoint, size, color)) return;
  }
  button->setIcon(QIcon(pixmap));
  button->setIconSize(QSize(size, size));
}

}  // namespace qor
