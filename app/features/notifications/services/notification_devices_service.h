#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// One device that receives the user's push alerts (a row of "notification_devices").
struct NotificationDevice {
  QString id;
  QString platform;  // "android", "ios", "windows", "web" or another word
  std::optional<QString> label;
  QDateTime lastSeenAt;

  // "id", "platform" and "last_seen_at" (ISO-8601) are required; a value of
  // another type throws a format error.
  static NotificationDevice fromRow(const QJsonObject& row);
};

// The signed-in user's push devices. No state of its own.
class NotificationDevicesService {
 public:
  static NotificationDevicesService& instance();

  // Newest seen first; signed out: empty.
  QCoro::Task<QList<NotificationDevice>> list();
  // Deletes the user's own device `id` (the filter names the rider as well,
  // so no one else's row is ever touched) and asks for the deleted id back:
  // an answer without it is a failure, never a removal. Signed out: the
  // state error "Sign in required".
  QCoro::Task<> remove(QString id);
};

}  // namespace qor
