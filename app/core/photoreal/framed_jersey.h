#pragma once

#include "app/core/photoreal/leader_jersey_look.h"

#include <optional>

class QWidget;

namespace qor {

class TeamIdentity;

// The jersey a framed-jersey trophy holds, seen flat from the front and
// still. An awarded jersey gives its leader look; the team's own framed
// kit gives its team (none when the trophy names no team). The trophy
// views decide which of the two a trophy is and place the result.
//
// - a leader look: that leader jersey;
// - the team's own kit with its team: the team's photoreal jersey where it
//   fits the photoreal renderer, else the team's large kit swatch inset by 8;
// - the team's own kit without a team: a white leader jersey without caption.
QWidget* framedJersey(const std::optional<LeaderJerseyLook>& leader, const std::optional<TeamIdentity>& team,
                      QWidget* parent = nullptr);

}  // namespace qor
