/*
 * Paints one icon in a fixed square; a new colour only needs a repaint, since the icon and its
 * size stay as constructed.
 */
#include "app/core/widgets/qor_icon_glyph.h"

#include "app/core/theme/material_icon.h"

#include <QPainter>

namespace qor {

QorIconGlyph::QorIconGlyph(char16_t icon, int size, const QColor& color, QWidget* parent)
    : QWidget(parent), icon_(icon), size_(size), color_(color) {
  setFixedSize(size, size);
  setAccessibleName({});
}

void QorIconGlyph::setColor(const QColor& color) {
  color_ = color;
  update();
}

void QorIconGlyph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawMaterialIcon(p, QRectF(rect()), icon_, size_, color_);
}

}  // namespace qor
