/*
 * Loads the pending entry requests and submits decisions on them through remote procedures. The
 * class methods only choose procedure names and arguments; the coroutines pendingCall and
 * decideCall await the answer and interpret it. Reading the list is strict about its shape, while
 * a decision accepts an answer without a status.
 */
#include "app/features/qualification/services/admin_request_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/instance.h"

#include <QJsonArray>

namespace qor {

namespace {
using Shared = Instance<AdminRequestService, SupabaseAdminRequestService>;
}  // namespace

AdminRequestService& AdminRequestService::instance() {
  return Shared::get();
}

void AdminRequestService::setInstanceForTesting(AdminRequestService* service) {
  Shared::setForTesting(service);
}

namespace {

QCoro::Task<QList<PendingRequest>> pendingCall(QString procedure) {
  // The name is copied rather than moved into the call because the error messages below still need
  // it.
  const QJsonValue answer = co_await SupabaseService::client().rpc(procedure);
  QList<PendingRequest> out;
  if (answer.isNull() || answer.isUndefined()) co_return out;
  if (!answer.isArray()) throw RecordFormatError(procedure + QStringLiteral(" did not answer a list"));
  for (const QJsonValue& v : answer.toArray()) {
    // Failing the read keeps a malformed entry from silently dropping a request out of the admins'
    // queue.
    if (!v.isObject())
      throw RecordFormatError(procedure + QStringLiteral(" answered an element that is not an object"));
    out.append(PendingRequest::fromRow(v.toObject()));
  }
  co_return out;
}

QCoro::Task<QString> decideCall(QString procedure, QJsonObject args, bool approve, QString statusKey, QString approved,
                                QString rejected) {
  const QJsonValue answer = co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
  // toObject gives an empty object for any other kind of answer, so this lookup is harmless before
  // the shape is tested.
  const QJsonValue status = answer.toObject().value(statusKey);
  if (answer.isObject() && status.isString()) co_return status.toString();
  // The call itself succeeded, so the decision sent names the outcome: with approve false and no
  // status text, the result is "rejected".
  co_return approve ? approved : rejected;
}

}  // namespace

QCoro::Task<QList<PendingRequest>> SupabaseAdminRequestService::listPending() {
  return pendingCall(QStringLiteral("fn_admin_pending_requests"));
}

QCoro::Task<QString> SupabaseAdminRequestService::decide(bool approve, QString requestId) {
  return decideCall(QStringLiteral("fn_decide_registration_request"),
                    {{QStringLiteral("p_request"), requestId},
                     {QStringLiteral("p_approve"), approve},
                     {QStringLiteral("p_notes"), QJsonValue::Null}},
                    approve, QStringLiteral("status"), QStringLiteral("approved"), QStringLiteral("rejected"));
}

}  // namespace qor
