#pragma once

#include "app/features/mail/models/mail_records.h"
#include "app/features/mail/services/mail_service.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

namespace qor {

// The signed-in user's unread counts, app-wide. The shell attaches it on
// start and every sign-in and detaches it on sign-out; it follows the mail
// service's live changes (a refresh 400 ms after the last of a burst), chimes
// on arrivals (at most once every 30 s) and starts the arrival check.
//
// Every attach and detach raises the generation: a count load, an arrival
// check or counts handed in by a screen that belong to an earlier
// attachment (or to another rider) are dropped. A failed count load keeps
// the last counts, so a network blip does not read as new mail afterwards.
class MailBadge : public Notifier {
  Q_OBJECT
 public:
  static constexpr Micros kDebounce = std::chrono::milliseconds(400);
  static constexpr Micros kChimeGap = std::chrono::seconds(30);
  static constexpr Micros kJustArrived = std::chrono::seconds(2);

  static MailBadge& instance();

  QCoro::Task<> attach(MailService* service);
  QCoro::Task<> detach();
  // Counts another part loaded; ignored unless attached and for the attached rider.
  void update(const MailCounts& counts);
  bool justArrived() const;

  // Unread mail and unread conversations together: what counts as an arrival.
  int totalUnread() const { return totalUnread_; }
  // Unread mail in the inbox: the figure the shell, the inbox and the home show.
  int mailUnread() const { return mailUnread_; }
  quint64 generation() const { return generation_; }
  bool isAttached() const { return service_ != nullptr; }
  std::optional<QString> riderId() const { return riderId_; }
  MailService* service() const { return service_; }

  // Tests: detached, no chime or arrival remembered.
  void resetForTesting();

 private:
  MailBadge() = default;
  void onChange();
  QCoro::Task<> refresh(quint64 generation);
  void setCounts(const MailCounts& counts);

  QPointer<MailService> service_;
  std::optional<QString> riderId_;
  MailService::Listening listening_;
  TimerHandle debounce_;
  int totalUnread_ = 0;
  int mailUnread_ = 0;
  quint64 generation_ = 0;
  bool sessionStarted_ = false;
  bool hasBaseline_ = false;
  std::optional<Micros> chimedAt_;
  std::optional<Micros> arrivedAt_;
};

}  // namespace qor
