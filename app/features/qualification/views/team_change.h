#pragma once

#include <QString>

namespace qor {

// A card that shows one team's data follows the team and the reload revision
// its page hands it: another team starts the card over, another revision
// reads again, the same pair changes nothing.
enum class TeamChange { none, reload, newTeam };

inline TeamChange followTeam(QString& teamId, int& revision, const QString& nextTeam, int nextRevision) {
  if (nextTeam != teamId) {
    teamId = nextTeam;
    revision = nextRevision;
    return TeamChange::newTeam;
  }
  if (nextRevision == revision) return TeamChange::none;
  revision = nextRevision;
  return TeamChange::reload;
}

}  // namespace qor
