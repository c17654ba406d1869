/*
 * Turns rows newly inserted into the notifications table into pop-ups for the signed-in user. The
 * shell hooks call attach, which opens one realtime channel filtered to that user; each insert
 * then runs through deliver, which parses the row and hands it to the push service or to a test
 * toast. detach closes the channel, and must come before attach when the user changes, because an
 * open channel keeps its first user's filter.
 */
#include "app/features/notifications/services/notifications_service.h"

#include "app/core/analytics/push_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/shell/shell_services.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_channel.h"
#include "lib/backend/realtime_client.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"

#include <array>

namespace qor {

namespace {

// One pairing of a category with its database word. Both conversions below search the same table,
// so a new category needs just one entry here.
struct CategoryWord {
  NotificationCategory category;
  const char* word;
};

// In the order of NotificationCategory: the first exact match wins.
constexpr std::array<CategoryWord, 15> kCategoryWords{{
    {NotificationCategory::dm, "dm"},
    {NotificationCategory::task, "task"},
    {NotificationCategory::raceLifecycle, "race_lifecycle"},
    {NotificationCategory::team, "team"},
    {NotificationCategory::dataExport, "data_export"},
    {NotificationCategory::applicationReceived, "application_received"},
    {NotificationCategory::applicationDecision, "application_decision"},
    {NotificationCategory::transferOfferReceived, "transfer_offer_received"},
    {NotificationCategory::transferOfferDecision, "transfer_offer_decision"},
    {NotificationCategory::renewalOffer, "renewal_offer"},
    {NotificationCategory::budgetAlert, "budget_alert"},
    {NotificationCategory::supportTicket, "support_ticket"},
    {NotificationCategory::season, "season"},
    {NotificationCategory::leagueOffice, "league_office"},
    {NotificationCategory::other, "other"},
}};

// Only a new notice follows the table: edits and deletions are not shown again.
const QString kTable = QStringLiteral("notifications");

}  // namespace

QString notificationCategorySql(NotificationCategory category) {
  for (const CategoryWord& c : kCategoryWords)
    if (c.category == category) return QString::fromLatin1(c.word);
  return QStringLiteral("other");
}

// The match is exact and case-sensitive: "dm" gives dm, "DM" gives other. A missing or unknown
// word also gives other, so a category this code doesn't know never makes a row unreadable.
NotificationCategory notificationCategoryFromSql(const std::optional<QString>& word) {
  if (!word) return NotificationCategory::other;
  for (const CategoryWord& c : kCategoryWords)
    if (*word == QLatin1StringView(c.word)) return c.category;
  return NotificationCategory::other;
}

NotificationItem NotificationItem::fromRow(const QJsonObject& row) {
  NotificationItem item;
  item.id = strict::requiredText(row, u"id");
  item.category = notificationCategoryFromSql(strict::optText(row, u"category"));
  item.title = strict::text(row, u"title", QString());
  item.body = strict::optText(row, u"body");
  item.route = strict::optText(row, u"route");
  // An absent key and a JSON null both leave the metadata unset; an array, text or number there
  // throws.
  const QJsonValue metadata = row.value(u"metadata");
  if (metadata.isObject())
    item.metadata = metadata.toObject();
  else if (!metadata.isUndefined() && !metadata.isNull())
    throw RecordFormatError(QStringLiteral("metadata: expected a map"));
  item.dedupCount = strict::optInteger(row, u"dedup_count");
  return item;
}

NotificationsService& NotificationsService::instance() {
  static NotificationsService service;
  return service;
}

// While a toast is set, deliver calls it instead of the push service; an empty one restores the
// normal way.
void NotificationsService::setToastForTesting(Toast toast) {
  toast_ = std::move(toast);
}

// The row is parsed before anything is shown, so a bad one throws with no pop-up.
void NotificationsService::deliver(const QJsonObject& row) const {
  const NotificationItem item = NotificationItem::fromRow(row);
  if (toast_) {
    toast_(item);
    return;
  }
  // Not awaited, since deliver is a plain function. A missing body or route is passed on as empty
  // text.
  startDetached(PushService::instance().showLocalToast(
      PushNotificationItem{item.title, item.body.value_or(QString()), item.route.value_or(QString())}));
}

// Does nothing when a channel is already held or nobody is signed in, so repeated calls don't open
// a second one.
void NotificationsService::attach() {
  if (channel_) return;
  const std::optional<QString> user = SupabaseService::currentUserId();
  if (!user || user->isEmpty()) return;
  backend::RealtimeChannel* channel = SupabaseService::client().realtime().channel(QStringLiteral("notifications:") + *user);
  // For a user id "u1" the channel is named "notifications:u1" and the filter reads
  // "rider_id=eq.u1". The handler is registered before subscribe, because the join request tells
  // the server which changes to send.
  channel->onPostgresChanges(QStringLiteral("INSERT"), QStringLiteral("public"), kTable,
                             QStringLiteral("rider_id=eq.") + *user, channel,
                             [this](const backend::PostgresChange& change) {
                               // An unreadable row goes to the global error hooks, which log it.
                               try {
                                 deliver(change.record);
                               } catch (...) {
                                 reportUnhandledError(std::current_exception());
                               }
                             });
  channel->subscribe();
  // Stored last, so an exception in the steps above leaves channel_ empty and attach can be tried
  // again.
  channel_ = channel;
}

QCoro::Task<> NotificationsService::detach() {
  // Forgotten first: an attach while the leave runs opens a fresh channel.
  QPointer<backend::RealtimeChannel> channel = std::exchange(channel_, nullptr);
  // A second detach finds nothing left to remove and ends here.
  if (!channel) co_return;
  co_await SupabaseService::client().realtime().removeChannel(channel);
}

// Must run before the shell uses these hooks. The detach hook starts the leave without waiting, so
// the shell goes on while the channel is still closing.
void installNotificationsShellHooks() {
  ShellHooks& hooks = ShellHooks::instance();
  hooks.attachNotifications = [] { NotificationsService::instance().attach(); };
  hooks.detachNotifications = [] { startDetached(NotificationsService::instance().detach()); };
}

}  // namespace qor
