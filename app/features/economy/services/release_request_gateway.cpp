/*
 * Turns each gateway method into one remote procedure call and reads the JSON answer into a
 * request, a list or a text. The methods build the arguments and return the task of a shared
 * helper, which awaits the call, so an exception from the backend passes through to whoever awaits
 * that task. A decision that releases the rider also drops the cached team and starts a context
 * reload in the background.
 */
#include "app/features/economy/services/release_request_gateway.h"

#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QJsonObject>

namespace qor {

namespace {

using Shared = Instance<ReleaseRequestGateway, SupabaseReleaseRequestGateway>;

QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

// Gives nothing when the answer is not an object, or the key is absent or not a string. An empty
// string counts as found, so {"status":""} yields "" and the caller's fallback stays unused.
std::optional<QString> textIn(const QJsonValue& answer, const QString& key) {
  const QJsonValue v = answer.toObject().value(key);
  if (!answer.isObject() || !v.isString()) return std::nullopt;
  return v.toString();
}

// The team context reload a release starts: its failure is the context's own
// business and is only logged.
QCoro::Task<> reloadTeamContext() {
  // The task runs detached, so no awaiting caller could catch what is thrown here.
  try {
    co_await TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = true});
  } catch (const std::exception& e) {
    qor::log("ReleaseRequests", QStringLiteral("team context reload failed: ") + errorText(e));
  }
}

// The coroutines take every text by value: literals stay out of their frames.
QCoro::Task<QList<ReleaseRequest>> listCall(QString procedure, QJsonObject args) {
  const QJsonValue answer = co_await call(std::move(procedure), std::move(args));
  co_return ReleaseRequest::listFrom(answer);
}

QCoro::Task<std::optional<ReleaseRequest>> requestCall(QString procedure, QJsonObject args) {
  const QJsonValue answer = co_await call(std::move(procedure), std::move(args));
  co_return ReleaseRequest::fromJson(answer);
}

QCoro::Task<QString> textCall(QString procedure, QJsonObject args, QString key, QString fallback) {
  const QJsonValue answer = co_await call(std::move(procedure), std::move(args));
  co_return textIn(answer, key).value_or(fallback);
}

QCoro::Task<> voidCall(QString procedure, QJsonObject args) {
  co_await call(std::move(procedure), std::move(args));
}

QCoro::Task<QString> decideCall(QString procedure, QJsonObject args, bool release, QString fallback) {
  const QJsonValue answer = co_await call(std::move(procedure), std::move(args));
  // Reached only when the call did not throw, so a failed decision leaves the cache as it was. The
  // branch follows the decision asked for, not the status in the answer.
  if (release) {
    LeagueCache::instance().invalidateMyTeam();
    // Not awaited: the caller gets the status without waiting for the reload, and may still see
    // the old context.
    startDetached(reloadTeamContext());
  }
  co_return textIn(answer, QStringLiteral("status")).value_or(fallback);
}

}  // namespace

ReleaseRequestGateway& ReleaseRequestGateway::instance() {
  return Shared::get();
}

void ReleaseRequestGateway::setInstanceForTesting(ReleaseRequestGateway* gateway) {
  Shared::setForTesting(gateway);
}

QCoro::Task<QList<ReleaseRequest>> SupabaseReleaseRequestGateway::forTeam(QString teamId) {
  return listCall(QStringLiteral("fn_team_release_requests"), {{QStringLiteral("p_team"), teamId}});
}

QCoro::Task<std::optional<ReleaseRequest>> SupabaseReleaseRequestGateway::mine() {
  return requestCall(QStringLiteral("fn_my_release_request"), QJsonObject());
}

// Without a reason, p_reason is still sent, as JSON null; an empty reason goes out as an empty
// string instead.
QCoro::Task<QString> SupabaseReleaseRequestGateway::ask(std::optional<QString> reason) {
  return textCall(QStringLiteral("fn_request_release"),
                  {{QStringLiteral("p_reason"), reason ? QJsonValue(*reason) : QJsonValue()}},
                  QStringLiteral("request_id"), QString());
}

QCoro::Task<> SupabaseReleaseRequestGateway::cancel(QString requestId) {
  return voidCall(QStringLiteral("fn_cancel_release_request"), {{QStringLiteral("p_request"), requestId}});
}

// The fallback mirrors the decision: with release false and an answer of {}, the result is
// "declined" and no cache is touched.
QCoro::Task<QString> SupabaseReleaseRequestGateway::decide(QString requestId, bool release) {
  return decideCall(QStringLiteral("fn_decide_release_request"),
                    {{QStringLiteral("p_request"), requestId}, {QStringLiteral("p_release"), release}}, release,
                    release ? QStringLiteral("released") : QStringLiteral("declined"));
}

}  // namespace qor
