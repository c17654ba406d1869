/*
 * Paints one icon glyph, asking for its colour at every paint, so a repaint is enough to pick up a
 * new one.
 */
#include "app/features/auth/views/auth_icon.h"

#include "app/core/theme/material_icon.h"

#include <QPainter>

namespace qor {

AuthIcon::AuthIcon(char16_t codepoint, int size, std::function<QColor()> color, QWidget* parent)
    : QWidget(parent), codepoint_(codepoint), size_(size), color_(std::move(color)) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(size);
}

void AuthIcon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Centred across the width: size 20 in a width of 48 starts at 14.
  drawMaterialIcon(p, QRectF((width() - size_) / 2.0, 0, size_, size_), codepoint_, size_, color_());
}

}  // namespace qor
