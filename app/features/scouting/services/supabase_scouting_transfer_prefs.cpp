#include "app/core/backend/supabase_service.h"
#include "app/features/scouting/services/scouting_service.h"
#include "lib/backend/backend_client.h"
#include "lib/base/clock.h"

#include <QDateTime>
#include <QJsonArray>

namespace qor {

namespace {
const QString kTable = QStringLiteral("rider_transfer_preferences");
}  // namespace

QCoro::Task<RiderTransferPrefs> SupabaseScoutingService::transferPrefs(QString riderId) {
  const backend::RestResult result =
      co_await SupabaseService::client().from(kTable).select().eq(QStringLiteral("rider_id"), riderId).maybeSingle();
  if (!result.data.isObject()) co_return RiderTransferPrefs{};
  co_return RiderTransferPrefs::fromRow(result.data.toObject());
}

QCoro::Task<> SupabaseScoutingService::setTransferPrefs(QString riderId, RiderTransferPrefs prefs) {
  QJsonObject row = prefs.toUpsert(riderId);
  row.insert(QStringLiteral("updated_at"), clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs));
  const backend::UpsertOptions options{.onConflict = QStringLiteral("rider_id")};
  co_await SupabaseService::client().from(kTable).upsert(row, options).execute();
}

}  // namespace qor
