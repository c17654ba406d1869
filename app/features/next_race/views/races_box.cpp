/*
 * Draws the rounded frames behind the page's rows and icons and supplies the tint and fade
 * helpers. card() and plain() prepare a Look, the constructor lays the content inside the padding,
 * and paintEvent() picks the painting path from the Look's card flag.
 */
#include "app/features/next_race/views/races_box.h"

#include "app/core/theme/qor_card_decoration.h"
#include "lib/ui/motion/fade_effect.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qor {

RacesBox::RacesBox(QWidget* content, Look look, QMargins padding, QWidget* parent)
    : QWidget(parent), look_(std::move(look)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding);
  layout->setSpacing(0);
  if (content) layout->addWidget(content);
}

RacesBox::Look RacesBox::card() {
  Look look;
  look.card = true;
  look.radius = qorCardDecoration().radius;
  return look;
}

RacesBox::Look RacesBox::plain(QColor fill, QColor border, qreal radius) {
  Look look;
  look.fill = fill;
  look.border = border;
  look.radius = radius;
  return look;
}

void RacesBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Half a pixel is taken off each side so that a 1 px border, centred on the path, stays inside
  // the widget: a 44 px box gets a 43 px path.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (look_.card) {
    CardDecoration decoration = qorCardDecoration();
    // The shadow would be cut at the widget's edge: the box draws it flat.
    decoration.shadowColor = Qt::transparent;
    paintCard(p, box, decoration);
    return;
  }
  p.setPen(look_.border.alpha() > 0 ? QPen(look_.border, 1) : Qt::NoPen);
  p.setBrush(look_.fill);
  p.drawRoundedRect(box, look_.radius, look_.radius);
}

QColor tinted(QColor color, qreal alpha) {
  // Scales the existing opacity instead of replacing it: 0.5 at 0.12 gives 0.06.
  color.setAlphaF(color.alphaF() * alpha);
  return color;
}

void dimmed(QWidget* widget, qreal opacity) {
  // The widget takes ownership of the effect, and installing one deletes any earlier effect.
  auto* effect = new FadeEffect(widget);
  effect->setOpacity(opacity);
  widget->setGraphicsEffect(effect);
}

}  // namespace qor
