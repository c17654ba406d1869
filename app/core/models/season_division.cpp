/*
 * Reads a season's division from JSON; only the id is needed, and a missing tier becomes 0.
 */
#include "app/core/models/season_division.h"

#include "app/core/utils/strict_fields.h"

using namespace Qt::StringLiterals;

namespace qor {

std::optional<SeasonDivision> SeasonDivision::fromJson(const QJsonObject& json) {
  auto id = strict::idText(json, "id"_L1);
  if (!id) return std::nullopt;
  SeasonDivision d;
  d.id = *std::move(id);
  d.name = strict::text(json, "name"_L1, d.name);
  d.tier = strict::int32(json, "tier"_L1, 0);
  return d;
}

}  // namespace qor
