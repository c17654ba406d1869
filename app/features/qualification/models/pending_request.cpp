/*
 * Reads one JSON row through the strict readers, so one bad field fails the whole row.
 */
#include "app/features/qualification/models/pending_request.h"

#include "app/core/utils/strict_fields.h"

namespace qor {

PendingRequest PendingRequest::fromRow(const QJsonObject& row) {
  PendingRequest r;
  r.requestId = strict::requiredText(row, u"request_id");
  r.teamId = strict::requiredText(row, u"team_id");
  r.riderId = strict::requiredText(row, u"rider_id");
  // These two are checked but not kept: a row without a valid race_id still fails.
  strict::requiredText(row, u"race_id");
  strict::expectText(row, u"requested_at");
  // Passes the member's initial value as the fallback, so an absent name stays "Race".
  r.raceName = strict::text(row, u"race_name", r.raceName);
  r.teamName = strict::text(row, u"team_name", r.teamName);
  r.riderName = strict::text(row, u"rider_name", r.riderName);
  r.pointsRequired = strict::int32(row, u"points_required", 0);
  r.teamBalance = strict::int32(row, u"team_balance", 0);
  return r;
}

}  // namespace qor
