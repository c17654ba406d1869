#pragma once

#include "lib/backend/realtime_channel.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The kind of an in-app notice, as the "category" column stores it.
enum class NotificationCategory {
  dm,
  task,
  raceLifecycle,
  team,
  dataExport,
  applicationReceived,
  applicationDecision,
  transferOfferReceived,
  transferOfferDecision,
  renewalOffer,
  budgetAlert,
  supportTicket,
  season,
  leagueOffice,
  other,
};

// The stored word of a kind ("race_lifecycle", ...).
QString notificationCategorySql(NotificationCategory category);
// The kind whose stored word equals `word` exactly; none or any other word: other.
NotificationCategory notificationCategoryFromSql(const std::optional<QString>& word);

// One notice the backend wrote for the user (a row of "notifications").
struct NotificationItem {
  QString id;
  NotificationCategory category = NotificationCategory::other;
  QString title;
  std::optional<QString> body;
  std::optional<QString> route;  // an app route to open
  QJsonObject metadata;
  std::optional<qint64> dedupCount;

  // "id" is required; a present value of another type throws a format error.
  static NotificationItem fromRow(const QJsonObject& row);
};

// Follows the signed-in rider's new notices over one realtime channel and
// hands each to the local toast. The shell attaches it at its start and on
// every sign-in and detaches it on sign-out (ShellHooks).
class NotificationsService {
 public:
  using Toast = std::function<void(const NotificationItem&)>;

  static NotificationsService& instance();

  // Opens "notifications:<user>" for inserts of the user's rows; attached
  // already or signed out: nothing.
  void attach();
  // Forgets the channel, then leaves it; detached: nothing.
  QCoro::Task<> detach();
  bool attached() const { return channel_ != nullptr; }

  // Where the notices go; PushService::showLocalToast unless replaced (tests).
  void setToastForTesting(Toast toast);

 private:
  void deliver(const QJsonObject& row) const;

  QPointer<backend::RealtimeChannel> channel_;
  Toast toast_;
};

// Fills the shell's notification hooks with this service.
void installNotificationsShellHooks();

}  // namespace qor
