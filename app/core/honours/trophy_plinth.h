#pragma once

#include "app/core/honours/trophy.h"
#include "app/core/team_identity/team_identity.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The colour a team's trophies stand on: the first of the identity's
// primary and secondary colours whose luminance is above 0.02 (a near-black
// plinth vanishes on the dark cabinet), else the palette's accent colour.
QColor trophyPlinthColor(const std::optional<TeamIdentity>& identity);

// The identity of the team a rider's trophy was won with, from its card
// design (an empty one when it has none), team name and tag: a trophy
// without them still gets one, so its plinth and pin always exist.
TeamIdentity trophyIdentityOf(const Trophy& trophy);

// A rider's trophy stands on the colour of the team it was won with.
QColor riderTrophyPlinth(const Trophy& trophy);

// The trophies a cabinet shows: retracted ones left out (their row stays
// for the record, the honour does not), the league's and ZRL's before the
// team's own, then cups, jerseys, medals, shields, then gold to keepsake,
// then newest achieved first (undated last), then by title.
QList<Trophy> cabinetOrder(const QList<Trophy>& trophies);

// The line under an empty cabinet naming what arrives by itself: league
// titles and ZRL places for a team in the league, ZRL places alone for one
// outside it, a neutral line while that is unknown.
QString trophyAutoLine(std::optional<bool> inLeague);

}  // namespace qor
