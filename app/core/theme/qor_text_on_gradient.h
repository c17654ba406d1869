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

// The lowest contrast of `text` over the colours of `ground` (opacity
// ignored); 21 over no ground at all.
double qorLowestContrast(const QColor& text, const QList<QColor>& ground);

// The text colour nearest `wanted` that keeps `minContrast` over every colour
// of `ground` (what lies under the text, as it shows): `wanted` itself where
// it does; else `wanted` made lighter or darker, its hue and saturation kept,
// by the fewest steps of 1 % lightness that reach it; else white or black,
// whichever keeps more. A team's own colour stays the team's where it can.
// `hairlineShare` of the ground's samples at each end of its range of
// lightness do not count: a hairline that crosses the text (a slash's lit
// edge, a pattern's line) is not the ground it stands on.
QColor qorReadableOn(const QColor& wanted, const QList<QColor>& ground, double minContrast,
                     double hairlineShare = 0);

// A gradient's colour at `position` (0..1): its channels run straight from
// stop to stop, as QLinearGradient paints them.
QColor qorGradientColorAt(const QGradientStops& stops, double position);

}  // namespace qor
