/*
 * Paints three small wardrobe widgets from the theme's colours, holding no state beyond the pill's
 * text and colour. Each paint handler returns early when the widget has no area, then strokes a
 * 1-pixel border on a box pulled in by half a pixel, so the line falls inside the widget and on
 * whole pixels rather than across two. The pill also measures its own text, and its fixed size
 * policy makes that measurement the size a layout gives it.
 */
#include "app/features/wardrobe/views/wardrobe_parts.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qor {

namespace {

// Replaces the alpha rather than multiplying it, on a copy, so the caller's colour keeps its own.
QColor tint(QColor c, double alpha) {
  c.setAlphaF(alpha);
  return c;
}

}  // namespace

WardrobeCard::WardrobeCard(QWidget* content, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(content);
}

void WardrobeCard::paintEvent(QPaintEvent*) {
  if (width() < 1 || height() < 1) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

WardrobeRackBox::WardrobeRackBox(QWidget* parent) : QWidget(parent) {}

void WardrobeRackBox::paintEvent(QPaintEvent*) {
  if (width() < 1 || height() < 1) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, height());
  fill.setColorAt(0, QorColors::surfaceLight());
  fill.setColorAt(0.8, QorColors::surface());
  fill.setColorAt(1, QorColors::background());
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

WardrobePill::WardrobePill(QString label, QColor color, const QString& key, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), color_(color) {
  setObjectName(key);
  setAccessibleName(label_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize WardrobePill::sizeHint() const {
  const QFontMetricsF m(QorType::captionStyle().font);
  // Both measures are rounded up before the padding is added: a text 40.3 wide gives 41 + 16 = 57.
  return QSize(int(std::ceil(m.horizontalAdvance(label_))) + 16, int(std::ceil(m.height())) + 4);
}

void WardrobePill::paintEvent(QPaintEvent*) {
  if (width() < 1 || height() < 1) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(tint(color_, 0.5), 1));
  p.setBrush(tint(color_, 0.14));
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  const QorTextStyle style = QorType::captionStyle(color_);
  p.setFont(style.font);
  p.setPen(style.color);
  p.drawText(box, Qt::AlignCenter, label_);
}

}  // namespace qor
