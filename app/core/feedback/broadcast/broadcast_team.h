#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QColor>
#include <QList>
#include <QString>

namespace qor::broadcast {

// A team as the broadcast scenes show it: the name on wide name plates, the
// short tag on compact ones, and its broadcast colour.
struct BroadcastTeam {
  QString name;
  QString tag;
  QColor color;
  bool operator==(const BroadcastTeam&) const = default;
};

// One place of a broadcast podium: the rider's name as shown, the team and
// the team's identity, from which the hanging jersey is drawn.
struct BroadcastPodiumPlace {
  QString name;
  BroadcastTeam team;
  TeamIdentity identity;
};

// One jersey leader after a stage: "Leader", "Points" or "Mountains", the
// jersey's colour and the leader's name.
struct PodiumJersey {
  QString label;
  QColor color;
  QString name;
  bool operator==(const PodiumJersey&) const = default;
};

}  // namespace qor::broadcast
