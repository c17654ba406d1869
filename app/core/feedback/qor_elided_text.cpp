/*
 * Wraps text by hand and uses the same wrapping for the height and for painting, so the two agree.
 * linesFor() lays the text out again on each call and caches nothing; heightForWidth() and
 * paintEvent() both build on it. A setter therefore only has to ask for new geometry or a repaint.
 */
#include "app/core/feedback/qor_elided_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace qor {

// A maxLines below 1 is raised to 1, since linesFor() cuts the text at index maxLines_ - 1.
QorElidedText::QorElidedText(QString text, QorTextStyle style, int maxLines, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), style_(std::move(style)), maxLines_(std::max(1, maxLines)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setAccessibleName(text_);
}

void QorElidedText::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  setAccessibleName(text_);
  updateGeometry();
  update();
}

void QorElidedText::setColor(const QColor& color) {
  if (color == style_.color) return;
  style_.color = color;
  // A colour does not move line breaks, so no geometry update is needed.
  update();
}

QStringList QorElidedText::linesFor(int width) const {
  QStringList lines;
  if (width <= 0 || text_.isEmpty()) return lines;
  QTextLayout layout(text_, style_.font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  while (lines.size() < maxLines_) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (lines.size() == maxLines_ - 1) {
      // The last line takes the rest of the text, cut to fit.
      const QString rest = text_.mid(line.textStart()).simplified();
      lines.append(QFontMetrics(style_.font).elidedText(rest, Qt::ElideRight, width));
      break;
    }
    lines.append(text_.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

int QorElidedText::heightForWidth(int width) const {
  // Empty text still takes the height of one line.
  const int count = std::max<qsizetype>(1, linesFor(width).size());
  return static_cast<int>(std::ceil(style_.lineSpacing() * count));
}

QSize QorElidedText::sizeHint() const {
  const int w = QFontMetrics(style_.font).horizontalAdvance(text_);
  // Text 900 px wide asks for 480 and the height it needs when wrapped there.
  return {std::min(w, 480), heightForWidth(std::max(1, std::min(w, 480)))};
}

QSize QorElidedText::minimumSizeHint() const {
  // At width 1 the text breaks at almost every character, so the minimum height is that of
  // maxLines_ lines unless the text is very short.
  return {QFontMetrics(style_.font).averageCharWidth() * 4, heightForWidth(1)};
}

void QorElidedText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(style_.font);
  p.setPen(style_.color);
  const qreal spacing = style_.lineSpacing();
  qreal y = 0;
  for (const QString& line : linesFor(width())) {
    p.drawText(QRectF(0, y, width(), spacing), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += spacing;
  }
}

}  // namespace qor
