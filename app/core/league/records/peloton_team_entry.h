#pragma once

#include "app/core/league/records/team_requirement.h"
#include "app/core/team_identity/team_identity.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One team of the peloton directory.
struct PelotonTeamEntry {
  QString id;
  QString name;
  std::optional<QString> tag;
  std::optional<QString> logoUrl;
  std::optional<QString> divisionId;
  std::optional<QString> divisionName;
  std::optional<int> tier;
  std::optional<int> position;
  qint64 totalPoints = 0;
  int rosterSize = 0;
  bool isRecruiting = false;
  std::optional<QString> commitment;
  std::optional<QString> language;
  int stars = 0;  // the evaluation stars of a team card; 0 in the directory
  double zrsTotal = 0;
  std::optional<QString> kitColor;  // "#RRGGBB"
  std::optional<TeamIdentity> identity;
  QList<TeamRequirement> requirements;

  bool operator==(const PelotonTeamEntry&) const = default;
};

}  // namespace qor
