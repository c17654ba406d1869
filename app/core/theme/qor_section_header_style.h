#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

namespace qor {

// The heading over one section of a list or a screen: a small, letter-spaced,
// upper-cased muted caption with room above and below. Built by
// QorStyles::sectionHeader().
struct QorSectionHeaderStyle {
  QFont font;
  QColor color;
  QMargins margins;
  bool uppercase = true;

  QString shownText(const QString& text) const;
  // The header's size for `text` at `width` (one line; margins included).
  QSize sizeFor(const QString& text, int width) const;
  // Paints `text` inside `rect` (the margins are inside the rect), elided.
  void paint(QPainter& painter, const QRectF& rect, const QString& text) const;

  bool operator==(const QorSectionHeaderStyle&) const = default;
};

}  // namespace qor
