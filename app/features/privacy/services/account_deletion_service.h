#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

// The signed-in rider's request to erase their account. The backend keeps a
// request for a grace period and then erases by itself; the client only
// asks, reads when it asked and withdraws. No state of its own.
class AccountDeletionService {
 public:
  static AccountDeletionService& instance();

  // When the pending request was made ("fn_rider_private_status"'s
  // "gdpr_deletion_requested_at"); none when signed out, when there is none
  // or when the text does not parse. A value that is not text fails.
  QCoro::Task<std::optional<QDateTime>> fetchRequestedAt() const;
  // "fn_request_erasure".
  QCoro::Task<> requestDeletion() const;
  // "fn_cancel_my_erasure".
  QCoro::Task<> cancelRequest() const;
};

// The moment the erasure runs: 30 days of elapsed time after the request.
QDateTime erasureDateFor(const QDateTime& requestedAt);
// The text, white space around it removed, is exactly "DELETE".
bool isDeletionConfirmation(const QString& text);
// The backend's own words for a refusal "P0001" that begins "You own ", else
// the general text.
QString deletionRequestErrorMessage(const std::exception_ptr& error);

}  // namespace qor
