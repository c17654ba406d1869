/*
 * Reads and writes direct messages through the Supabase client: each operation sends one or two
 * REST or RPC requests and turns the answers into the feature's models. Free helpers build the
 * select lists, the request bodies and the errors, so the coroutines mostly await and convert.
 * Messages read or written here are converted with the league's rider-to-team map. The only state
 * kept between calls is the sender cache with its loads in progress; it belongs to one signed-in
 * user and is emptied when that user changes. Live changes take a separate path, a realtime
 * channel that hands them to the caller's handlers without touching that cache.
 */
#include "app/features/mail_dm/services/dm_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/league/league_cache.h"
#include "app/core/messaging/mention_codec.h"
#include "app/core/utils/strict_fields.h"
#include "lib/backend/realtime_channel.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace qor {

namespace {

// The "*" brings the message's own columns and the nested parts are PostgREST embeds, read in the
// same request. The "!rider_roles_rider_id_fkey" hint names the foreign key to follow, which
// PostgREST needs when more than one relation links two tables.
const QString& messageSelection() {
  static const QString s = QStringLiteral(
      "*, riders(id, display_name, avatar_url, team_riders(team_id, role, status, teams(name)), "
      "rider_roles!rider_roles_rider_id_fkey(role, scope_type, scope_id))");
  return s;
}

// Holds the same rider fields as the embed in messageSelection, so a sender read alone carries
// what a message's sender carries. A field added to one belongs in the other too.
const QString& riderSelection() {
  static const QString s = QStringLiteral(
      "id, display_name, avatar_url, team_riders(team_id, role, status, teams(name)), "
      "rider_roles!rider_roles_rider_id_fkey(role, scope_type, scope_id)");
  return s;
}

// The wordings of a failed precondition, in the form the error texts show
// without their lead-in ("Bad state: ..." reads as the sentence alone).
Error stateError(QString message) {
  return Error(QStringLiteral("Bad state"), std::move(message));
}

Error argumentError(QString message) {
  return Error(QStringLiteral("Invalid argument(s)"), std::move(message));
}

// Converted to UTC before formatting, so the device's time zone does not matter: noon at UTC+2 is
// written as 10:00:00.000Z.
QString utcNowText() {
  return clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

// The league's rider -> team map; a failing cache never fails a message read.
QCoro::Task<RiderTeamMap> currentTeamsOrEmpty() {
  try {
    co_return co_await LeagueCache::instance().currentTeams();
  } catch (...) {
    // An empty map leaves the team id unset in readSender, and the rider is still returned.
    co_return RiderTeamMap{};
  }
}

QList<DmMessage> pageOf(const QJsonArray& rows, const RiderTeamMap& teams) {
  QList<DmMessage> page;
  page.reserve(rows.size());
  for (const QJsonValue& row : rows) page.append(DmMessage::fromRow(row.toObject(), teams));
  // The query asks for the newest first so that its limit keeps the latest rows, and the reversal
  // puts them in reading order: rows created at 3, 2, 1 come out as 1, 2, 3.
  std::reverse(page.begin(), page.end());
  return page;
}

// The bodies of the writes, built outside the coroutines: GCC 12 cannot take
// an initialiser list of string literals inside a coroutine body.
QJsonObject otherArgs(const QString& otherRiderId) {
  return {{QStringLiteral("p_other"), otherRiderId}};
}

QJsonObject reactionArgs(const QString& messageId, const QString& emoji) {
  return {{QStringLiteral("p_message"), messageId}, {QStringLiteral("p_emoji"), emoji}};
}

QJsonObject newMessageRow(const QString& conversationId, const QString& senderId, const QString& body,
                          const QList<DmAttachment>& attachments, const QStringList& mentionTargets) {
  QJsonObject row{{QStringLiteral("conversation_id"), conversationId},
                  {QStringLiteral("sender_id"), senderId},
                  {QStringLiteral("body"), body}};
  // The attachments and mentions keys are left out when there is nothing to store, rather than
  // sent as empty lists.
  if (!attachments.isEmpty()) {
    QJsonArray files;
    for (const DmAttachment& a : attachments) files.append(a.toJson());
    row.insert(QStringLiteral("attachments"), files);
  }
  if (!mentionTargets.isEmpty()) row.insert(QStringLiteral("mentions"), encodeMentions(mentionTargets));
  return row;
}

// The edit's new values: the body, its time and the metadata with the
// previous body appended to the last 20 of the history.
QJsonObject editValues(const QJsonObject& current, const QString& body, const QString& now) {
  // Missing metadata or history reads as an empty object or array, so the first edit starts the
  // list. Other metadata keys are carried along, because the update replaces the whole column.
  QJsonObject metadata = current.value(QStringLiteral("metadata")).toObject();
  QJsonArray history = metadata.value(QStringLiteral("edit_history")).toArray();
  // The "at" time is when this body was replaced, the same text as edited_at, not when it was
  // written. With 20 bodies already kept, the append makes 21 and the loop drops the oldest.
  history.append(QJsonObject{{QStringLiteral("body"), current.value(QStringLiteral("body")).toString()},
                             {QStringLiteral("at"), now}});
  while (history.size() > DmService::kEditHistory) history.removeFirst();
  metadata.insert(QStringLiteral("edit_history"), history);
  return {{QStringLiteral("body"), body}, {QStringLiteral("edited_at"), now}, {QStringLiteral("metadata"), metadata}};
}

// A set deleted_at hides the row from fetchMessages, which reads only rows where it is null. The
// body stays in the table.
QJsonObject deletedValues(const QString& now) {
  return {{QStringLiteral("deleted_at"), now}};
}

Error noConversationId() {
  return Error(QStringLiteral("FormatException"),
               QStringLiteral("fn_open_or_create_direct answered no conversation id"));
}

}  // namespace

DmService::DmService() = default;
DmService::~DmService() = default;

DmService& DmService::instance() {
  return Instance<DmService>::get();
}

void DmService::setInstanceForTesting(DmService* service) {
  Instance<DmService>::setForTesting(service);
}

QString DmService::signedOutOpenText() {
  return QStringLiteral("Cannot open a conversation while signed out");
}
QString DmService::messageYourselfText() {
  return QStringLiteral("Cannot message yourself");
}
QString DmService::signedOutSendText() {
  return QStringLiteral("Cannot send a message while signed out");
}
QString DmService::signInRequiredText() {
  return QStringLiteral("Sign in required");
}
QString DmService::deleteRefusedText() {
  return QStringLiteral("Delete failed \u2014 you may not have permission to delete this message.");
}

QCoro::Task<QList<DmConversation>> DmService::fetchConversations() {
  const std::optional<QString> me = SupabaseService::currentUserId();
  if (!me || me->isEmpty()) co_return QList<DmConversation>{};
  // With the "!inner" embed, the filter on conversations.type removes the whole membership row.
  // With a plain embed the row would still come, only without its conversation.
  const backend::RestResult memberships =
      co_await SupabaseService::client()
          .from(QStringLiteral("conversation_members"))
          .select(QStringLiteral("conversation_id, conversations!inner(id, type, created_at)"))
          .eq(QStringLiteral("rider_id"), *me)
          .eq(QStringLiteral("conversations.type"), QStringLiteral("direct"))
          .execute();
  struct Found {
    QString id;
    QString createdAt;
  };
  QList<Found> found;
  QSet<QString> seen;
  for (const QJsonValue& value : memberships.rows()) {
    const std::optional<QJsonObject> conversation =
        strict::firstObject(value.toObject().value(QStringLiteral("conversations")));
    // A row without a readable conversation, or with one of another type, is skipped instead of
    // failing the whole list.
    if (!conversation || conversation->value(QStringLiteral("type")).toString() != u"direct") continue;
    const std::optional<QString> id = strict::idText(*conversation, u"id");
    if (!id || seen.contains(*id)) continue;
    seen.insert(*id);
    found.append({*id, conversation->value(QStringLiteral("created_at")).toString()});
  }
  // Without conversations there is nobody to look up, so the second request is saved.
  if (found.isEmpty()) co_return QList<DmConversation>{};
  // Newest first by the creation texts as they came; a missing time sorts last.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.createdAt > b.createdAt; });
  QStringList ids;
  for (const Found& f : std::as_const(found)) ids.append(f.id);
  // One request reads the members of all the found conversations, instead of one request for each.
  // The neq filter leaves out the signed-in rider's own rows.
  const backend::RestResult others =
      co_await SupabaseService::client()
          .from(QStringLiteral("conversation_members"))
          .select(QStringLiteral("conversation_id, riders(id, display_name, avatar_url)"))
          .in(QStringLiteral("conversation_id"), ids)
          .neq(QStringLiteral("rider_id"), *me)
          .execute();
  QHash<QString, DmUser> otherOf;
  for (const QJsonValue& value : others.rows()) {
    const QJsonObject row = value.toObject();
    const std::optional<QString> conversationId = strict::idText(row, u"conversation_id");
    const std::optional<QJsonObject> rider = strict::firstObject(row.value(QStringLiteral("riders")));
    // The first readable member of a conversation wins; later rows for the same conversation are
    // ignored.
    if (!conversationId || !rider || otherOf.contains(*conversationId)) continue;
    otherOf.insert(*conversationId, DmUser::fromRow(rider));
  }
  // Walks the sorted list again, because the hash has no order. A conversation whose other member
  // was not found stays in the list, with its name, colour and initials at their defaults.
  QList<DmConversation> out;
  for (const Found& f : std::as_const(found)) {
    DmConversation c;
    c.id = f.id;
    if (const auto it = otherOf.constFind(f.id); it != otherOf.constEnd()) {
      c.name = it->displayName;
      c.color = it->avatarColor();
      c.initials = it->initials();
    }
    out.append(c);
  }
  co_return out;
}

QCoro::Task<QList<DmMessage>> DmService::fetchMessages(QString conversationId, std::optional<QString> before) {
  backend::RestQuery query = SupabaseService::client()
                                 .from(QStringLiteral("messages"))
                                 .select(messageSelection())
                                 .eq(QStringLiteral("conversation_id"), conversationId)
                                 .is(QStringLiteral("thread_parent_id"), backend::IsValue::Null)
                                 .is(QStringLiteral("deleted_at"), backend::IsValue::Null);
  if (before) query = query.lte(QStringLiteral("created_at"), *before);
  // The descending order decides which rows the limit keeps. With 120 matching messages at
  // distinct times, the first page holds 71 to 120, and a page before the time of 71 holds 22 to
  // 71.
  query = query.order(QStringLiteral("created_at"), backend::Order::Desc).limit(kPage);
  // A QCoro task starts running when it is called, so the team map loads while the message query
  // is under way. Awaiting it only after the query keeps the two from running one after the other.
  QCoro::Task<RiderTeamMap> teams = currentTeamsOrEmpty();
  const backend::RestResult result = co_await query.execute();
  const RiderTeamMap teamMap = co_await std::move(teams);
  co_return pageOf(result.rows(), teamMap);
}

QCoro::Task<DmUser> DmService::readSender(QString riderId) {
  QCoro::Task<RiderTeamMap> teams = currentTeamsOrEmpty();
  const backend::RestResult result = co_await SupabaseService::client()
                                         .from(QStringLiteral("riders"))
                                         .select(riderSelection())
                                         .eq(QStringLiteral("id"), riderId)
                                         .maybeSingle();
  const RiderTeamMap teamMap = co_await std::move(teams);
  // No matching row is a normal outcome of maybeSingle, not an error, so it becomes the unknown
  // user here. fetchSender then stores that like a found rider, and a missing rider is not read
  // again while the entry lasts.
  if (!result.data.isObject()) co_return DmUser::unknown();
  std::optional<QString> teamId;
  // The contains check keeps the team unset for a rider who is not in the map; value() alone would
  // give a default text that looks like a team id.
  if (teamMap.contains(riderId)) teamId = teamMap.value(riderId);
  co_return DmUser::fromRow(result.data.toObject(), teamId);
}

// Keeps the hash and the order list in step: an id enters the list only when it is new, so storing
// a known rider again refreshes the data but not its place. Storing a 201st rider removes the one
// stored first, however recently it was used.
void DmService::storeSender(const QString& riderId, const DmUser& user) {
  if (!senders_.contains(riderId)) senderOrder_.append(riderId);
  senders_.insert(riderId, user);
  while (senderOrder_.size() > kSenderCacheSize) senders_.remove(senderOrder_.takeFirst());
}

void DmService::checkOwner() {
  // Before the backend is set up the user counts as signed out, and the client is not asked.
  const std::optional<QString> user =
      SupabaseService::isInitialized() ? SupabaseService::currentUserId() : std::nullopt;
  if (user == owner_) return;
  // resetForUser also clears owner_, so the new owner must be set after it. In the other order the
  // owner would stay unset and the next call would empty the cache again.
  resetForUser();
  owner_ = user;
}

QCoro::Task<DmUser> DmService::fetchSender(QString riderId) {
  // Must run before the lookup, or a sender read for the previous user could be answered from the
  // cache.
  checkOwner();
  if (const auto it = senders_.constFind(riderId); it != senders_.constEnd()) co_return *it;
  SharedLoad<DmUser>& load = senderLoads_[riderId];
  // A copy of the owner at the start, because the user may have changed by the time the read ends.
  // If rider A asked and rider B is signed in when the answer comes, the waiters still get it but
  // the callback returns false and stores nothing.
  const std::optional<QString> user = owner_;
  const Completer<DmUser> done = load.join([riderId] { return readSender(riderId); },
                                           [this, riderId, user](const DmUser& found) {
                                             // Read for one user, never kept for the next.
                                             if (SupabaseService::currentUserId() != user) return false;
                                             storeSender(riderId, found);
                                             return true;
                                           });
  co_return co_await done;
}

void DmService::resetForUser() {
  owner_.reset();
  senders_.clear();
  senderOrder_.clear();
  // A read still running hands its waiters what it found, but stores nothing.
  for (auto& [id, load] : senderLoads_) load.invalidate();
  // Dropped only after the loop above: once out of the map, a running load could no longer be
  // reached to invalidate it.
  senderLoads_.clear();
}

QCoro::Task<std::optional<DmUser>> DmService::fetchOtherMember(QString conversationId) {
  const std::optional<QString> me = SupabaseService::currentUserId();
  if (!me || me->isEmpty()) co_return std::nullopt;
  backend::RestResult result;
  try {
    result = co_await SupabaseService::client()
                 .from(QStringLiteral("conversation_members"))
                 .select(QStringLiteral("rider_id, riders(id, display_name, avatar_url)"))
                 .eq(QStringLiteral("conversation_id"), conversationId)
                 .neq(QStringLiteral("rider_id"), *me)
                 .limit(1)
                 .execute();
  } catch (const std::exception& e) {
    log(u"DmService", QStringLiteral("fetchOtherMember failed: ") + errorText(e));
    // Rethrown after logging, so the caller can tell a failed read from a conversation without
    // another member, which gives no value.
    throw;
  }
  const QJsonArray rows = result.rows();
  if (rows.isEmpty()) co_return std::nullopt;
  co_return DmUser::fromRow(strict::firstObject(rows.first().toObject().value(QStringLiteral("riders"))));
}

QCoro::Task<QString> DmService::openOrCreate(QString otherRiderId) {
  const std::optional<QString> me = SupabaseService::currentUserId();
  if (!me || me->isEmpty()) throw stateError(signedOutOpenText());
  // Refused before any request, so the backend is never asked to open a conversation of a rider
  // with themselves.
  if (otherRiderId == *me) throw argumentError(messageYourselfText());
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_open_or_create_direct"), otherArgs(otherRiderId));
  // The function must answer the conversation id as a JSON string; null, an object or a number
  // fails here instead of passing on as an unusable id.
  if (!answer.isString()) throw noConversationId();
  co_return answer.toString();
}

QCoro::Task<DmMessage> DmService::sendMessage(QString body, QString conversationId, QList<DmAttachment> attachments,
                                              QStringList mentionTargets) {
  const std::optional<QString> me = SupabaseService::currentUserId();
  if (!me || me->isEmpty()) throw stateError(signedOutSendText());
  const QJsonObject row = newMessageRow(conversationId, *me, body, attachments, mentionTargets);
  // The row sent holds no id or creation time. The select and single after the insert return the
  // stored row in the same request, so the result carries the values the server gave it.
  const backend::RestResult stored = co_await SupabaseService::client()
                                         .from(QStringLiteral("messages"))
                                         .insert(row)
                                         .select(messageSelection())
                                         .single();
  // The message is already stored at this point, and a failing team map cannot make the send look
  // failed, because currentTeamsOrEmpty falls back to an empty map.
  const RiderTeamMap teams = co_await currentTeamsOrEmpty();
  co_return DmMessage::fromRow(stored.row(), teams);
}

QCoro::Task<DmMessage> DmService::editMessage(QString messageId, QString body) {
  // The history gets the body stored on the server, not a text the screen holds. An id that
  // matches no row fails in single(), before anything is written.
  const backend::RestResult current = co_await SupabaseService::client()
                                          .from(QStringLiteral("messages"))
                                          .select(QStringLiteral("body, metadata"))
                                          .eq(QStringLiteral("id"), messageId)
                                          .single();
  const QJsonObject values = editValues(current.row(), body, utcNowText());
  const backend::RestResult stored = co_await SupabaseService::client()
                                         .from(QStringLiteral("messages"))
                                         .update(values)
                                         .eq(QStringLiteral("id"), messageId)
                                         .select(messageSelection())
                                         .single();
  const RiderTeamMap teams = co_await currentTeamsOrEmpty();
  co_return DmMessage::fromRow(stored.row(), teams);
}

QCoro::Task<> DmService::deleteMessage(QString messageId) {
  const backend::RestResult changed = co_await SupabaseService::client()
                                          .from(QStringLiteral("messages"))
                                          .update(deletedValues(utcNowText()))
                                          .eq(QStringLiteral("id"), messageId)
                                          .select(QStringLiteral("id"))
                                          .execute();
  // An update that matches no row, or only rows that the access policies hide, is no error for
  // PostgREST. Selecting the ids makes it visible: an empty list means nothing was deleted.
  if (changed.rows().isEmpty()) throw stateError(deleteRefusedText());
}

QCoro::Task<DmReactions> DmService::toggleReaction(QString emoji, DmMessage message) {
  const std::optional<QString> me = SupabaseService::currentUserId();
  if (!me || me->isEmpty()) throw stateError(signInRequiredText());
  // Only the message's id is sent, and the passed message is not changed. The new reactions come
  // from the function's answer, so the caller has to put them into its own copy.
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_toggle_reaction"), reactionArgs(message.id, emoji));
  co_return reactionsFromJson(answer);
}

backend::RealtimeChannel* DmService::subscribe(const QString& conversationId, QObject* context, LiveHandlers handlers) {
  backend::RealtimeChannel* channel =
      SupabaseService::client().realtime().channel(QStringLiteral("dm:") + conversationId);
  // The realtime filter has the form "column=eq.value". It limits the inserts and updates to this
  // conversation on the server's side.
  const QString filter = QStringLiteral("conversation_id=eq.") + conversationId;
  const QString schema = QStringLiteral("public");
  const QString table = QStringLiteral("messages");
  // Each callback holds its own copy of its handler, so nothing refers to `handlers` after this
  // method returns. An unset handler is allowed and its events are dropped.
  channel->onPostgresChanges(QStringLiteral("INSERT"), schema, table, filter, context,
                             [onInsert = handlers.onInsert](const backend::PostgresChange& change) {
                               if (!onInsert) return;
                               // One row that cannot be read is logged and skipped, so the
                               // exception does not reach the realtime client. The try block also
                               // covers the handler, so what it throws is logged the same way.
                               try {
                                 onInsert(DmMessage::fromRow(change.record));
                               } catch (const std::exception& e) {
                                 log(u"DmService", QStringLiteral("unreadable live message: ") + errorText(e));
                               }
                             });
  channel->onPostgresChanges(QStringLiteral("UPDATE"), schema, table, filter, context,
                             [onUpdate = handlers.onUpdate](const backend::PostgresChange& change) {
                               if (onUpdate) onUpdate(change.record);
                             });
  // Supabase Realtime cannot filter deletes by column, so the filter is empty and the handler has
  // to check whether the old row concerns its thread.
  channel->onPostgresChanges(QStringLiteral("DELETE"), schema, table, QString(), context,
                             [onDelete = handlers.onDelete](const backend::PostgresChange& change) {
                               if (onDelete) onDelete(change.oldRecord);
                             });
  // Comes after the three registrations, because joining the channel tells the server which
  // changes to send.
  channel->subscribe();
  return channel;
}

}  // namespace qor
