/*
 * Runs the League-entry procedures on the backend and shapes their answers into records. A public
 * method builds the named arguments and starts the call; for questions it hands the pending task
 * to a small coroutine that awaits it and passes the JSON to an ordinary parsing function, while
 * actions drop the answer. No state is kept between calls and nothing is caught here, so failures
 * surface when the caller awaits the returned task. The functions at the end turn such a failure
 * into text for display.
 */
#include "app/core/league/league_entry_service.h"

#include "app/core/errors/error_texts.h"
#include "app/core/backend/supabase_service.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace qor {

namespace {

// Parameters are taken by value so that the coroutine frame owns them. References to the caller's
// temporaries would dangle once the call suspends.
QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

// The answer is dropped but still awaited, so the task finishes only after the backend has replied
// and a refusal reaches the caller.
QCoro::Task<> plainCall(QString procedure, QJsonObject args) {
  co_await call(std::move(procedure), std::move(args));
}

// The answer as one object: a list gives its first element; anything that
// is not an object gives an empty one.
QJsonObject firstObjectOf(const QJsonValue& answer) {
  QJsonValue value = answer;
  if (value.isArray()) {
    const QJsonArray list = value.toArray();
    value = list.isEmpty() ? QJsonValue() : list.first();
  }
  return value.isObject() ? value.toObject() : QJsonObject();
}

// The readers below are coroutines without text literals of their own
// (GCC 12 miscompiles QStringLiteral inside a coroutine body).

LeagueJoinStatus statusOf(const QJsonValue& answer) {
  // An empty or non-object answer arrives as {}, which has no team_id, so fromJson throws. A
  // missing answer is thus an error and not a status full of defaults.
  return LeagueJoinStatus::fromJson(firstObjectOf(answer));
}

// An empty list, a non-object and a missing or null request_id all mean that there is no question
// to answer. An id of another type, such as 7, passes these checks and then makes fromJson throw,
// so a malformed answer is not mistaken for none.
std::optional<LeagueJoinAsk> askOf(const QJsonValue& answer) {
  QJsonValue value = answer;
  if (value.isArray()) {
    const QJsonArray list = value.toArray();
    if (list.isEmpty()) return std::nullopt;
    value = list.first();
  }
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  const QJsonValue id = object.value(QStringLiteral("request_id"));
  if (id.isUndefined() || id.isNull()) return std::nullopt;
  return LeagueJoinAsk::fromJson(object);
}

// Anything but a list gives no requests, and elements that are not objects are skipped.
QList<AdminLeagueRequest> requestsOf(const QJsonValue& answer) {
  QList<AdminLeagueRequest> out;
  if (!answer.isArray()) return out;
  for (const QJsonValue& v : answer.toArray())
    if (v.isObject()) out.append(AdminLeagueRequest::fromJson(v.toObject()));
  return out;
}

// The backend's own status wins over the decision that was sent. The fallback only covers an
// answer without a text status: approving and receiving {} gives "approved".
QString decisionOf(const QJsonValue& answer, bool approve) {
  const QJsonValue status = firstObjectOf(answer).value(QStringLiteral("status"));
  if (status.isString()) return status.toString();
  return approve ? QStringLiteral("approved") : QStringLiteral("rejected");
}

// Owning the task by value keeps the running call alive until it finishes. An exception inside it
// is thrown again at the co_await and so passes on to whoever awaits this task.
QCoro::Task<LeagueJoinStatus> statusFrom(QCoro::Task<QJsonValue> answer) {
  co_return statusOf(co_await std::move(answer));
}

QCoro::Task<std::optional<LeagueJoinAsk>> askFrom(QCoro::Task<QJsonValue> answer) {
  co_return askOf(co_await std::move(answer));
}

QCoro::Task<QList<AdminLeagueRequest>> requestsFrom(QCoro::Task<QJsonValue> answer) {
  co_return requestsOf(co_await std::move(answer));
}

QCoro::Task<QString> decisionFrom(QCoro::Task<QJsonValue> answer, bool approve) {
  co_return decisionOf(co_await std::move(answer), approve);
}

}  // namespace

// Not a coroutine itself: the work runs in free functions that own their arguments. The returned
// task does not use `this`, so it may outlive the service object.
QCoro::Task<LeagueJoinStatus> SupabaseLeagueEntryService::status(QString teamId) const {
  return statusFrom(call(QStringLiteral("fn_league_join_status"), {{QStringLiteral("p_team"), teamId}}));
}

QCoro::Task<std::optional<LeagueJoinAsk>> SupabaseLeagueEntryService::myAsk() const {
  return askFrom(call(QStringLiteral("fn_my_league_join_ask"), {}));
}

QCoro::Task<> SupabaseLeagueEntryService::requestJoin(QString teamId, bool acceptRules) const {
  // p_note is sent as an explicit null, so the procedure receives all three named arguments even
  // though this method takes no note.
  return plainCall(QStringLiteral("fn_request_league_join"), {{QStringLiteral("p_team"), teamId},
                                                              {QStringLiteral("p_accept_rules"), acceptRules},
                                                              {QStringLiteral("p_note"), QJsonValue::Null}});
}

QCoro::Task<> SupabaseLeagueEntryService::withdraw(QString requestId) const {
  return plainCall(QStringLiteral("fn_withdraw_league_request"), {{QStringLiteral("p_request"), requestId}});
}

QCoro::Task<> SupabaseLeagueEntryService::answer(QString requestId, bool confirm) const {
  return plainCall(QStringLiteral("fn_answer_league_join"),
                   {{QStringLiteral("p_request"), requestId}, {QStringLiteral("p_confirm"), confirm}});
}

QCoro::Task<> SupabaseLeagueEntryService::leaveTeam(QString teamId) const {
  return plainCall(QStringLiteral("fn_leave_manager_team"), {{QStringLiteral("p_team"), teamId}});
}

QCoro::Task<> SupabaseLeagueEntryService::removeMember(QString teamId, QString riderId) const {
  return plainCall(QStringLiteral("fn_team_remove_member"),
                   {{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_rider"), riderId}});
}

QCoro::Task<QList<AdminLeagueRequest>> SupabaseLeagueEntryService::adminRequests() const {
  return requestsFrom(call(QStringLiteral("fn_admin_league_requests"), {{QStringLiteral("p_include_decided"), false}}));
}

QCoro::Task<QString> SupabaseLeagueEntryService::adminDecide(QString requestId, bool approve,
                                                             std::optional<QString> note) const {
  // `approve` goes out as an argument and also to decisionFrom as the fallback, and both must be
  // the same value. No note is sent as null, while an empty note stays an empty text.
  return decisionFrom(call(QStringLiteral("fn_admin_decide_league_request"),
                           {{QStringLiteral("p_request"), requestId},
                            {QStringLiteral("p_approve"), approve},
                            {QStringLiteral("p_note"), note ? QJsonValue(*note) : QJsonValue(QJsonValue::Null)}}),
                      approve);
}

QCoro::Task<> SupabaseLeagueEntryService::adminPlace(QString requestId) const {
  return plainCall(QStringLiteral("fn_admin_place_league_join"), {{QStringLiteral("p_request"), requestId}});
}

QString stripLeagueRefusalCode(const QString& text) {
  // Matches lower-case letters and underscores at the very start, followed by a colon and a space.
  // "not_owner: Ask the owner" becomes "Ask the owner", while "Note: full" stays because of its
  // capital. Only one code is removed, so "a: b: c" becomes "b: c".
  static const QRegularExpression code(QStringLiteral("^[a-z_]+: "));
  QString out = text;
  const QRegularExpressionMatch match = code.match(out);
  if (match.hasMatch()) out.remove(0, match.capturedLength());
  return out;
}

// The code goes before the wording: worded first, "blocked: ..." would read
// "Blocked: ..." and no longer look like a code.
QString leagueEntryErrorText(const std::exception_ptr& error) {
  return friendlyErrorText(error, &stripLeagueRefusalCode);
}

// Serves handlers that hold the exception by reference. It passes the same stripping function as
// the overload above, and the two should stay alike so that a refusal is worded the same on both
// routes.
QString leagueEntryErrorText(const std::exception& error) {
  return friendlyErrorText(error, &stripLeagueRefusalCode);
}

}  // namespace qor
