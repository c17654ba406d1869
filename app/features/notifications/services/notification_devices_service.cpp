/*
 * Reads and deletes the current user's rows in the table of push devices. Both operations take the
 * user from the session when called and filter by that id, and both report failure by throwing
 * into the awaiting coroutine. Rows become NotificationDevice values through fromRow, which
 * refuses a row it can't read.
 */
#include "app/features/notifications/services/notification_devices_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/backend/backend_client.h"
#include "lib/base/error.h"

#include <QJsonArray>

namespace qor {

namespace {

const QString kTable = QStringLiteral("notification_devices");

}  // namespace

NotificationDevice NotificationDevice::fromRow(const QJsonObject& row) {
  NotificationDevice d;
  d.id = strict::requiredText(row, u"id");
  d.platform = strict::requiredText(row, u"platform");
  d.label = strict::optText(row, u"device_label");
  // Checked in two steps: the text must be there, then it must parse. A value such as "yesterday"
  // passes the first and throws at the second.
  const QString seen = strict::requiredText(row, u"last_seen_at");
  const std::optional<QDateTime> at = parseIsoTimestamp(seen);
  if (!at) throw RecordFormatError(QStringLiteral("last_seen_at: expected an ISO-8601 time"));
  d.lastSeenAt = *at;
  return d;
}

NotificationDevicesService& NotificationDevicesService::instance() {
  static NotificationDevicesService service;
  return service;
}

QCoro::Task<QList<NotificationDevice>> NotificationDevicesService::list() {
  // Taken once, before the request is awaited, so a change of session meanwhile doesn't alter
  // whose rows are read.
  const std::optional<QString> rider = SupabaseService::currentUserId();
  if (!rider) co_return {};
  const backend::RestQuery read = SupabaseService::client()
                                      .from(kTable)
                                      .select(QStringLiteral("*"))
                                      .eq(QStringLiteral("rider_id"), *rider)
                                      .order(QStringLiteral("last_seen_at"), backend::Order::Desc);
  const backend::RestResult result = co_await read.execute();
  QList<NotificationDevice> out;
  // One unreadable row throws out of the loop and fails the whole list; no partial list is
  // returned.
  for (const QJsonValue& v : result.rows()) out << NotificationDevice::fromRow(v.toObject());
  co_return out;
}

// The id is taken by value because it is compared again after the await, when a caller's reference
// might be gone.
QCoro::Task<> NotificationDevicesService::remove(QString id) {
  const std::optional<QString> rider = SupabaseService::currentUserId();
  if (!rider) throw Error(QStringLiteral("StateError"), QStringLiteral("Sign in required"));
  // A delete that matches no row is not an error to the backend, so the deleted ids are requested
  // to tell the two cases apart.
  const backend::RestQuery drop = SupabaseService::client()
                                      .from(kTable)
                                      .remove()
                                      .eq(QStringLiteral("id"), id)
                                      .eq(QStringLiteral("rider_id"), *rider)
                                      .select(QStringLiteral("id"));
  const backend::RestResult removed = co_await drop.execute();
  // For id "a1", an answer holding a row with "a1" ends normally; an empty answer falls through to
  // the throw.
  for (const QJsonValue& v : removed.rows())
    if (v.toObject().value(u"id").toString() == id) co_return;
  throw Error(QStringLiteral("StateError"), QStringLiteral("This device was not removed."));
}

}  // namespace qor
