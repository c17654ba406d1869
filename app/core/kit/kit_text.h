#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace qor {

// One line of text laid out in nominal kit units: a font size in units, weight
// 800, line height 1.0 and a letter spacing in units. Fonts are measured at a
// fixed reference size and scaled, so small unit sizes keep their shape.
class KitTextRun {
 public:
  KitTextRun(QString text, double size, double letterSpacing, const std::optional<QString>& family, QColor colour);

  // Width (advance) and height (the font size, line height 1.0) in units.
  QSizeF size() const { return size_; }
  // Draws the run with its top left at (x, y) in the painter's current units.
  void draw(QPainter& p, double x, double y) const;

 private:
  QString text_;
  QFont font_;
  double unitsPerPixel_;
  double ascent_;
  double descent_;
  QSizeF size_;
  QColor colour_;
};

}  // namespace qor
