#pragma once

#include "app/features/qualification/models/pending_request.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The admins' side of above-tier entry requests: the pending ones, and the
// decision on one. Failures of the calls reach the caller.
class AdminRequestService {
 public:
  virtual ~AdminRequestService() = default;

  static AdminRequestService& instance();
  // Installs `service` (not owned) for tests; nullptr restores the backend one.
  static void setInstanceForTesting(AdminRequestService* service);

  // In the order received; no answer gives an empty list and an element that
  // is not an object fails the whole read.
  virtual QCoro::Task<QList<PendingRequest>> listPending() = 0;
  // The status the request ended in: the answer's own, else "approved" or
  // "rejected" by the decision.
  virtual QCoro::Task<QString> decide(bool approve, QString requestId) = 0;
};

class SupabaseAdminRequestService : public AdminRequestService {
 public:
  QCoro::Task<QList<PendingRequest>> listPending() override;
  QCoro::Task<QString> decide(bool approve, QString requestId) override;
};

}  // namespace qor
