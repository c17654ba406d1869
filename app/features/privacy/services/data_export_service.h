#pragma once

#include "app/features/privacy/models/data_export_job.h"
#include "lib/backend/realtime_channel.h"
#include "lib/base/notifier.h"

#include <QList>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace qor {

// The signed-in rider's personal data exports for the whole app: the jobs
// (newest first, at most 20), a loading flag for the first read and one
// realtime channel on `data_export_jobs` while attached. Notifies after each
// change. Everything held belongs to one rider: attaching for another rider
// lets go of the first one's jobs and channel, and a read started for one
// rider never lands for another.
class DataExportService : public Notifier {
  Q_OBJECT
 public:
  static constexpr int kMaxJobs = 20;
  static constexpr std::chrono::hours kCooldown{24};

  static DataExportService& instance();

  const QList<DataExportJob>& jobs() const { return jobs_; }
  bool loading() const { return loading_; }
  bool attached() const { return channel_ != nullptr; }
  // The rider the service follows now; none while detached.
  const std::optional<QString>& attachedUser() const { return user_; }

  std::optional<DataExportJob> latestJob() const;
  // 24 h minus the time since the latest job was asked for, while that is
  // positive; the job's status plays no part.
  std::optional<std::chrono::milliseconds> cooldownRemaining(const QDateTime& now) const;

  // Follows the signed-in rider: subscribes the channel "data-export-<id>"
  // first, then reads the list (a failure keeps the list). Nothing while
  // already attached for that rider; attached for another, detaches first.
  QCoro::Task<> attach();
  // Leaves the channel and forgets the jobs.
  void detach();

  // Asks the backend for a new export ("request_data_export") and reloads
  // the list. A refusal with "P0001" throws DataExportRateLimited. Once the
  // backend took the request, a failed reload is only logged: the request
  // went through and the realtime change brings the job.
  QCoro::Task<QString> requestExport();

  // Reads the attached rider's jobs again; failures reach the caller. The
  // answer lands only when it is the newest read started and the service
  // still follows the rider it was started for.
  QCoro::Task<> refresh();

  void resetForTesting();

 private:
  QCoro::Task<> refreshFor(QString userId);
  static QCoro::Task<> refreshQuietly(QPointer<DataExportService> self, QString userId);

  QList<DataExportJob> jobs_;
  bool loading_ = false;
  std::optional<QString> user_;
  QPointer<backend::RealtimeChannel> channel_;
  quint64 generation_ = 0;  // of the newest read started
  quint64 epoch_ = 0;       // grows with every attach and detach
};

}  // namespace qor
