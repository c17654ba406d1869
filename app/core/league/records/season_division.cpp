/*
 * Builds a division from JSON with the id checked first, so an object without one is dropped
 * before a badly typed field can throw.
 */
#include "app/core/league/records/season_division.h"

#include "app/core/utils/strict_fields.h"

namespace qor {

std::optional<SeasonDivision> SeasonDivision::fromJson(const QJsonObject& json) {
  auto id = strict::idText(json, QStringLiteral("id"));
  if (!id) return std::nullopt;
  SeasonDivision d;
  d.id = *std::move(id);
  d.name = strict::text(json, QStringLiteral("name"), d.name);
  d.tier = strict::int32(json, QStringLiteral("tier"), 0);
  return d;
}

}  // namespace qor
