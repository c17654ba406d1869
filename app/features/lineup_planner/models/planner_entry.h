#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One rider in the squad planner: under contract with the club, or a draft
// the club could sign.
struct PlannerEntry {
  QString riderId;
  QString displayName;               // "Unknown" when absent
  std::optional<QString> specialty;  // as the backend spells it
  qint64 value = 0;                  // credits; a contracted rider's salary, a draft's added salary
  qint64 seasons = 1;                // seasons left, or the draft's chosen length (1 to 4)
  bool contracted = false;
  bool valueHidden = false;          // the backend withheld "rider_v" from this user

  PlannerEntry copyWith(qint64 newSeasons) const;

  // A roster row ("fn_planner_current_roster"), or a search result
  // ("fn_planner_signable_riders": seasons 2, not contracted). Either way a
  // row without "rider_v" has its value hidden, never 0. Throws
  // RecordFormatError for a missing or non-text "rider_id" and for a field
  // of the wrong type.
  static PlannerEntry rosterRow(const QJsonObject& row);
  static PlannerEntry searchResult(const QJsonObject& row);
};

}  // namespace qor
