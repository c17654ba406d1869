#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QList>
#include <QString>

#include <functional>

// The built-in team looks an editor starts from, and the shuffle that picks one.
namespace qor {

struct TeamPreset {
  QString id;  // becomes the identity's template
  QString label;
  QString primaryHex;
  QString secondaryHex;
  QString accentHex;
  CardBackground background = CardBackground::dark;
  CardPattern pattern = CardPattern::none;
  CardIcon icon = CardIcon::none;

  // The preset's id, three colours, background, pattern and icon on the
  // identity; everything else (tertiary, kit, crest, motto, ...) stays.
  TeamIdentity applyTo(const TeamIdentity& identity) const;
};

// The eight built-in looks, in the order the editor shows them.
const QList<TeamPreset>& teamPresets();

// An integer from 0 to bound - 1; the caller owns the source.
using TeamLookDraw = std::function<int(int bound)>;

// Another preset than the identity's own template, with a drawn card
// pattern. Draws twice, in that order: the preset, then the pattern.
TeamIdentity shuffleTeamLook(const TeamIdentity& identity, const TeamLookDraw& draw);

}  // namespace qor
