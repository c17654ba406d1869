/*
 * Turns each call-key operation into one remote procedure call on the shared backend client and
 * reads the JSON answer into a typed result. Creating, pinning and revoking go through one helper
 * that turns a backend refusal into an ordinary failed result, while listing lets the error travel
 * to whoever awaits it. The argument objects come from plain functions, and the accessors hand out
 * the shared instance or the one set for a test.
 */
#include "app/features/race_calls/services/supabase_call_key_api.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonValue>

#include <optional>

namespace qor {

namespace {

using Shared = Instance<CallKeyApi, SupabaseCallKeyApi>;

QJsonObject createArgs(const QString& teamId, const QString& label, CallKeyKind kind, CallKeyScope scope) {
  return {{QStringLiteral("p_team"), teamId},
          {QStringLiteral("p_label"), label},
          {QStringLiteral("p_kind"), callKeyKindWire(kind)},
          {QStringLiteral("p_scope"), callKeyScopeWire(scope)}};
}

// The key parameter goes out as an explicit JSON null, so the object still names it; the race is
// given by its kind and id.
QJsonObject pinArgs(RaceDayKind kind, const QString& raceId) {
  return {{QStringLiteral("p_key"), QJsonValue::Null},
          {QStringLiteral("p_kind"), raceDayKindName(kind)},
          {QStringLiteral("p_race"), raceId}};
}

// Built outside the coroutines: GCC 12 cannot take an initialiser list of
// string literals inside a coroutine body.
QJsonObject one(const char* name, const QString& value) {
  return QJsonObject{{QLatin1String(name), value}};
}

}  // namespace

CallKeyApi& CallKeyApi::instance() {
  return Shared::get();
}

void CallKeyApi::setInstanceForTesting(CallKeyApi* api) {
  Shared::setForTesting(api);
}

// A RestError is not caught here: CallKeyList gets no failure value in this method, so the
// awaiting caller has to handle the exception.
QCoro::Task<CallKeyList> SupabaseCallKeyApi::list(QString teamId) {
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_race_call_keys"), one("p_team", teamId));
  co_return CallKeyList::fromJson(answer);
}

QCoro::Task<CallKeyResult> SupabaseCallKeyApi::create(QString teamId, QString label, CallKeyKind kind,
                                                      CallKeyScope scope) {
  co_return co_await guarded(QStringLiteral("fn_race_call_key_create"), createArgs(teamId, label, kind, scope));
}

QCoro::Task<CallKeyResult> SupabaseCallKeyApi::pin(RaceDayKind kind, QString raceId) {
  co_return co_await guarded(QStringLiteral("fn_race_call_key_pin"), pinArgs(kind, raceId));
}

QCoro::Task<CallKeyResult> SupabaseCallKeyApi::revoke(QString keyId) {
  co_return co_await guarded(QStringLiteral("fn_race_call_key_revoke"), one("p_key", keyId));
}

QCoro::Task<CallKeyResult> SupabaseCallKeyApi::guarded(QString procedure, QJsonObject args) {
  // The message is copied out of the handler because the exception object ends with it. The
  // optional itself marks the refusal, so one with an empty message still counts.
  std::optional<QString> refused;
  QJsonValue answer;
  // Only RestError becomes a result; another exception passes through the task to its awaiter.
  try {
    answer = co_await SupabaseService::client().rpc(procedure, std::move(args));
  } catch (const backend::RestError& e) {
    refused = e.message();
  }
  if (refused) {
    log(u"CallKeys", procedure + QLatin1Char(' ') + *refused);
    co_return CallKeyResult::standardFailure();
  }
  co_return CallKeyResult::fromJson(answer);
}

}  // namespace qor
