/*
 * Reads roster rows with their embedded team, division and season, orders them and picks one by
 * team. The pick is the first match, so passing it a list sorted by newestSeasonFirst makes the
 * newest dated season win when a team has several rows.
 */
#include "app/core/league/records/my_roster_row.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/json_readers.h"

#include <algorithm>

namespace qor {

MyRosterRow MyRosterRow::fromRow(const QJsonObject& row) {
  MyRosterRow r;
  r.teamId = strict::requiredText(row, QStringLiteral("team_id"));
  r.seasonId = strict::optText(row, QStringLiteral("season_id"));
  r.role = strict::optText(row, QStringLiteral("role"));
  if (auto team = strict::object(row, QStringLiteral("teams"))) {
    r.teamName = strict::optText(*team, QStringLiteral("name"));
    // The division is nested in the team, so without a team object it stays none too.
    if (auto division = strict::object(*team, QStringLiteral("divisions"))) r.divisionName = strict::optText(*division, QStringLiteral("name"));
  }
  if (auto season = strict::object(row, QStringLiteral("seasons"))) r.startDate = readDateTime(season->value(QStringLiteral("start_date")));
  return r;
}

QList<MyRosterRow> newestSeasonFirst(const QList<MyRosterRow>& rows) {
  QList<MyRosterRow> out = rows;
  std::stable_sort(out.begin(), out.end(), [](const MyRosterRow& a, const MyRosterRow& b) {
    // Equal dates compare false both ways, as do two missing ones below; the sort needs that
    // strict ordering.
    if (a.startDate && b.startDate) return *a.startDate > *b.startDate;
    return a.startDate.has_value() && !b.startDate.has_value();
  });
  return out;
}

std::optional<MyRosterRow> currentRosterRow(const QList<MyRosterRow>& rows, const std::optional<QString>& teamId) {
  if (!teamId) return std::nullopt;
  for (const MyRosterRow& r : rows)
    if (r.teamId == *teamId) return r;
  return std::nullopt;
}

}  // namespace qor
