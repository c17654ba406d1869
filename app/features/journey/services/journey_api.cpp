/*
 * Carries the journey's read and write as coroutine calls to Supabase procedures, handing the
 * fetched JSON back unparsed.
 */
#include "app/features/journey/services/journey_api.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"

#include <QJsonObject>

namespace qor {

QCoro::Task<QJsonValue> SupabaseJourneyApi::fetch() {
  co_return co_await SupabaseService::client().rpc(QStringLiteral("fn_my_journey"));
}

QCoro::Task<> SupabaseJourneyApi::set(QString action, std::optional<QString> value) {
  // An absent value still goes out as JSON null, so both named arguments are present in every
  // call.
  QJsonObject args{{QStringLiteral("p_action"), action},
                   {QStringLiteral("p_value"), value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null)}};
  co_await SupabaseService::client().rpc(QStringLiteral("fn_journey_set"), std::move(args));
}

}  // namespace qor
