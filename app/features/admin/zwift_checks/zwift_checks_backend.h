#pragma once

#include "app/features/admin/zwift_checks/zwift_check_records.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The Zwift ID queue's backend calls. Every failure reaches the caller
// unchanged; a caller without admin rights gets the refusal "42501".
class ZwiftChecksBackend {
 public:
  virtual ~ZwiftChecksBackend() = default;
  virtual QCoro::Task<ZwiftQueue> queue() const = 0;
  virtual QCoro::Task<> verify(QString riderId, qint64 zwiftId, std::optional<QString> note) const = 0;
  virtual QCoro::Task<> reject(QString riderId, qint64 zwiftId, std::optional<QString> note) const = 0;
  virtual QCoro::Task<> resolve(QString disputeId, ZwiftCheckOutcome outcome, std::optional<QString> holderId,
                                std::optional<QString> note) const = 0;
};

// The queue over the backend's procedures.
class SupabaseZwiftChecks : public ZwiftChecksBackend {
 public:
  QCoro::Task<ZwiftQueue> queue() const override;
  QCoro::Task<> verify(QString riderId, qint64 zwiftId, std::optional<QString> note) const override;
  QCoro::Task<> reject(QString riderId, qint64 zwiftId, std::optional<QString> note) const override;
  QCoro::Task<> resolve(QString disputeId, ZwiftCheckOutcome outcome, std::optional<QString> holderId,
                        std::optional<QString> note) const override;

  // The note as sent: trimmed, or null when none or blank.
  static QJsonValue note(const std::optional<QString>& note);
};

}  // namespace qor
