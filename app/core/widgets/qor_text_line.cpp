/*
 * Keeps a text with its look and draws it on one line. Setters that can change the measured size
 * call updateGeometry() as well as update(), while colour and alignment only repaint.
 * naturalWidth() feeds both the size hint and the elision test, which in turn picks the tabular or
 * the plain drawing path.
 */
#include "app/core/widgets/qor_text_line.h"

#include "app/core/widgets/plain_tool_tip.h"
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>

#include <cmath>

namespace qor {

// font_ starts as a copy of the widget's font; after that only setTextFont() changes it.
QorTextLine::QorTextLine(const QString& text, QWidget* parent) : QWidget(parent), text_(text), font_(font()) {
  setAccessibleName(text_);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void QorTextLine::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  setAccessibleName(text_);
  updateGeometry();
  update();
}

void QorTextLine::setTextFont(const QFont& font) {
  font_ = font;
  updateGeometry();
  update();
}

void QorTextLine::setColor(const QColor& color) {
  color_ = color;
  // The source must go, since color() prefers it to color_ whenever one is set.
  source_ = nullptr;
  update();
}

void QorTextLine::setColor(std::function<QColor()> source) {
  source_ = std::move(source);
  update();
}

void QorTextLine::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void QorTextLine::setTabular(bool tabular) {
  tabular_ = tabular;
  updateGeometry();
  update();
}

qreal QorTextLine::naturalWidth() const {
  return tabular_ ? tabularTextWidth(text_, font_) : QFontMetricsF(font_).horizontalAdvance(text_);
}

bool QorTextLine::isElided() const {
  // Half a pixel of tolerance: in a width of 100, a text of 100.4 px counts as fitting and one of
  // 100.6 px as cut.
  return naturalWidth() > width() + 0.5;
}

QSize QorTextLine::sizeHint() const {
  return QSize(int(std::ceil(naturalWidth())), int(std::ceil(QFontMetricsF(font_).height())));
}

QSize QorTextLine::minimumSizeHint() const {
  // A minimum width of 0 lets a layout make the line narrower than its text, which is then elided.
  return QSize(0, sizeHint().height());
}

bool QorTextLine::event(QEvent* event) {
  // A cut line tells the rest on hover; a tooltip set on purpose wins.
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    showPlainToolTip(static_cast<QHelpEvent*>(event)->globalPos(), isElided() ? text_ : QString(), this);
    return true;
  }
  return QWidget::event(event);
}

void QorTextLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font_);
  painter.setPen(color());
  // Tabular text that does not fit falls through to the plain path, where the ellipsis is made.
  if (tabular_ && !isElided()) {
    drawTabularText(painter, QRectF(rect()), alignment_, text_);
    return;
  }
  const QString shown = QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, width());
  painter.drawText(rect(), int(alignment_) | Qt::TextSingleLine, shown);
}

}  // namespace qor
