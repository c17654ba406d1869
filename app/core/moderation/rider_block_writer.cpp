/*
 * Inserts a blocker and blocked pair for the signed-in user and turns a failed insert into false
 * instead of an exception.
 */
#include "app/core/moderation/rider_block_writer.h"

#include "app/core/moderation/report_route.h"
#include "app/core/backend/supabase_service.h"

#include <QJsonObject>

namespace qor {

QCoro::Task<bool> writeRiderBlock(QString riderId) {
  const auto viewer = moderationViewerId();
  // Checked before the row is built, because it dereferences the viewer.
  if (!viewer || *viewer == riderId) co_return false;
  const QJsonObject row{{"blocker_id", *viewer}, {"blocked_id", riderId}};
  try {
    co_await SupabaseService::client().from(QStringLiteral("rider_blocks")).insert(row).execute();
    co_return true;
  } catch (...) {
    co_return false;
  }
}

}  // namespace qor
