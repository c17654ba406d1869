/*
 * Holds one content widget in a padded layout and paints a rounded fill and border behind it.
 */
#include "app/core/widgets/qor_tinted_box.h"

#include <QPainter>
#include <QVBoxLayout>

namespace qor {

QorTintedBox::QorTintedBox(QWidget* content, Look look, QWidget* parent)
    : QWidget(parent), content_(content), look_(std::move(look)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(look_.padding);
  column->setSpacing(0);
  // The layout makes the box the parent of the content, so the content is deleted with the box.
  column->addWidget(content_);
}

QColor QorTintedBox::fillColor() const {
  return look_.fill ? look_.fill() : QColor(Qt::transparent);
}

QColor QorTintedBox::borderColor() const {
  return look_.border ? look_.border() : QColor(Qt::transparent);
}

QorTintedBox::ColorSource QorTintedBox::tint(ColorSource role, double opacity) {
  return [role = std::move(role), opacity] {
    QColor c = role();
    // Scales the role's own alpha instead of replacing it: a role with alpha 0.5 at opacity 0.4
    // ends at 0.2.
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
  };
}

void QorTintedBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the 1 px border inside the widget and on whole pixels.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QColor border = borderColor();
  p.setPen(border.alpha() > 0 ? QPen(border, 1) : QPen(Qt::NoPen));
  p.setBrush(fillColor());
  p.drawRoundedRect(box, look_.radius, look_.radius);
}

}  // namespace qor
