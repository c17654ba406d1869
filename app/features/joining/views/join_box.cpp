/*
 * Draws the bordered box and the single glyph that the join cards are built from, both asking
 * their colour function again at each paint.
 */
#include "app/features/joining/views/join_box.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/material_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace qor {

JoinBox::JoinBox(Tone border, QWidget* parent) : QWidget(parent), border_(std::move(border)) {}

void JoinBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half pixel inset puts the centre of a 1 px line in the middle of a pixel, so the border
  // stays sharp and inside the widget.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
  p.fillPath(path, QorColors::surface());
  // An empty function is allowed and falls back to the theme's border colour.
  p.setPen(QPen(border_ ? border_() : QorColors::border(), QorSize::hairline));
  p.drawPath(path);
}

JoinIcon::JoinIcon(char16_t codepoint, int size, JoinBox::Tone color, QWidget* parent)
    : QWidget(parent), codepoint_(codepoint), size_(size), color_(std::move(color)) {
  setFixedSize(size, size);
}

void JoinIcon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawMaterialIcon(p, QRectF(rect()), codepoint_, size_, color_ ? color_() : QorColors::textMuted());
}

}  // namespace qor
