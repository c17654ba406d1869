#include "app/core/account/user_status_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/clock.h"

namespace qor {

QString statusWord(UserPresence presence) {
  switch (presence) {
    case UserPresence::online:
      return QStringLiteral("online");
    case UserPresence::away:
      return QStringLiteral("away");
    case UserPresence::busy:
      return QStringLiteral("dnd");
    case UserPresence::offline:
      return QStringLiteral("offline");
  }
  return QStringLiteral("online");
}

UserPresence presenceOf(const QString& word) {
  if (word == QStringLiteral("away")) return UserPresence::away;
  if (word == QStringLiteral("dnd") || word == QStringLiteral("busy")) return UserPresence::busy;
  if (word == QStringLiteral("offline") || word == QStringLiteral("invisible")) return UserPresence::offline;
  return UserPresence::online;
}

UserStatusService& UserStatusService::instance() {
  static UserStatusService service;
  return service;
}

QCoro::Task<> UserStatusService::loadStatus() {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return;
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("rider_statuses"))
                            .select(QStringLiteral("status"))
                            .eq(QStringLiteral("rider_id"), user->id)
                            .maybeSingle();
    if (result.data.isObject()) presence_.setValue(presenceOf(result.data.toObject().value("status").toString()));
  } catch (...) {
    // The shown presence stays.
  }
}

QCoro::Task<> UserStatusService::persistStatus(UserPresence presence) {
  presence_.setValue(presence);
  const auto user = SupabaseService::currentUser();
  if (!user) co_return;
  try {
    // The time goes out in UTC with its zone, so the server cannot misread it.
    const QJsonObject row{{"rider_id", user->id},
                          {"status", statusWord(presence)},
                          {"updated_at", clock().nowDateTime().toString(Qt::ISODateWithMs)}};
    backend::UpsertOptions options;
    options.onConflict = QStringLiteral("rider_id");
    co_await SupabaseService::client().from(QStringLiteral("rider_statuses")).upsert(row, options).execute();
  } catch (...) {
    // The chosen presence stays shown even when the write failed.
  }
}

}  // namespace qor

namespace qor {


}  // namespace qor
