/*
 * Reads the rows of a jersey classification from JSON. Elements that can't name a rider are
 * dropped, but a wrongly typed field in an identified row throws and so fails the whole list.
 */
#include "app/core/league/records/jersey_standing_row.h"

#include "app/core/utils/strict_fields.h"

namespace qor {

std::optional<JerseyStandingRow> JerseyStandingRow::fromJson(const QJsonObject& json) {
  auto id = strict::idText(json, QStringLiteral("rider_id"));
  // Returning before the other fields are read means a row without an id can't fail the list
  // through them.
  if (!id) return std::nullopt;
  JerseyStandingRow r;
  r.riderId = *std::move(id);
  r.displayName = strict::text(json, QStringLiteral("display_name"), r.displayName);
  r.avatarUrl = strict::optText(json, QStringLiteral("avatar_url"));
  r.jersey = strict::text(json, QStringLiteral("jersey"), r.jersey);
  r.totalValue = strict::number(json, QStringLiteral("total_value"), 0);
  r.position = strict::int32(json, QStringLiteral("position"), 0);
  r.complete = strict::boolean(json, QStringLiteral("complete"), true);
  strict::expectText(json, QStringLiteral("division_id"));
  return r;
}

QList<JerseyStandingRow> jerseyStandingRowsFrom(const QJsonArray& rows) {
  QList<JerseyStandingRow> out;
  out.reserve(rows.size());
  for (const QJsonValueConstRef v : rows) {
    if (!v.isObject()) continue;
    // Each row keeps the position it was sent with, so a dropped row doesn't renumber the ones
    // after it.
    if (auto row = JerseyStandingRow::fromJson(v.toObject())) out.append(*std::move(row));
  }
  return out;
}

}  // namespace qor
