/*
 * Draws a single trophy outside the shelves, either into a rectangle of a caller's painter or as a
 * small widget that keeps the drawing's proportion. The widget's paint event works out a centred
 * rectangle and passes it to the same free function other painted views use.
 */
#include "app/core/honours/trophy_art.h"

#include "app/core/honours/views/trophy_art_view.h"
#include "app/core/honours/views/trophy_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {

QColor trophyMetalColor(Trophy::Metal metal, const QColor& plinth) {
  if (metal == Trophy::Metal::keepsake) return plinth;
  return MetalTones::of(metal).mid;
}

void paintTrophyArt(QPainter& painter, const QRectF& rect, const Trophy& trophy, const QColor& plinth) {
  if (!rect.isValid() || !std::isfinite(rect.width()) || !std::isfinite(rect.height())) return;
  TrophyArtSpec spec{.trophy = trophy, .color = plinth, .onPlinth = true};
  const TrophyPainter p = TrophyArt::painterFor(spec, painter.font().family());
  // The painter belongs to the caller, so the shift to the rectangle's corner is undone
  // afterwards.
  painter.save();
  painter.translate(rect.topLeft());
  p.paint(painter, rect.size());
  painter.restore();
}

TrophyHero::TrophyHero(Trophy trophy, QColor plinth, QWidget* parent)
    : QWidget(parent), trophy_(std::move(trophy)), plinth_(std::move(plinth)) {
  setObjectName(QStringLiteral("trophy-hero"));
  setMinimumHeight(120);
}

void TrophyHero::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The drawing's own proportion (150 x 168), centred.
  const qreal h = std::min<qreal>(height(), width() * 168.0 / 150.0);
  // At 160 x 132 the width would allow a height of 179.2, so h is 132, w about 117.9 and each side
  // margin about 21.
  const qreal w = h * 150.0 / 168.0;
  paintTrophyArt(painter, QRectF((width() - w) / 2, (height() - h) / 2, w, h), trophy_, plinth_);
}

}  // namespace qor
