#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace qor {

// One trace of the circuit pattern: from its start straight up or down to
// the bend, then sideways to its end, where a dot sits.
struct CardCircuitTrace {
  QPointF start;
  QPointF bend;
  QPointF end;
  bool operator==(const CardCircuitTrace&) const = default;
};

// The 24 traces of the circuit pattern for a seed on an area; the same seed
// and size always give the same traces. A trace near an edge may run outside
// the area (the card clips it).
QList<CardCircuitTrace> cardCircuitTraces(quint32 seed, QSizeF size);

// Paints one of the card's line and dot patterns in one colour at the given
// opacity into the rectangle from the origin to the size; `none` draws
// nothing. Pure painting: no state, no cache.
struct CardPatternPainter {
  CardPattern pattern = CardPattern::none;
  QColor color;
  double opacity = 0.12;
  quint32 seed = 0;  // only the circuit pattern reads it

  void paint(QPainter& painter, QSizeF size) const;
  bool shouldRepaint(const CardPatternPainter& previous) const;
};

}  // namespace qor
