/*
 * Measures and draws one line of text at a fixed pixel size, and maps it to kit units with a
 * single factor. The constructor fixes font, metrics and size, so draw() only has to move, scale
 * and paint.
 */
#include "app/core/kit/kit_text.h"

#include <QFontMetricsF>
#include <QPainter>

namespace qor {

namespace {
constexpr int kReferencePixels = 64;
}

KitTextRun::KitTextRun(QString text, double size, double letterSpacing, const std::optional<QString>& family,
                       QColor colour)
    : text_(std::move(text)), colour_(std::move(colour)) {
  if (family && !family->isEmpty()) font_.setFamily(*family);
  font_.setPixelSize(kReferencePixels);
  font_.setWeight(QFont::ExtraBold);
  font_.setKerning(true);
  // Size 8 gives 8 / 64 = 0.125 units per pixel. A size of zero or less gives 0, which makes the
  // width 0 and turns draw() into a no-op.
  unitsPerPixel_ = size > 0 ? size / kReferencePixels : 0;
  // The spacing is divided by the factor because draw() scales it back: 0.5 units at size 8 is set
  // as 4 pixels. This must precede the metrics below, or the width would leave the spacing out.
  if (unitsPerPixel_ > 0) font_.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing / unitsPerPixel_);
  const QFontMetricsF m(font_);
  ascent_ = m.ascent();
  descent_ = m.descent();
  size_ = QSizeF(m.horizontalAdvance(text_) * unitsPerPixel_, text_.isEmpty() ? 0 : size);
}

void KitTextRun::draw(QPainter& p, double x, double y) const {
  if (unitsPerPixel_ <= 0 || text_.isEmpty()) return;
  p.save();
  p.translate(x, y);
  p.scale(unitsPerPixel_, unitsPerPixel_);
  // Line height 1.0: the glyphs' ascent and descent centred in the line box.
  const double baseline = (kReferencePixels - (ascent_ + descent_)) / 2 + ascent_;
  p.setPen(colour_);
  p.setFont(font_);
  p.drawText(QPointF(0, baseline), text_);
  p.restore();
}

}  // namespace qor
