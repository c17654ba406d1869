#pragma once

#include "app/core/kit/kit_figure_painter.h"
#include "app/core/kit/kit_painter_hooks.h"
#include "app/core/kit/kit_rendition.h"
#include "app/core/kit/kit_spec.h"
#include "app/core/kit/kit_team_palette.h"
#include "app/core/kit/zwift_kit_catalog.h"

#include <QColor>
#include <QList>

#include <optional>

namespace qor {

class TeamIdentity;

// The kit of a team identity. A team whose stored kit is malformed gets the
// default kit (and a log line) instead of failing the identity's reader.
// The line is written once per team and malformed kit, however often it is read.
KitSpec kitSpecOf(const TeamIdentity& identity);
// Forgets which malformed kits were reported (tests).
void resetKitReportsForTesting();

// The team's palette with the app theme's fallbacks for unset slots.
KitTeamPalette kitPaletteOf(const TeamIdentity& identity);

// The rendition of the team's custom kit (classic, or layered with slot colours).
KitRendition customKitRendition(const TeamIdentity& identity);

struct ResolvedKit {
  std::optional<ZwiftKit> zwiftKit;
  KitRendition rendition;
  bool undrawn = false;
};

// What a team's kit paints as; a Zwift kit the catalogue cannot draw (yet)
// gives the theme's placeholder, marked undrawn. Never loads the catalogue.
ResolvedKit resolveKitRendition(const TeamIdentity& identity,
                                const ZwiftKitCatalog& catalog = ZwiftKitCatalog::instance());

// The placeholder for the active theme.
const KitRendition& undrawnKitForTheme();

// The designed crest of the identity with its palette, none for an uploaded
// logo crest.
std::optional<KitCrest> kitCrestOf(const TeamIdentity& identity);
// Whether the identity's crest is an uploaded logo.
bool crestIsLogo(const TeamIdentity& identity);

// The colours offered for sponsor marks.
QList<QColor> kitSponsorPaletteOf(const TeamIdentity& identity, const KitRendition& rendition);

// The figure colours of a team: helmet (primary unless the kit names a slot),
// bibs (else the darkest set slot), socks (else white), and the kit's sides.
KitFigureColors resolveKitFigureColors(const TeamIdentity& identity, const KitRendition& rendition);

}  // namespace qor
