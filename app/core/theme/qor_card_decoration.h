#pragma once

#include <QColor>
#include <QPointF>

#include <optional>

class QPainter;
class QRectF;

namespace qor {

// The look of a card: background, border, rounded corners and one soft shadow.
struct CardDecoration {
  QColor background;
  QColor borderColor;
  qreal borderWidth = 1;
  qreal radius = 12;
  QColor shadowColor;
  QPointF shadowOffset{0, 8};
  qreal shadowBlurRadius = 24;

  bool operator==(const CardDecoration&) const = default;
};

// The box of the app's standard card (QorStyles::card()), in the colours of
// the active palette: `overrideBg`
// or the palette's card background; a border of 1 in the accent border colour
// when `accentBorder` is set, else in the card border colour.
CardDecoration qorCardDecoration(bool accentBorder = false, std::optional<QColor> overrideBg = std::nullopt);

// Paints `decoration` so that the card's outer edge is `rect`: shadow first,
// then the background and the border inside the rect.
void paintCard(QPainter& painter, const QRectF& rect, const CardDecoration& decoration);
// The border alone, as paintCard lays it over the background.
void paintCardBorder(QPainter& painter, const QRectF& rect, const CardDecoration& decoration);

// A rounded rectangle's blurred shadow (blur radius as in CSS box-shadow
// terms: sigma = radius x 0.57735 + 0.5), drawn under `rect` moved by `offset`.
void paintBoxShadow(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& color, QPointF offset,
                    qreal blurRadius);

}  // namespace qor
