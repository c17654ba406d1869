#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One finished season of a team, as "fn_team_season_history" answers it.
struct TeamHistoryRow {
  QString seasonId;    // empty when the backend gave none
  QString seasonName;  // empty when none
  std::optional<QString> divisionName;
  int finalPosition = 0;
  int totalPoints = 0;

  // A row of the answer: texts or empty, numbers made whole or 0. A row
  // that is not an object throws.
  static TeamHistoryRow fromJson(const QJsonValue& value);
  bool operator==(const TeamHistoryRow&) const = default;
};

// The first row of each season in the order sent; rows without a season id
// are all kept. Nothing is sorted.
QList<TeamHistoryRow> oneRowPerSeason(const QList<TeamHistoryRow>& rows);

}  // namespace qor
