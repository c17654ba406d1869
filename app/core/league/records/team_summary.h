#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QString>

#include <optional>

namespace qor {

// A summary of one team: its place in the standings and its roster size.
struct TeamSummary {
  QString id;
  QString name;
  QString divisionName;
  std::optional<int> position;          // the latest standings position
  std::optional<int> previousPosition;  // one standings update earlier
  qint64 totalPoints = 0;
  int rosterSize = 0;
  std::optional<TeamIdentity> identity;
  std::optional<QString> ownerId;

  bool operator==(const TeamSummary&) const = default;
};

}  // namespace qor
