/*
 * Reads team standings rows in two forms that differ only in how they treat the id, then share
 * readRow for the other fields. The list reader uses the lenient form: a row without an id is
 * skipped, while a wrong type in a row that has one throws and ends the whole list.
 */
#include "app/core/league/records/team_standing_row.h"

#include "app/core/utils/strict_fields.h"

namespace qor {

namespace {

TeamStandingRow readRow(const QJsonObject& json, QString teamId) {
  TeamStandingRow r;
  r.teamId = std::move(teamId);
  // The struct's own default serves as the fallback, so that text is set in one place.
  r.teamName = strict::text(json, QStringLiteral("team_name"), r.teamName);
  r.totalPoints = strict::integer(json, QStringLiteral("total_points"), 0);
  r.position = strict::int32(json, QStringLiteral("position"), 0);
  r.divisionId = strict::optText(json, QStringLiteral("division_id"));
  return r;
}

}  // namespace

std::optional<TeamStandingRow> TeamStandingRow::fromJson(const QJsonObject& json) {
  auto id = strict::idText(json, QStringLiteral("team_id"));
  if (!id) return std::nullopt;
  return readRow(json, *std::move(id));
}

TeamStandingRow TeamStandingRow::fromJsonRequired(const QJsonObject& json) {
  return readRow(json, strict::requiredText(json, QStringLiteral("team_id")));
}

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
