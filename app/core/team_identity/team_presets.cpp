/*
 * Keeps the fixed list of ready-made team looks and applies one to an identity, either directly or
 * by a random draw. Both ways go through copyWith, so the given identity stays as it is and a new
 * one is returned. The template id written when a preset is applied is what the shuffle later
 * reads to avoid offering the same look again.
 */
#include "app/core/team_identity/team_presets.h"

namespace qor {

// Fields not named here, such as kit, crest, layout and tertiary colour, are kept.
TeamIdentity TeamPreset::applyTo(const TeamIdentity& identity) const {
  return identity.copyWith({.templateId = id,
                            .background = background,
                            .primaryHex = primaryHex,
                            .secondaryHex = secondaryHex,
                            .accentHex = accentHex,
                            .pattern = pattern,
                            .icon = icon});
}

const QList<TeamPreset>& teamPresets() {
  using B = CardBackground;
  using P = CardPattern;
  using I = CardIcon;
  // Built on the first call and kept, so the returned reference stays valid. Ids must fit the
  // template rule in validate: lowercase letters, digits and dashes, at most 40.
  static const QList<TeamPreset> presets{
      {"midnight-ember", "Midnight Ember", "#1A1A2E", "#E94560", "#F5D20A", B::gradient, P::chevron, I::shield},
      {"alpine", "Alpine", "#F5F7FA", "#0B2545", "#3A86FF", B::solid, P::mountains, I::mountain},
      {"classic-black", "Classic Black", "#0A0A0A", "#D4AF37", "#FFFFFF", B::solid, P::none, I::crown},
      {"ocean", "Ocean", "#0E7C86", "#F2FBFC", "#FFB703", B::solid, P::stripes, I::none},
      {"forest", "Forest", "#1B4332", "#E9DCC9", "#F4A261", B::solid, P::chevron, I::star},
      {"sunset", "Sunset", "#F77F00", "#5A189A", "#FFD166", B::gradient, P::dots, I::flame},
      {"mono", "Mono", "#2B2D42", "#8D99AE", "#EDF2F4", B::solid, P::grid, I::gear},
      {"rouge", "Rouge", "#B3001B", "#101010", "#FFFFFF", B::slash, P::halves, I::lightning},
  };
  return presets;
}

TeamIdentity shuffleTeamLook(const TeamIdentity& identity, const TeamLookDraw& draw) {
  // With "ocean" as the current template seven of the eight presets remain; with none or an
  // unknown one, all eight.
  QList<TeamPreset> candidates;
  for (const TeamPreset& p : teamPresets())
    if (!identity.templateId() || p.id != *identity.templateId()) candidates.append(p);
  const QList<CardPattern> patterns = enumMembers<CardPattern>();
  // Out-of-range draws are held to the range: a faulty source never indexes past the lists.
  const TeamPreset preset = candidates[std::clamp(draw(int(candidates.size())), 0, int(candidates.size()) - 1)];
  const CardPattern pattern = patterns[std::clamp(draw(int(patterns.size())), 0, int(patterns.size()) - 1)];
  // Comes second so that the drawn pattern replaces the preset's own.
  return preset.applyTo(identity).copyWith({.pattern = pattern});
}

}  // namespace qor
