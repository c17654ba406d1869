#pragma once

#include <QColor>
#include <QGradient>
#include <QList>

namespace qor {

// The text colours for a line laid on a coloured ground (a header's
// gradient, an avatar's disc). They come from the ground's own colours, not
// from the palette, which cannot know how dark the ground is: the dark
// palette's text (light) or the light palette's text (dark), whichever keeps
// the higher contrast at the ground's least favourable colour.
struct QorTextOnGradient {
  QColor primary;
  // The same palette's secondary text where it stays legible
  // (QorColors::kLegibleContrast) on every colour of the ground, else primary.
  QColor secondary;
  // The primary's lowest contrast over the ground.
  double contrast = 1;
};

// `colors`: the ground's colours in order, as evenly spaced stops of a
// gradient (one colour: a flat ground); the colours between neighbours count
// too. Opacity is ignored: pass the colours as they show.
QorTextOnGradient qorTextOnGradient(const QList<QColor>& colors);
// The span from `from` to `to` (positions 0..1) of a gradient with `stops`:
// the part that lies behind the text.
QorTextOnGradient qorTextOnGradient(const QGradientStops& stops, double from = 0, double to = 1);

// A gradient's colour at `position` (0..1): its channels run straight from
// stop to stop, as QLinearGradient paints them.
QColor qorGradientColorAt(const QGradientStops& stops, double position);

}  // namespace qor
