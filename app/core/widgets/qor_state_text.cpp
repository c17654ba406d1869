/*
 * Measures and paints one plain text. Setters that affect the size ask the layout to measure
 * again, while colour and alignment only repaint. Measuring and painting share the same font,
 * flags and width limit, which keeps the reported height equal to what the painted lines need.
 */
#include "app/core/widgets/qor_state_text.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qor {

namespace {
constexpr int kUnbounded = 1 << 20;
}

QorStateText::QorStateText(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void QorStateText::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  // The name follows each new text, so a caller that wants another name must set it after this
  // call.
  setAccessibleName(text);
  changed();
}

void QorStateText::setTextFont(const QFont& font) {
  font_ = font;
  changed();
}

void QorStateText::setColor(const QColor& color) {
  color_ = color;
  // color() prefers the source whenever there is one, so the fixed colour would have no effect
  // unless the source were dropped.
  source_ = nullptr;
  update();
}

void QorStateText::setColor(std::function<QColor()> source) {
  source_ = std::move(source);
  update();
}

void QorStateText::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void QorStateText::setWordWrap(bool wrap) {
  wrap_ = wrap;
  changed();
}

void QorStateText::setMaxTextWidth(int width) {
  maxTextWidth_ = std::max(0, width);
  changed();
}

void QorStateText::changed() {
  updateGeometry();
  update();
}

int QorStateText::flags() const {
  // Plain text only: no mnemonics, no markup.
  return int(alignment_) | (wrap_ ? Qt::TextWordWrap : Qt::TextSingleLine);
}

QRect QorStateText::textRect(int width) const {
  // A width of zero or less means unlimited, and the text limit then caps either case: 500 with a
  // limit of 300 measures at 300.
  int w = width > 0 ? width : kUnbounded;
  if (maxTextWidth_ > 0) w = std::min(w, maxTextWidth_);
  return QFontMetrics(font_).boundingRect(QRect(0, 0, w, kUnbounded), flags(), text_);
}

QSize QorStateText::sizeHint() const {
  const QRect r = textRect(maxTextWidth_);
  // At least one line high, so empty text still holds its place.
  return QSize(r.width(), std::max(r.height(), QFontMetrics(font_).height()));
}

QSize QorStateText::minimumSizeHint() const {
  // Unwrapped text cannot give up width, so its minimum is its full size. Wrapped text may shrink
  // to any width and gets its height from heightForWidth.
  if (!wrap_) return sizeHint();
  return QSize(0, QFontMetrics(font_).height());
}

int QorStateText::heightForWidth(int width) const {
  return std::max(textRect(width).height(), QFontMetrics(font_).height());
}

void QorStateText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font_);
  painter.setPen(color());
  QRect area = rect();
  if (maxTextWidth_ > 0 && area.width() > maxTextWidth_) {
    // Places the limited column by the alignment: in 500 px with a limit of 300, centred text
    // starts at 100, right-aligned at 200, and other text at 0.
    const int x = (alignment_ & Qt::AlignHCenter) ? (area.width() - maxTextWidth_) / 2
                  : (alignment_ & Qt::AlignRight) ? area.width() - maxTextWidth_
                                                  : 0;
    area = QRect(x, 0, maxTextWidth_, area.height());
  }
  painter.drawText(area, flags(), text_);
}

QorStateText* qorParagraph(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key) {
  auto* t = new QorStateText;
  if (!key.isEmpty()) t->setObjectName(key);
  t->setText(text);
  t->setTextFont(font);
  // An empty function is passed over, leaving the default colour.
  if (color) t->setColor(std::move(color));
  t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return t;
}

}  // namespace qor
