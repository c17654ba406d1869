#pragma once

#include "app/features/mail_compose/models/recipient.h"
#include "lib/base/clock.h"

#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Every rider of the league that compose may address, with the last people
// written to. One shared instance; a user change drops what it holds.
class RecipientDirectory {
 public:
  virtual ~RecipientDirectory();

  static RecipientDirectory& instance();
  // Installs `directory` (not owned) as the instance; nullptr restores the default (tests).
  static void setInstanceForTesting(RecipientDirectory* directory);

  // The whole directory, without the riders the user has blocked.
  virtual QCoro::Task<QList<Recipient>> all() = 0;
  // The signed-in user's recent recipients, most recent first; empty on any failure.
  virtual QCoro::Task<QList<Recipient>> recent() = 0;
  // Puts `recipients` at the front of the recent list (at most 12 kept); never fails.
  virtual QCoro::Task<> remember(QList<Recipient> recipients) = 0;
  // The rider with that Zwift ID; none when there is none or the user blocked them.
  virtual QCoro::Task<std::optional<Recipient>> byZwiftId(qint64 zwiftId) = 0;
  // Drops the held list and blocked set (the user changed).
  virtual void clear() = 0;
};

class SupabaseRecipientDirectory : public RecipientDirectory {
 public:
  // How long a loaded list is served again, by the monotonic clock.
  static constexpr Micros kMaxAge = std::chrono::minutes(5);
  static constexpr int kRiderLimit = 1000;
  static constexpr int kRecentLimit = 12;

  // "qor_mail_recent_v1_" + the user id: another user of this device has a list of their own.
  static QString recentKey(const QString& userId);

  QCoro::Task<QList<Recipient>> all() override;
  QCoro::Task<QList<Recipient>> recent() override;
  QCoro::Task<> remember(QList<Recipient> recipients) override;
  QCoro::Task<std::optional<Recipient>> byZwiftId(qint64 zwiftId) override;
  void clear() override;

 private:
  struct Held {
    QString userId;  // empty when signed out
    Micros loadedAt{0};
    QList<Recipient> list;
    QSet<QString> blocked;
  };
  QCoro::Task<Held> load(QString userId);
  QList<Recipient> readRecent(const QString& userId) const;

  std::optional<Held> held_;
  quint64 generation_ = 0;
};

}  // namespace qor
