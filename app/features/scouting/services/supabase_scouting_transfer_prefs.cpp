#include "app/features/scouting/services/scouting_service.h"

#include "lib/base/error.h"

namespace qor {

// Stand-in until the transfer status page lands with the real reads.
QCoro::Task<RiderTransferPrefs> SupabaseScoutingService::transferPrefs(QString) {
  throw Error(QStringLiteral("StateError"), QStringLiteral("transfer preferences are not built yet"));
  co_return RiderTransferPrefs();
}

QCoro::Task<> SupabaseScoutingService::setTransferPrefs(QString, RiderTransferPrefs) {
  throw Error(QStringLiteral("StateError"), QStringLiteral("transfer preferences are not built yet"));
  co_return;
}

}  // namespace qor
