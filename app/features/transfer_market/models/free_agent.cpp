/*
 * Reads one row of the free-agent market into a record, with a fallback name and the specialty
 * turned into its label.
 */
#include "app/features/transfer_market/models/free_agent.h"

#include "app/core/rider/rider_specialty.h"
#include "app/core/utils/strict_fields.h"

namespace qor {

FreeAgent FreeAgent::fromMap(const QJsonObject& row) {
  FreeAgent a;
  a.riderId = strict::requiredText(row, u"id");
  a.displayName = strict::text(row, u"display_name", QStringLiteral("Unknown"));
  a.avatarUrl = strict::optText(row, u"avatar_url");
  a.zrs = strict::optNumber(row, u"zrs");
  a.location = strict::optText(row, u"location");
  // An unknown word leaves the label empty. The qor:: is needed because the plain name would find
  // the member of the same name.
  if (const std::optional<QString> word = strict::optText(row, u"specialty"))
    if (const std::optional<RiderSpecialty> specialty = riderSpecialtyFromSql(*word))
      a.specialtyLabel = qor::specialtyLabel(*specialty);
  return a;
}

}  // namespace qor
