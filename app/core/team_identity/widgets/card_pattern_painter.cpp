/*
 * Draws a card's pattern as vector lines and dots. The path helpers only build geometry in card
 * coordinates, and paint strokes the result with a pen 1 wide; dots, the circuit's end dots and
 * halves are filled instead. Spacing between repeats is fixed, so a larger card shows more
 * repeats, not larger ones. Randomness enters in the circuit alone, whose traces follow from seed
 * and size.
 */
#include "app/core/team_identity/widgets/card_pattern_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace qor {

namespace {

QPainterPath stripes(double w, double h) {
  QPainterPath p;
  // Each line falls at 45 degrees, moving right by h on its way down. Starting at -h is what fills
  // the lower left: with h = 100 the line from x0 = -30 enters the card at (0, 30).
  for (double x0 = -h; x0 < w + h; x0 += 14) {
    p.moveTo(x0, 0);
    p.lineTo(x0 + h, h);
  }
  return p;
}

void paintDots(QPainter& p, double w, double h, const QColor& ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  for (double y = 9; y < h; y += 18)
    for (double x = 9; x < w; x += 18) p.drawEllipse(QPointF(x, y), 1.5, 1.5);
}

QPainterPath hexagons(double w, double h) {
  constexpr double r = 16;
  const double rowStep = r * std::numbers::sqrt3;
  QPainterPath p;
  int row = 0;
  // Odd rows are shifted by 24, half the 48 column step, so the rows interleave. The int counter
  // carries the parity because y is fractional (steps of about 27.7).
  for (double y = 0; y < h + rowStep; y += rowStep, ++row) {
    for (double x = row % 2 == 0 ? -32 : -8; x < w + 32; x += 48) {
      QPolygonF hex;
      for (int i = 0; i < 6; ++i) {
        const double a = (-30 + 60 * i) * std::numbers::pi / 180;
        hex << QPointF(x + r * std::cos(a), y + r * std::sin(a));
      }
      p.addPolygon(hex);
      // addPolygon leaves the outline open; without this the stroke would show five of the six
      // sides.
      p.closeSubpath();
    }
  }
  return p;
}

QPainterPath chevrons(double w, double h) {
  QPainterPath p;
  // The loop runs past h because a chevron's tip lies 10 above its ends: with h = 100 the one at
  // y0 = 100 still shows its tip at 90.
  for (double y0 = 0; y0 < h + 20; y0 += 20) {
    p.moveTo(0, y0);
    p.lineTo(w / 2, y0 - 10);
    p.lineTo(w, y0);
  }
  return p;
}

QPainterPath grid(double w, double h) {
  QPainterPath p;
  for (double x = 0; x < w; x += 20) {
    p.moveTo(x, 0);
    p.lineTo(x, h);
  }
  for (double y = 0; y < h; y += 20) {
    p.moveTo(0, y);
    p.lineTo(w, y);
  }
  return p;
}

QPainterPath scanlines(double w, double h) {
  QPainterPath p;
  for (double y = 0; y < h; y += 3) {
    p.moveTo(0, y);
    p.lineTo(w, y);
  }
  return p;
}

QPainterPath mountains(double w, double h) {
  QPainterPath p;
  for (int k = 0; k < 2; ++k) {
    // With h = 100 the first ridge rises from 100 to 74 with peaks at x = 18, 54, ..., the second
    // from 86 to 68 with peaks at 0, 36, ..., so the second looks out between the peaks of the
    // first.
    const double base = h - 14 * k, peak = 26 - 8 * k;
    p.moveTo(-36, base);
    for (double x0 = -36 + 18 * k; x0 < w + 36; x0 += 36) {
      p.lineTo(x0 + 18, base - peak);
      p.lineTo(x0 + 36, base);
    }
  }
  return p;
}

}  // namespace

QList<CardCircuitTrace> cardCircuitTraces(quint32 seed, QSizeF size) {
  const double w = size.width(), h = size.height();
  QRandomGenerator random(seed);
  QList<CardCircuitTrace> traces;
  traces.reserve(24);
  for (int i = 0; i < 24; ++i) {
    // Four draws per trace, in this order: adding, dropping or swapping one changes the traces for
    // every seed. The start scales with the card, the arms do not: they reach at most 40 each way,
    // so d = 0.75 bends 20 down and c = 0.25 ends 20 to the left.
    const double a = random.generateDouble(), b = random.generateDouble(), c = random.generateDouble(),
                 d = random.generateDouble();
    const QPointF start(a * w, b * h);
    const QPointF bend(start.x(), start.y() + (d - 0.5) * 80);
    traces.append({start, bend, QPointF(start.x() + (c - 0.5) * 80, bend.y())});
  }
  return traces;
}

void CardPatternPainter::paint(QPainter& painter, QSizeF size) const {
  if (pattern == CardPattern::none || size.isEmpty()) return;
  const double w = size.width(), h = size.height();
  QColor ink = color;
  // Replaces the alpha the colour came with; the two are not multiplied.
  ink.setAlphaF(float(opacity));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QPen pen(ink, 1);
  auto stroke = [&](const QPainterPath& path) { painter.strokePath(path, pen); };
  switch (pattern) {
    case CardPattern::none:
      break;
    case CardPattern::stripes:
      stroke(stripes(w, h));
      break;
    case CardPattern::dots:
      paintDots(painter, w, h, ink);
      break;
    case CardPattern::hexagon:
      stroke(hexagons(w, h));
      break;
    case CardPattern::chevron:
      stroke(chevrons(w, h));
      break;
    case CardPattern::circuit: {
      const auto traces = cardCircuitTraces(seed, size);
      QPainterPath lines;
      for (const CardCircuitTrace& t : traces) {
        lines.moveTo(t.start);
        lines.lineTo(t.bend);
        lines.lineTo(t.end);
      }
      stroke(lines);
      painter.setPen(Qt::NoPen);
      painter.setBrush(ink);
      for (const CardCircuitTrace& t : traces) painter.drawEllipse(t.end, 2.5, 2.5);
      break;
    }
    case CardPattern::grid:
      stroke(grid(w, h));
      break;
    case CardPattern::scanlines:
      stroke(scanlines(w, h));
      break;
    case CardPattern::mountains:
      stroke(mountains(w, h));
      break;
    case CardPattern::halves:
      painter.fillRect(QRectF(QPointF(w / 2, 0), QPointF(w, h)), ink);
      break;
  }
  painter.restore();
}

// The size is not a field here, so a caller must repaint on a resize by itself. A new seed counts
// even under a pattern that does not read it.
bool CardPatternPainter::shouldRepaint(const CardPatternPainter& previous) const {
  return pattern != previous.pattern || color != previous.color || opacity != previous.opacity ||
         seed != previous.seed;
}

}  // namespace qor
