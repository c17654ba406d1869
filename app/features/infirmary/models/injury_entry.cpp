#include "app/features/infirmary/models/injury_entry.h"

#include "app/core/utils/strict_fields.h"

namespace qor {

InjuryEntry InjuryEntry::fromRpc(const QJsonObject& row) {
  InjuryEntry e;
  e.riderId = strict::text(row, u"rider_id", QString());
  e.displayName = strict::text(row, u"display_name", QStringLiteral("Unknown"));
  e.teamId = strict::optText(row, u"team_id");
  e.teamName = strict::optText(row, u"team_name");
  e.availability = strict::text(row, u"availability", QStringLiteral("doubtful"));
  e.notes = strict::optText(row, u"notes");
  return e;
}

}  // namespace qor
