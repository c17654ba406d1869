/*
 * Reads jersey standings rows from JSON; a row needs a rider_id, and the other fields fall back to
 * defaults.
 */
#include "app/core/models/jersey_standing_row.h"

#include "app/core/utils/strict_fields.h"

using namespace Qt::StringLiterals;

namespace qor {

std::optional<JerseyStandingRow> JerseyStandingRow::fromJson(const QJsonObject& json) {
  auto id = strict::idText(json, "rider_id"_L1);
  if (!id) return std::nullopt;
  JerseyStandingRow r;
  r.riderId = *std::move(id);
  r.displayName = strict::text(json, "display_name"_L1, r.displayName);
  r.avatarUrl = strict::optText(json, "avatar_url"_L1);
  r.jersey = strict::text(json, "jersey"_L1, r.jersey);
  r.totalValue = strict::number(json, "total_value"_L1, 0);
  r.position = strict::int32(json, "position"_L1, 0);
  r.complete = strict::boolean(json, "complete"_L1, true);
  // The division is looked up but not kept in the row.
  strict::expectText(json, "division_id"_L1);
  return r;
}

// Entries that are not objects or lack a rider_id are dropped without a trace and the order of the
// rest is kept, so the result can be shorter than `rows`.
QList<JerseyStandingRow> jerseyStandingRowsFrom(const QJsonArray& rows) {
  QList<JerseyStandingRow> out;
  out.reserve(rows.size());
  for (const QJsonValueConstRef v : rows) {
    if (!v.isObject()) continue;
    if (auto row = JerseyStandingRow::fromJson(v.toObject())) out.append(*std::move(row));
  }
  return out;
}

}  // namespace qor
