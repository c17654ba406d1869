/*
 * Reads the viewer's roster rows from nested JSON, sorts them by season start and finds the row of
 * a given team.
 */
#include "app/core/models/my_roster_row.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/json_readers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qor {

MyRosterRow MyRosterRow::fromRow(const QJsonObject& row) {
  MyRosterRow r;
  r.teamId = strict::requiredText(row, "team_id"_L1);
  r.seasonId = strict::optText(row, "season_id"_L1);
  r.role = strict::optText(row, "role"_L1);
  // Each level is optional: without teams both names stay none, and without divisions only the
  // division name does.
  if (auto team = strict::object(row, "teams"_L1)) {
    r.teamName = strict::optText(*team, "name"_L1);
    if (auto division = strict::object(*team, "divisions"_L1)) r.divisionName = strict::optText(*division, "name"_L1);
  }
  if (auto season = strict::object(row, "seasons"_L1)) r.startDate = readDateTime(season->value("start_date"_L1));
  return r;
}

QList<MyRosterRow> newestSeasonFirst(const QList<MyRosterRow>& rows) {
  QList<MyRosterRow> out = rows;
  // Dated rows come before undated ones, later dates first. Two undated rows compare equal, and
  // the stable sort then keeps them in their given order.
  std::stable_sort(out.begin(), out.end(), [](const MyRosterRow& a, const MyRosterRow& b) {
    if (a.startDate && b.startDate) return *a.startDate > *b.startDate;
    return a.startDate.has_value() && !b.startDate.has_value();
  });
  return out;
}

// Returns the first match, so for a team with several seasons the order of `rows` decides; after
// newestSeasonFirst it is the newest.
std::optional<MyRosterRow> currentRosterRow(const QList<MyRosterRow>& rows, const std::optional<QString>& teamId) {
  if (!teamId) return std::nullopt;
  for (const MyRosterRow& r : rows)
    if (r.teamId == *teamId) return r;
  return std::nullopt;
}

}  // namespace qor
