/*
 * Asks the backend over RPC to erase the signed-in rider's account, reads when that was asked, and
 * withdraws it. The three calls keep nothing between them, and a failed call reaches the caller as
 * an exception. The free functions below them do the date, the typed confirmation and the error
 * wording for the card that shows the request.
 */
#include "app/features/privacy/services/account_deletion_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/utils/json_readers.h"
#include "lib/base/error.h"

#include <QJsonObject>

#include <stdexcept>

namespace qor {

AccountDeletionService& AccountDeletionService::instance() {
  static AccountDeletionService service;
  return service;
}

QCoro::Task<std::optional<QDateTime>> AccountDeletionService::fetchRequestedAt() const {
  const std::optional<QString> user = SupabaseService::currentUserId();
  if (!user) co_return std::nullopt;
  const QJsonObject args{{QStringLiteral("p_rider"), *user}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_rider_private_status"), args);
  // A missing, null or empty time means no pending request, while a value of another type throws,
  // so a changed answer is not mistaken for "nothing requested".
  const QJsonValue value = riderPrivateStatusRow(answer).value(u"gdpr_deletion_requested_at");
  if (value.isUndefined() || value.isNull()) co_return std::nullopt;
  if (!value.isString()) throw std::invalid_argument("gdpr_deletion_requested_at is not text");
  if (value.toString().isEmpty()) co_return std::nullopt;
  co_return readDateTime(value);
}

QCoro::Task<> AccountDeletionService::requestDeletion() const {
  co_await SupabaseService::client().rpc(QStringLiteral("fn_request_erasure"));
}

QCoro::Task<> AccountDeletionService::cancelRequest() const {
  co_await SupabaseService::client().rpc(QStringLiteral("fn_cancel_my_erasure"));
}

QDateTime erasureDateFor(const QDateTime& requestedAt) {
  // 30 × 24 × 60 × 60 is 2,592,000 seconds. It counts elapsed time, so the local hour can shift by
  // one across a clock change.
  return requestedAt.addSecs(30LL * 24 * 60 * 60);
}

bool isDeletionConfirmation(const QString& text) {
  // The case counts: " DELETE " passes, "delete" does not.
  return text.trimmed() == u"DELETE";
}

QString deletionRequestErrorMessage(const std::exception_ptr& error) {
  const QString general = QStringLiteral(
      "Could not request deletion. Check your connection and try again, or contact Qorvane Dizuro support.");
  return withException<Error>(
      error,
      [&](const Error& e) {
        if (e.code() == u"P0001" && e.message().startsWith(u"You own ")) return e.message();
        return failureText(error, general);
      },
      general);
}

}  // namespace qor
