#pragma once

#include "app/core/kit/kit_shapes.h"
#include "app/core/kit/v3/kit_v3.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// kitContrast (the text-contrast ratio of two colours) is the kit shapes' own.

// Whether the colour is exactly one of the "Metallic look" swatches, alpha
// included: those are painted with a sheen, anything else flat.
bool isMetallicKitColor(const QColor& c);

// The name of the first swatch of the table with exactly this colour (alpha
// included), or none.
std::optional<QString> swatchNameOf(const QColor& c);

// The swatch of the named group nearest to the colour by squared RGB
// distance (alpha ignored; the earlier swatch on a tie). The colour itself
// when no group has that name.
QColor nearestKitSwatchIn(const QString& group, const QColor& c);

// The colour moved the share t of the way to opaque white or black, every
// channel alpha included.
QColor kitLighten(const QColor& c, double t);
QColor kitDarken(const QColor& c, double t);

// The paint of every solid area of a kit colour in generated-kit pictures: a
// metallic colour is a mirrored sheen gradient across the design frame,
// anything else the plain colour.
QBrush kitFill(const QColor& c);

// A ready-made set of kit colours the designer offers from a team's colours.
struct KitV3PaletteSuggestion {
  QString name;
  QList<QColor> colors;
  QColor accent;

  // The kit with this suggestion's colours and accent; everything else kept.
  KitV3 applyTo(const KitV3& kit) const;
};

// Six suggestions from the team's colours in order (primary, secondary,
// accent, then the tertiary and quaternary when set): "Team colours",
// "Reversed", "Dark base", "Light base", "Fluo pop", "Metallic trim". Colours
// past the third are not used; none at all stand for Royal blue and white.
QList<KitV3PaletteSuggestion> suggestKitPalettes(const QList<QColor>& teamColors);

}  // namespace qor
