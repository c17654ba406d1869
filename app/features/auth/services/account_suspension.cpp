/*
 * Reads the ban mark of the signed-in user's own row and reduces it to a yes or no. It fails open:
 * a thrown read error is logged and answers the same as an unbanned account.
 */
#include "app/features/auth/services/account_suspension.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonObject>

namespace qor {

QCoro::Task<bool> signedInAccountSuspended() {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return false;
  try {
    const backend::RestResult read = co_await SupabaseService::client()
                                         .from(QStringLiteral("riders"))
                                         .select(QStringLiteral("banned_at"))
                                         .eq(QStringLiteral("id"), user->id)
                                         .maybeSingle();
    // A missing row becomes an empty object here, so the value is undefined; an unbanned row gives
    // null.
    const QJsonValue banned = read.data.toObject().value(QStringLiteral("banned_at"));
    co_return !banned.isUndefined() && !banned.isNull();
  } catch (const std::exception& e) {
    log(u"SignIn", u"suspension read failed: " + errorText(e));
  }
  co_return false;
}

}  // namespace qor
