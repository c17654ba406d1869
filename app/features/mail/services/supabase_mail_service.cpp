/*
 * Turns mail operations into remote procedure calls on the backend, reads their JSON answers into
 * mail records, and emits changed() from one realtime channel. The call methods share no state:
 * they build parameters, await the answer and treat an unexpected JSON shape as an empty result.
 * Errors go through to the caller, except in counts(). The channel depends on two things, the
 * number of listeners and the signed-in user. listen(), unlisten() and auth changes therefore all
 * end in syncChannel(), which compares what is wanted with what is open.
 */
#include "app/features/mail/services/supabase_mail_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "lib/backend/backend_client.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>

namespace qor {

namespace {

const QString kTag = QStringLiteral("MailService");

// Keeps three states apart: an unset flag is sent as an explicit null, while false stays false.
QJsonValue orNull(const std::optional<bool>& flag) {
  return flag ? QJsonValue(*flag) : QJsonValue(QJsonValue::Null);
}

// The shift to UTC comes first so the text names one instant whatever the local zone: 14:30 at
// UTC+2 goes out as 12:30 with a trailing "Z".
QString isoUtc(const QDateTime& t) {
  return t.toUTC().toString(Qt::ISODateWithMs);
}

QJsonArray keysArray(const QStringList& keys) {
  QJsonArray out;
  for (const QString& k : keys) out.append(k);
  return out;
}

// An answer that is not a number counts as nothing changed, so a null or an object gives 0 rather
// than an error.
qint64 changedCount(const QJsonValue& answer) {
  return answer.isDouble() ? readIntOrNull(answer).value_or(0) : 0;
}

// The initialisation check must stay first, so the session is not asked for before the backend is
// set up.
std::optional<QString> currentUserId() {
  if (!SupabaseService::isInitialized()) return std::nullopt;
  const std::optional<backend::User> user = SupabaseService::currentUser();
  if (!user) return std::nullopt;
  return user->id;
}

// Not owned. While set, mailServiceProvider() dereferences it, so a test must reset it before
// destroying its service.
MailService* testService = nullptr;

}  // namespace

SupabaseMailService::SupabaseMailService(QObject* parent) : MailService(parent) {}

// Listening tokens may outlive the service. They hold a QPointer, so releasing one after this
// point does nothing.
SupabaseMailService::~SupabaseMailService() {
  closeChannel();
}

QJsonObject SupabaseMailService::listParameters(const ListQuery& q) {
  QJsonObject p;
  p.insert(QStringLiteral("p_folder"), mailFolderKey(q.folder));
  // The "all" tab is sent as null, exactly like no tab at all.
  p.insert(QStringLiteral("p_category"), q.tab && *q.tab != MailCategory::all ? QJsonValue(mailCategoryId(*q.tab))
                                                                               : QJsonValue(QJsonValue::Null));
  const QString query = q.query.trimmed();
  p.insert(QStringLiteral("p_query"), query.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(query));
  p.insert(QStringLiteral("p_before"), q.before ? QJsonValue(*q.before) : QJsonValue(QJsonValue::Null));
  p.insert(QStringLiteral("p_limit"), q.pageSize);
  // The key travels only together with p_before; a key set without a time is sent as null.
  p.insert(QStringLiteral("p_before_key"),
           q.before && q.beforeKey ? QJsonValue(*q.beforeKey) : QJsonValue(QJsonValue::Null));
  // From here on an unset filter leaves its key out altogether, unlike the keys above, which are
  // present even when null. The test is for presence, not for the value.
  if (q.filters.unread) p.insert(QStringLiteral("p_unread"), *q.filters.unread);
  if (q.filters.from && !q.filters.from->trimmed().isEmpty())
    p.insert(QStringLiteral("p_from"), q.filters.from->trimmed());
  if (q.filters.since) p.insert(QStringLiteral("p_since"), isoUtc(*q.filters.since));
  if (q.filters.label) p.insert(QStringLiteral("p_label"), *q.filters.label);
  return p;
}

// The first three flags are in the object even when unset, as null; hidden and muted appear only
// when set. With just read = true the object holds the keys, p_read true, p_starred null and
// p_archived null.
QJsonObject SupabaseMailService::setParameters(const QStringList& caseKeys, const Flags& flags) {
  QJsonObject p;
  p.insert(QStringLiteral("p_case_keys"), keysArray(caseKeys));
  p.insert(QStringLiteral("p_read"), orNull(flags.read));
  p.insert(QStringLiteral("p_starred"), orNull(flags.starred));
  p.insert(QStringLiteral("p_archived"), orNull(flags.archived));
  if (flags.hidden) p.insert(QStringLiteral("p_hidden"), *flags.hidden);
  if (flags.muted) p.insert(QStringLiteral("p_muted"), *flags.muted);
  return p;
}

QCoro::Task<QList<MailListItem>> SupabaseMailService::list(ListQuery query) {
  const QJsonObject params = listParameters(query);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_mail_list"), params);
  QList<MailListItem> rows;
  if (!answer.isArray()) co_return rows;
  // Elements that are not objects are skipped, so the list can be shorter than the answer.
  for (const QJsonValue& v : answer.toArray())
    if (v.isObject()) rows << MailListItem::fromRow(v.toObject());
  co_return rows;
}

QCoro::Task<QList<MailItem>> SupabaseMailService::fetchMany(QStringList caseKeys) {
  QList<MailItem> out;
  if (caseKeys.isEmpty()) co_return out;
  QJsonObject params;
  // With 25 keys the last five are not asked for and the result does not say so; a caller who
  // needs them has to split the list.
  params.insert(QStringLiteral("p_case_keys"), keysArray(caseKeys.mid(0, 20)));
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_mail_items"), params);
  if (!answer.isArray()) co_return out;
  for (const QJsonValue& v : answer.toArray())
    if (v.isObject()) out << MailItem::fromJson(v.toObject());
  co_return out;
}

QCoro::Task<std::optional<MailItem>> SupabaseMailService::item(QString caseKey) {
  QJsonObject params;
  params.insert(QStringLiteral("p_case_key"), caseKey);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_mail_item"), params);
  if (!answer.isObject()) co_return std::nullopt;
  co_return MailItem::fromJson(answer.toObject());
}

QCoro::Task<std::optional<MailCounts>> SupabaseMailService::counts() {
  // Read before the await: the user may change while the call is under way, and the counts must
  // carry the id of the one who asked.
  const std::optional<QString> rider = currentUserId();
  try {
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_mail_counts"));
    MailCounts counts = MailCounts::fromJson(answer);
    counts.riderId = rider;
    co_return counts;
  } catch (...) {
    log(kTag, QStringLiteral("counts failed: ") + errorText(std::current_exception()));
  }
  co_return std::nullopt;
}

QCoro::Task<QList<MailLabel>> SupabaseMailService::labels() {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_mail_labels"));
  QList<MailLabel> out;
  if (!answer.isArray()) co_return out;
  for (const QJsonValue& v : answer.toArray())
    if (v.isObject()) out << MailLabel::fromJson(v.toObject());
  co_return out;
}

QCoro::Task<std::optional<QString>> SupabaseMailService::saveLabel(QString name) {
  QJsonObject params;
  params.insert(QStringLiteral("p_name"), name);
  params.insert(QStringLiteral("p_label"), QJsonValue(QJsonValue::Null));
  params.insert(QStringLiteral("p_retire"), false);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_mail_label_save"), params);
  if (!answer.isObject()) co_return std::nullopt;
  // The id may come as text or as a number; 42 becomes "42". A missing, null or otherwise typed id
  // gives none, the same result as an answer that is no object.
  const QJsonValue id = answer.toObject().value(QStringLiteral("id"));
  if (id.isUndefined() || id.isNull()) co_return std::nullopt;
  if (id.isString()) co_return id.toString();
  if (id.isDouble()) co_return QString::number(readIntOrNull(id).value_or(0));
  co_return std::nullopt;
}

QCoro::Task<qint64> SupabaseMailService::setLabel(QStringList caseKeys, QString labelId, bool on) {
  if (caseKeys.isEmpty()) co_return 0;
  QJsonObject params;
  params.insert(QStringLiteral("p_case_keys"), keysArray(caseKeys));
  params.insert(QStringLiteral("p_label"), labelId);
  params.insert(QStringLiteral("p_on"), on);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_mail_label_set"), params);
  co_return changedCount(answer);
}

QCoro::Task<qint64> SupabaseMailService::set(QStringList caseKeys, Flags flags) {
  // Without keys there is nothing to change, so the call is saved and 0 returned.
  if (caseKeys.isEmpty()) co_return 0;
  const QJsonObject params = setParameters(caseKeys, flags);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_mail_set"), params);
  co_return changedCount(answer);
}

QCoro::Task<> SupabaseMailService::markConversationRead(QString conversationId) {
  QJsonObject params;
  params.insert(QStringLiteral("p_conversation"), conversationId);
  co_await SupabaseService::client().rpc(QStringLiteral("fn_mail_mark_conversation_read"), params);
}

MailService::Listening SupabaseMailService::listen() {
  // Counted before syncChannel() runs, since that opens a channel only for a count above zero.
  ++listeners_;
  // The auth subscription is made once per service, however many listeners come and go. If the
  // backend is not set up yet, a later listen() tries again.
  if (!followsAuth_ && SupabaseService::isInitialized()) {
    followsAuth_ = true;
    // A user change moves the channel to the new user (or closes it on sign-out).
    SupabaseService::authStateChanges(this, [this](const backend::AuthChange&) { syncChannel(); });
  }
  syncChannel();
  QPointer<SupabaseMailService> self(this);
  // The shared_ptr serves as a counter only: its deleter leaves the service alive and calls
  // unlisten(). Copies of one token count as one listener, released with the last copy.
  return Listening(static_cast<void*>(this), [self](void*) {
    if (self) self->unlisten();
  });
}

void SupabaseMailService::unlisten() {
  listeners_ = std::max(0, listeners_ - 1);
  syncChannel();
}

// Safe to call repeatedly. Without listeners the wanted user is none, which closes the channel. If
// A's channel is open and B signs in, the ids differ, so A's is closed and B's opened. The
// channel_ test covers a channel object destroyed elsewhere: the QPointer is then null and the
// same user gets a new one.
void SupabaseMailService::syncChannel() {
  const std::optional<QString> user = listeners_ > 0 ? currentUserId() : std::nullopt;
  if (user == channelUser_ && (channel_ || !user)) return;
  closeChannel();
  if (user) openChannel(*user);
}

void SupabaseMailService::openChannel(const QString& userId) {
  backend::RealtimeClient& realtime = SupabaseService::client().realtime();
  backend::RealtimeChannel* channel = realtime.channel(QStringLiteral("mail:") + userId);
  const QString filter = QStringLiteral("rider_id=eq.") + userId;
  const auto signal = [this](const backend::PostgresChange&) { Q_EMIT changed(); };
  // Both handlers are registered before subscribe(), and the filter limits them to rows of this
  // user.
  channel->onPostgresChanges(QStringLiteral("INSERT"), QStringLiteral("public"), QStringLiteral("notifications"), filter,
                             this, signal);
  channel->onPostgresChanges(QStringLiteral("UPDATE"), QStringLiteral("public"), QStringLiteral("notifications"), filter,
                             this, signal);
  channel->subscribe();
  channel_ = channel;
  channelUser_ = userId;
}

void SupabaseMailService::closeChannel() {
  // Forget first, so a new listener arriving meanwhile opens a fresh channel.
  QPointer<backend::RealtimeChannel> channel = channel_;
  channel_.clear();
  channelUser_.reset();
  if (!channel || !SupabaseService::isInitialized()) return;
  // Not awaited, since this also runs from the destructor. A QCoro task starts at once and runs on
  // after its Task object is gone.
  QCoro::Task<> removal = SupabaseService::client().realtime().removeChannel(channel.data());
  Q_UNUSED(removal);
}

// The test service is looked up on each call, so it can be swapped at any time. The app's own
// service is made on the first call without one and is not deleted.
MailService& mailServiceProvider() {
  if (testService) return *testService;
  static auto* service = new SupabaseMailService;
  return *service;
}

void setMailServiceForTesting(MailService* service) {
  testService = service;
}

}  // namespace qor
