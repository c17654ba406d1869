#pragma once

#include "app/core/rider/intervals_records.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The client's one way to the rider's training-service link: every step
// goes to the league backend, which alone holds the rider's key. The key
// travels only in the connect request's body; nothing here keeps it, and it
// is never logged. Holds no state; views accept another object in its place.
class SupabaseIntervalsService {
 public:
  virtual ~SupabaseIntervalsService() = default;

  static SupabaseIntervalsService& instance();
  static void setInstanceForTesting(SupabaseIntervalsService* service);

  // "intervals-link" {"action": "connect", "api_key", "consent"}.
  virtual QCoro::Task<IntervalsConnectResult> connect(QString apiKey, bool consent);
  // "intervals-link" {"action": "sync"}.
  virtual QCoro::Task<IntervalsSyncResult> syncNow();
  virtual QCoro::Task<> disconnect();
  // True when the answer says sharing is on.
  virtual QCoro::Task<bool> setSharing(bool share);
  // None when the rider is not linked.
  virtual QCoro::Task<std::optional<IntervalsStatus>> myStatus();
  // Oldest first, as the procedure lists them.
  virtual QCoro::Task<QList<TrainingDay>> trainingDays(QString riderId, int days);
  virtual QCoro::Task<QList<training::PowerProfile>> powerProfiles(QString riderId);

 private:
  static QCoro::Task<QJsonObject> invoke(QJsonObject body);
};

}  // namespace qor
