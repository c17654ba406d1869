#include "app/core/models/season_division.h"

#include "app/core/models/record_fields.h"

using namespace Qt::StringLiterals;

namespace qor {

std::optional<SeasonDivision> SeasonDivision::fromJson(const QJsonObject& json) {
  auto id = fields::idText(json, "id"_L1);
  if (!id) return std::nullopt;
  SeasonDivision d;
  d.id = *std::move(id);
  d.name = fields::text(json, "name"_L1, d.name);
  d.tier = fields::int32(json, "tier"_L1, 0);
  return d;
}

}  // namespace qor
