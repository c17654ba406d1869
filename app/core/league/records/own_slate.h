#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace qor {

// The signed-in user's own team's season objectives as last loaded: the
// answer rows of "fn_season_objective_progress" for the team's current season.
struct OwnSlate {
  QString teamId;
  QList<QJsonObject> rows;

  bool operator==(const OwnSlate&) const = default;
};

}  // namespace qor
