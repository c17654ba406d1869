/*
 * Reads a race's call context through a database procedure and sends calls and answers through
 * edge functions. Both edge requests go through invoke, which decides what is a refusal to return
 * as a result and what is raised. The context read has its own rule: a few error codes mean that
 * there is nothing to show, and the rest are raised.
 */
#include "app/features/race_calls/services/race_call_api.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/instance.h"

namespace qor {

RaceCallApi::~RaceCallApi() = default;

RaceCallApi& RaceCallApi::instance() {
  return Instance<RaceCallApi, SupabaseRaceCallApi>::get();
}

void RaceCallApi::setInstanceForTesting(RaceCallApi* api) {
  Instance<RaceCallApi, SupabaseRaceCallApi>::setForTesting(api);
}

backend::BackendClient& SupabaseRaceCallApi::client() const {
  return client_ ? *client_ : SupabaseService::client();
}

QCoro::Task<std::optional<RaceCallContext>> SupabaseRaceCallApi::context(RaceDayKind kind, QString raceId) {
  const QJsonObject args{{QStringLiteral("p_kind"), raceDayKindName(kind)}, {QStringLiteral("p_race"), raceId}};
  QJsonValue answer;
  try {
    answer = co_await client().rpc(QStringLiteral("fn_race_call_context"), args);
  } catch (const backend::RestError& e) {
    // No such data, or a backend without the procedure: a race without calls.
    if (e.code() == u"P0002" || e.code() == u"PGRST202" || e.code() == u"42883") co_return std::nullopt;
    // Any other code is raised again, so the caller can tell a failed read from a race without
    // calls.
    throw;
  }
  co_return RaceCallContext::fromJson(answer);
}

QCoro::Task<RaceCallResult> SupabaseRaceCallApi::send(RaceDayKind kind, QString raceId, QString call,
                                                      QJsonObject target) {
  // The task of invoke is returned directly; its name and body are passed by value, so they
  // outlive this function's locals.
  return invoke(QStringLiteral("race-call"), QJsonObject{{QStringLiteral("kind"), raceDayKindName(kind)},
                                                         {QStringLiteral("race_id"), raceId},
                                                         {QStringLiteral("call"), call},
                                                         {QStringLiteral("target"), target}});
}

QCoro::Task<RaceCallResult> SupabaseRaceCallApi::answer(QString callId, RaceCallAnswer answer) {
  return invoke(QStringLiteral("race-call/answer"), QJsonObject{{QStringLiteral("call_id"), callId},
                                                                {QStringLiteral("answer"), raceCallAnswerKey(answer)}});
}

QCoro::Task<RaceCallResult> SupabaseRaceCallApi::invoke(QString function, QJsonObject body) {
  try {
    const backend::FunctionResponse response = co_await client().functions().invoke(function, body);
    co_return RaceCallResult::fromJson(response.data);
  } catch (const backend::FunctionError& e) {
    // The request got no answer from the function, so there is no refusal to read and the error
    // goes to the caller.
    if (e.failureKind() == backend::FunctionError::Kind::Fetch) throw;
    // An error status whose body claims success is no success.
    const RaceCallResult refused = RaceCallResult::fromJson(e.details());
    // A body that parses as ok is replaced by the standard failure; one that is not ok is returned
    // as parsed, keeping what it says about the refusal.
    co_return refused.ok ? RaceCallResult::failure() : refused;
  }
}

}  // namespace qor
