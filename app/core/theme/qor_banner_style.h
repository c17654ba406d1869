#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>

class QPainter;
class QRectF;

namespace qor {

// A band that tells something about the whole page (a warning, a failure,
// a note): the tone's colour tints the box, outlines it and colours the icon
// and the text. Built by QorStyles::banner() from a tone colour.
struct QorBannerStyle {
  QColor tone;  // icon and text
  QColor background;
  QColor border;
  qreal borderWidth = 1;
  qreal radius = 0;
  QMargins padding;
  int iconSize = 18;
  int gap = 8;  // between the icon and the text
  QFont font;

  // Paints the band's box filling `rect`.
  void paint(QPainter& painter, const QRectF& rect) const;

  bool operator==(const QorBannerStyle&) const = default;
};

}  // namespace qor
