#include "app/core/team/today_service.h"

#include "app/core/services/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonObject>

namespace qor {

QCoro::Task<bool> TodayService::snooze(QString itemKey, std::chrono::hours duration) {
  try {
    QJsonObject args;
    args.insert(QStringLiteral("p_item_key"), itemKey);
    args.insert(QStringLiteral("p_duration_hours"), qint64(duration.count()));
    co_await SupabaseService::client().rpc(QStringLiteral("fn_snooze_today_item"), args);
    co_return true;
  } catch (...) {
    log(u"Today", QStringLiteral("snoozing today item ") + itemKey + QStringLiteral(": ") +
                      errorText(std::current_exception()));
  }
  co_return false;
}

}  // namespace qor
