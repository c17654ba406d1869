/*
 * Paints one Material icon in a fixed square and asks the colour function anew at each paint, so a
 * repaint after a palette switch picks up the new colour.
 */
#include "app/features/team_stats/views/ta_glyph.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/material_icon.h"

#include <QPainter>

namespace qor {

TaGlyph::TaGlyph(char16_t icon, int size, std::function<QColor()> color, QWidget* parent)
    : QWidget(parent), icon_(icon), size_(size), color_(std::move(color)) {
  setFixedSize(size, size);
  setAccessibleName({});
}

void TaGlyph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  drawMaterialIcon(p, QRectF(rect()), icon_, size_, color_ ? color_() : QorColors::textMuted(), true);
}

}  // namespace qor
