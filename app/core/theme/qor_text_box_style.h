#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

namespace qor {

// A short text in a filled, bordered, rounded box: the look of chips and
// badges. Built by QorStyles::chip(), tagChip() and badge() from one tone.
struct QorTextBoxStyle {
  QFont font;
  QColor text;
  QColor fill;
  QColor border;
  qreal borderWidth = 1;
  qreal radius = 4;  // clamped to half the height when painted
  QMargins padding;
  int minHeight = 0;
  bool uppercase = false;

  // The text as shown (upper-cased when the style says so).
  QString shownText(const QString& text) const;
  // The box that holds `text` on one line.
  QSize sizeFor(const QString& text) const;
  // Paints the box filling `rect` and `text` centred in it, elided when it
  // does not fit.
  void paint(QPainter& painter, const QRectF& rect, const QString& text) const;

  bool operator==(const QorTextBoxStyle&) const = default;
};

using QorChipStyle = QorTextBoxStyle;
using QorBadgeStyle = QorTextBoxStyle;

}  // namespace qor
