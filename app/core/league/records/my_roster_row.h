#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One active roster row of the signed-in rider.
struct MyRosterRow {
  QString teamId;
  std::optional<QString> seasonId;
  std::optional<QString> role;  // the stored role text
  std::optional<QString> teamName;
  std::optional<QDateTime> startDate;  // start of the row's season
  std::optional<QString> divisionName;

  // From a "team_riders" row with "teams(name, divisions(name))" and
  // "seasons(start_date)" embedded: "team_id" must be a text; an embedded
  // relation that is not an object supplies nothing; a start date that is
  // not an ISO-8601 text reads as none. Throws RecordFormatError otherwise.
  static MyRosterRow fromRow(const QJsonObject& row);

  bool operator==(const MyRosterRow&) const = default;
};

// Rows with a start date first, later dates first; rows without one after
// them; ties keep their order.
QList<MyRosterRow> newestSeasonFirst(const QList<MyRosterRow>& rows);

// The first row of the team; none when the team id is none or no row matches.
std::optional<MyRosterRow> currentRosterRow(const QList<MyRosterRow>& rows, const std::optional<QString>& teamId);

}  // namespace qor
