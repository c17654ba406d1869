/*
 * Shows the share card in a widget of limited width. The painter does the drawing; this code gives
 * it a rectangle in the card's proportions, and layout height, size hint and painting all use that
 * same ratio.
 */
#include "app/features/team_share/views/share_card_preview.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

ShareCardPreview::ShareCardPreview(ShareCardPainter painter, int maxWidth, QWidget* parent)
    : QWidget(parent), painter_(std::move(painter)), maxWidth_(maxWidth) {
  setObjectName(QStringLiteral("share-preview"));
  setAccessibleName(QStringLiteral("Share card: ") + painter_.data().lines().join(QStringLiteral(", ")));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setMinimumWidth(120);
}

int ShareCardPreview::heightForWidth(int width) const {
  const int w = std::min(width, maxWidth_);
  // Adding 0.5 before the cast rounds to the nearest pixel: a width of 520 gives 273.
  return static_cast<int>(w * ShareCardPainter::kHeight / ShareCardPainter::kWidth + 0.5);
}

QSize ShareCardPreview::sizeHint() const {
  return {maxWidth_, heightForWidth(maxWidth_)};
}

QRectF ShareCardPreview::cardRect() const {
  const double w = std::min(width(), maxWidth_);
  const double h = w * ShareCardPainter::kHeight / ShareCardPainter::kWidth;
  return {(width() - w) / 2, 0, w, h};
}

void ShareCardPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF card = cardRect();
  QPainterPath clip;
  clip.addRoundedRect(card, 8, 8);
  // The clip is set before the translation because its path is in widget coordinates, as
  // cardRect() returns them.
  p.setClipPath(clip);
  p.translate(card.topLeft());
  painter_.paint(p, card.size());
}

}  // namespace qor
