/*
 * Reads the home highlights for a signed-in user and passes snoozes on to the today service. A
 * snooze does not reload the list; that is left to the caller.
 */
#include "app/features/home/services/highlights_api.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/team/today_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

SupabaseHomeHighlights& SupabaseHomeHighlights::instance() {
  static SupabaseHomeHighlights api;
  return api;
}

QCoro::Task<QList<HomeHighlight>> SupabaseHomeHighlights::fetch() {
  if (!SupabaseService::isAuthenticated()) co_return QList<HomeHighlight>{};
  try {
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_home_highlights"));
    co_return HomeHighlight::listFromRows(answer);
  } catch (...) {
    // Covers a failed call and an answer that listFromRows rejects; rethrowing lets the caller
    // tell a failure from an empty list.
    log(u"Highlights", QStringLiteral("fetching fn_home_highlights: ") + errorText(std::current_exception()));
    throw;
  }
}

QCoro::Task<bool> SupabaseHomeHighlights::snooze(QString itemKey) {
  co_return co_await TodayService::snooze(std::move(itemKey), std::chrono::hours(24));
}

}  // namespace qor
