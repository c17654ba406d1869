/*
 * Wraps plain text into lines and draws them one below the other. linesFor() does the work;
 * height, clamp state and painting all go through it with the same font, so the height asked for
 * fits the lines drawn. Nothing is cached: each call lays the text out again for the width it is
 * given.
 */
#include "app/features/home/views/news_clamped_text.h"

#include "app/core/theme/qor_type.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace qor {

NewsClampedText::NewsClampedText(const QString& text, const QorTextStyle& style, int maxLines, QWidget* parent)
    : QWidget(parent), text_(text), font_(style.font), color_(style.color), maxLines_(maxLines) {
  setAccessibleName(text);
  // Ignored horizontally, so the text's length does not push a row wider; the height then follows
  // from heightForWidth().
  QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setMinimumWidth(0);
}

NewsClampedText::Lines NewsClampedText::linesFor(int width) const {
  Lines out;
  if (text_.isEmpty() || width <= 0) return out;
  const QFontMetrics fm(font_);
  // Each paragraph of the text lays out on its own; line breaks in the text stay.
  const QStringList paragraphs = text_.split(QLatin1Char('\n'));
  for (int p = 0; p < paragraphs.size(); ++p) {
    QTextLayout layout(paragraphs[p], font_);
    layout.beginLayout();
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(width);
      if (maxLines_ > 0 && out.shown.size() == maxLines_ - 1) {
        // The last allowed line takes the rest, elided.
        const QString rest = paragraphs[p].mid(line.textStart());
        const bool more = p + 1 < paragraphs.size();
        const QString elided = fm.elidedText(rest, Qt::ElideRight, width);
        out.clamped = elided != rest || more;
        // With a limit of 3 and four short paragraphs, the third fits in full and elision alone
        // would not show that a fourth follows. The ellipsis is therefore added by hand, and the
        // result elided again to stay within the width.
        out.shown << (more && elided == rest ? fm.elidedText(rest + QStringLiteral(" …"), Qt::ElideRight, width)
                                             : elided);
        layout.endLayout();
        return out;
      }
      out.shown << paragraphs[p].mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
  }
  return out;
}

bool NewsClampedText::isClamped() const {
  return linesFor(width()).clamped;
}

int NewsClampedText::heightForWidth(int width) const {
  const QFontMetrics fm(font_);
  const qsizetype n = linesFor(width).shown.size();
  return int(std::ceil(n * fm.lineSpacing()));
}

QSize NewsClampedText::sizeHint() const {
  const QFontMetrics fm(font_);
  const int w = std::min(fm.horizontalAdvance(text_), 400);
  // An empty text is measured at width 1 but has no lines, so its height is 0.
  return {w, heightForWidth(w > 0 ? w : 1)};
}

QSize NewsClampedText::minimumSizeHint() const {
  return {0, QFontMetrics(font_).lineSpacing()};
}

void NewsClampedText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font_);
  p.setPen(color_);
  const QFontMetrics fm(font_);
  qreal y = 0;
  for (const QString& line : linesFor(width()).shown) {
    p.drawText(QRectF(0, y, width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += fm.lineSpacing();
  }
}

}  // namespace qor
