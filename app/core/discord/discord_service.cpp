/*
 * Puts the app's Discord questions and changes to the backend and turns the answers into the
 * records of discord_records.h. Most methods go through call or callWith, which share the client
 * held by SupabaseService; unlink and conversationMuted query tables directly and end early,
 * without a request, when nobody is signed in. Nothing here catches, so a failed request, a
 * RecordFormatError or a DiscordUnlinkRefused passes through the awaited task to the caller. The
 * two preference setters hand over to NotificationPrefsService.
 */
#include "app/core/discord/discord_service.h"

#include "app/core/account/notification_prefs_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "lib/backend/backend_client.h"
#include "lib/base/checked_number.h"
#include "lib/base/instance.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace qor {

namespace {

backend::BackendClient& client() {
  return SupabaseService::client();
}

// Both parameters are taken by value so that the coroutine frame owns them while the request is
// under way.
QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args = {}) {
  co_return co_await client().rpc(std::move(procedure), std::move(args));
}

// A call with one parameter (an ordinary function: the arguments are built
// outside any coroutine frame).
QCoro::Task<QJsonValue> callWith(const QString& procedure, const QString& key, const QJsonValue& value) {
  // The references are read before anything can suspend, and call copies what it needs into its
  // own frame, so a caller's temporaries need not outlive this function.
  QJsonObject args;
  args.insert(key, value);
  return call(procedure, args);
}

QJsonObject muteArgs(const QString& conversationId, bool muted) {
  QJsonObject args;
  args.insert(QStringLiteral("p_conversation"), conversationId);
  args.insert(QStringLiteral("p_muted"), muted);
  return args;
}

// Strict on purpose of type: null, the number 1 and the text "true" all give false, so nudgeLink
// and sendTestDm answer false for an unexpected shape instead of throwing.
bool isTrue(const QJsonValue& v) {
  return v.isBool() && v.toBool();
}

// Unlike isTrue this throws for null or text, so such an answer can't pass for "0 jobs queued".
// The parameter what opens the error text, as in "the retry did not answer a number". A number
// that jsonInteger gives no integer for counts as 0.
qint64 countAnswer(const QJsonValue& v, const char* what) {
  if (!v.isDouble()) throw RecordFormatError(QLatin1StringView(what) + QStringLiteral(" did not answer a number"));
  return jsonInteger(v, OutOfRange::saturate).value_or(0);
}

}  // namespace

SupabaseDiscordService& SupabaseDiscordService::instance() {
  return Instance<SupabaseDiscordService>::get();
}

void SupabaseDiscordService::setInstanceForTesting(SupabaseDiscordService* service) {
  Instance<SupabaseDiscordService>::setForTesting(service);
}

QCoro::Task<DiscordLinkStatus> SupabaseDiscordService::myLink() {
  co_return DiscordLinkStatus::fromJson(co_await call(QStringLiteral("fn_discord_my_link")));
}

QCoro::Task<QUrl> SupabaseDiscordService::beginLink() {
  const QJsonValue token = co_await call(QStringLiteral("fn_discord_begin_link"));
  // Checked first because toString turns any other JSON type into an empty text, which would yield
  // a connect address without a token.
  if (!token.isString()) throw RecordFormatError(QStringLiteral("the link start is not a text"));
  co_return discordConnectUri(token.toString());
}

QCoro::Task<> SupabaseDiscordService::unlink() {
  const std::optional<QString> rider = SupabaseService::currentUserId();
  if (!rider) co_return;
  // The select asks the delete to hand back the removed rows. ensureUnlinked needs them to tell a
  // real unlink from one that matched no row, which is not a request error by itself.
  const backend::RestResult deleted = co_await client()
                                          .from(QStringLiteral("discord_links"))
                                          .remove()
                                          .eq(QStringLiteral("rider_id"), *rider)
                                          .select(QStringLiteral("rider_id"))
                                          .execute();
  ensureUnlinked(deleted.rows());
}

QCoro::Task<bool> SupabaseDiscordService::nudgeLink(QString riderId) {
  co_return isTrue(co_await callWith(QStringLiteral("fn_discord_nudge_link"), QStringLiteral("p_rider"), riderId));
}

QCoro::Task<bool> SupabaseDiscordService::sendTestDm() {
  co_return isTrue(co_await call(QStringLiteral("fn_discord_send_test_dm")));
}

QCoro::Task<std::optional<QUrl>> SupabaseDiscordService::dmPeer(QString conversationId) {
  co_return parseDmPeer(
      co_await callWith(QStringLiteral("fn_discord_dm_peer"), QStringLiteral("p_conversation"), conversationId));
}

// The chunks are asked one after another, each awaited before the next. An empty list sends no
// request and gives an empty map; if one chunk fails, the whole task fails and the answers
// gathered so far are dropped.
QCoro::Task<QHash<QString, bool>> SupabaseDiscordService::ridersLinked(QStringList riderIds) {
  QStringList ids;
  // The set drops repeats while the list keeps the first-seen order, so A, B, A is asked as A, B
  // and no id takes up room in two chunks.
  QSet<QString> seen;
  for (const QString& id : riderIds)
    if (!seen.contains(id)) {
      seen.insert(id);
      ids.append(id);
    }
  QHash<QString, bool> linked;
  for (qsizetype from = 0; from < ids.size(); from += kRidersLinkedChunk) {
    // mid stops at the end of the list: 250 distinct ids are cut at 0, 100 and 200 into chunks of
    // 100, 100 and 50.
    const QStringList chunk = ids.mid(from, kRidersLinkedChunk);
    const QJsonValue answer = co_await callWith(QStringLiteral("fn_riders_discord_linked"), QStringLiteral("p_riders"), QJsonArray::fromStringList(chunk));
    const QHash<QString, bool> part = parseRidersLinked(answer);
    for (auto it = part.cbegin(); it != part.cend(); ++it) linked.insert(it.key(), it.value());
  }
  co_return linked;
}

QCoro::Task<std::optional<StageDiscordLinks>> SupabaseDiscordService::stageLinks(QString stageId) {
  co_return StageDiscordLinks::fromJson(
      co_await callWith(QStringLiteral("fn_stage_discord_links"), QStringLiteral("p_stage"), stageId));
}

QCoro::Task<std::optional<TeamDiscordPanelData>> SupabaseDiscordService::teamPanel(QString teamId) {
  co_return TeamDiscordPanelData::fromJson(
      co_await callWith(QStringLiteral("fn_team_discord_panel"), QStringLiteral("p_team"), teamId));
}

QCoro::Task<std::optional<bool>> SupabaseDiscordService::conversationMuted(QString conversationId) {
  const std::optional<QString> rider = SupabaseService::currentUserId();
  if (!rider) co_return std::nullopt;
  const backend::RestResult row = co_await client()
                                      .from(QStringLiteral("conversation_members"))
                                      .select(QStringLiteral("discord_muted"))
                                      .eq(QStringLiteral("conversation_id"), conversationId)
                                      .eq(QStringLiteral("rider_id"), *rider)
                                      .maybeSingle();
  // Data that is no object turns into an empty object, whose missing value is no bool. That ends
  // as none, as a null column does, so the caller can tell "not known" from a real false.
  const QJsonValue muted = row.data.toObject().value(u"discord_muted");
  if (!muted.isBool()) co_return std::nullopt;
  co_return muted.toBool();
}

QCoro::Task<> SupabaseDiscordService::setConversationMute(QString conversationId, bool muted) {
  co_await call(QStringLiteral("fn_set_conversation_discord_mute"), muteArgs(conversationId, muted));
}

// A DiscordLinkStatus read earlier keeps its old presenceVisible; myLink has to be asked again to
// see the change. The same goes for dmEnabled after setDmEnabled.
QCoro::Task<> SupabaseDiscordService::setPresenceVisible(bool visible) {
  co_await NotificationPrefsService::setDiscordPresenceVisible(visible);
}

QCoro::Task<> SupabaseDiscordService::setDmEnabled(bool enabled) {
  co_await NotificationPrefsService::setDiscordDmEnabled(enabled);
}

QCoro::Task<DiscordAdminStatus> SupabaseDiscordService::status() {
  co_return DiscordAdminStatus::fromJson(co_await call(QStringLiteral("fn_admin_discord_status")));
}

QCoro::Task<qint64> SupabaseDiscordService::retryFailed() {
  co_return countAnswer(co_await call(QStringLiteral("fn_admin_discord_retry_failed")), "the retry");
}

QCoro::Task<qint64> SupabaseDiscordService::resyncAll() {
  co_return countAnswer(co_await call(QStringLiteral("fn_admin_discord_resync_all")), "the re-sync");
}

// Works on a copy of the configured project address: scheme, host and port stay, while the path is
// extended and query and fragment are replaced. The token "a+b&c" ends up as "start=a%2Bb%26c".
QUrl discordConnectUri(const QString& token) {
  QUrl url = client().config().projectUrl;
  // Trailing slashes go first so that exactly one stands before "functions": both "/base" and
  // "/base/" give "/base/functions/v1/discord-link".
  QString path = url.path();
  while (path.endsWith(u'/')) path.chop(1);
  url.setPath(path + QStringLiteral("/functions/v1/discord-link"));
  // The token as one encoded query value: "&", "=", "+" and "#" stay inside it.
  url.setQuery(QStringLiteral("start=") + QString::fromLatin1(QUrl::toPercentEncoding(token)), QUrl::StrictMode);
  // A fragment in the configured address would otherwise be carried over behind the query.
  url.setFragment(QString());
  return url;
}

}  // namespace qor
