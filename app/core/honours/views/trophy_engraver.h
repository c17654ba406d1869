#pragma once

#include "app/core/honours/trophy_engraving.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <array>
#include <functional>
#include <optional>

class QPainter;

namespace qor {

// One line cut into a plate: its text, font size in pixels, weight and the
// most text lines it may wrap to (1 or 2).
struct PlateLine {
  QString text;
  qreal size = 0;
  int weight = 700;
  int maxLines = 1;

  bool operator==(const PlateLine&) const = default;
};

// The width of `text` on one line in the engraving style (letter spacing
// 0.05 of the size) at a fractional pixel size.
qreal measureEngraving(const QString& text, int weight, const std::optional<QString>& fontFamily, qreal size);

using EngravingMeasure = std::function<qreal(const QString& text, int weight, qreal size)>;

// The lines a plate of `plate` size holds: names, headline and meta on tall
// plates, fewer on smaller ones, a short or tiny label on the smallest;
// each line sized to the plate and shrunk (or wrapped, or cut) to fit.
QList<PlateLine> plateLines(const TrophyEngraving& engraving, QSizeF plate, const EngravingMeasure& measure);

// The projective transform that carries the corners (0, 0), (w, 0), (w, h)
// and (0, h) of a box of `size` onto the four points (top-left, top-right,
// bottom-right, bottom-left). None for an empty or non-finite size, a quad
// without area, or one whose perspective folds (a corner sent behind the
// eye): there is nothing sensible to draw into such a plate.
std::optional<QTransform> quadMatrix(QSizeF size, const std::array<QPointF, 4>& corners);

// Engraves the engraving into the plate seen in perspective: dark lines
// with a light copy just below, clipped to the plate. A plate under 6 px
// high or 12 px wide, or one quadMatrix refuses, stays blank.
void engravePlate(QPainter& painter, const std::array<QPointF, 4>& corners, const TrophyEngraving& engraving,
                  const std::optional<QString>& fontFamily);

// Strikes a medal face given by its centre, a point on its right edge and
// one on its top edge: the cartouche embossed in the middle (larger for a
// crest) and the rim text in capitals round the top. Text under 4 px is
// left out; a face without extent or a non-finite one draws nothing.
void strikeMedal(QPainter& painter, const std::array<QPointF, 3>& face, const std::optional<QString>& cartouche,
                 bool crest, const std::optional<QString>& fontFamily, const std::optional<QString>& rimText);

}  // namespace qor
