/*
 * Paints a square globe glyph at a fixed size and adds a diagonal stroke while the page is off.
 */
#include "app/features/team_share/views/globe_glyph.h"

#include "app/core/theme/material_icon.h"

#include <QPainter>

namespace qor {

namespace {
constexpr char16_t kPublic = 0xe80b;  // "public"
}  // namespace

GlobeGlyph::GlobeGlyph(bool on, int size, const QColor& color, QWidget* parent)
    : QWidget(parent), on_(on), size_(size), color_(color) {
  setFixedSize(size, size);
  // Clicks pass through the glyph to whatever lies beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlobeGlyph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box(0, 0, size_, size_);
  drawMaterialIcon(p, box, kPublic, size_, color_);
  if (on_) return;
  // The stroke carries a gap in the background colour so it reads over the globe.
  const QColor gap = palette().color(backgroundRole());
  // Both strokes scale with the glyph: at size 18 the coloured one is 2 wide and the gap 4.4,
  // leaving 1.2 of background on each side.
  const double w = size_ / 9.0;
  p.setPen(QPen(gap, w * 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(size_ * 0.12, size_ * 0.12), QPointF(size_ * 0.88, size_ * 0.88));
  p.setPen(QPen(color_, w, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(size_ * 0.12, size_ * 0.12), QPointF(size_ * 0.88, size_ * 0.88));
}

}  // namespace qor
