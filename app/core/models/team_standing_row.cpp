/*
 * Reads team standings rows in a lenient and a required form. Both share readRow and differ only
 * in how a missing team_id is met.
 */
#include "app/core/models/team_standing_row.h"

#include "app/core/utils/strict_fields.h"

using namespace Qt::StringLiterals;

namespace qor {

namespace {

// Takes the id already read, so each caller settles beforehand what a missing one means.
TeamStandingRow readRow(const QJsonObject& json, QString teamId) {
  TeamStandingRow r;
  r.teamId = std::move(teamId);
  r.teamName = strict::text(json, "team_name"_L1, r.teamName);
  r.totalPoints = strict::integer(json, "total_points"_L1, 0);
  r.position = strict::int32(json, "position"_L1, 0);
  r.divisionId = strict::optText(json, "division_id"_L1);
  return r;
}

}  // namespace

std::optional<TeamStandingRow> TeamStandingRow::fromJson(const QJsonObject& json) {
  auto id = strict::idText(json, "team_id"_L1);
  if (!id) return std::nullopt;
  return readRow(json, *std::move(id));
}

// For callers that cannot go on without the row: there is no none to return, so the id is read
// with requiredText.
TeamStandingRow TeamStandingRow::fromJsonRequired(const QJsonObject& json) {
  return readRow(json, strict::requiredText(json, "team_id"_L1));
}

// Drops entries that are not objects or have no team_id, and keeps the order of the others.
QList<TeamStandingRow> teamStandingRowsFrom(const QJsonArray& rows) {
  QList<TeamStandingRow> out;
  out.reserve(rows.size());
  for (const QJsonValueConstRef v : rows) {
    if (!v.isObject()) continue;
    if (auto row = TeamStandingRow::fromJson(v.toObject())) out.append(*std::move(row));
  }
  return out;
}

}  // namespace qor
