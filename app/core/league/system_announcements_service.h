#pragma once

#include "app/core/league/system_announcement.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The announcements league staff schedule, polled every 60 s for the whole
// run of the app: every one that has not ended yet (latest start first) and
// those active at the last poll (most severe first, then earliest start).
class SystemAnnouncementsService {
 public:
  static SystemAnnouncementsService& instance();
  // Tests: a fresh service (nullptr restores the shared one).
  static void setInstanceForTesting(SystemAnnouncementsService* service);

  ValueNotifier<QList<SystemAnnouncement>>& active() { return active_; }
  ValueNotifier<QList<SystemAnnouncement>>& upcoming() { return upcoming_; }
  bool started() const { return started_; }

  // Only the first call counts: polls now and then every 60 s, never stopping.
  void start();
  // Reads the table again; a failure is logged and keeps both lists.
  QCoro::Task<> refresh();
  // Schedules an announcement and refreshes; the new id, or none on failure.
  QCoro::Task<std::optional<QString>> create(QString kind, QString severity, QString message, QDateTime startsAt,
                                             QDateTime endsAt);

 private:
  ValueNotifier<QList<SystemAnnouncement>> active_;
  ValueNotifier<QList<SystemAnnouncement>> upcoming_;
  bool started_ = false;
  TimerHandle poll_;
};

}  // namespace qor
