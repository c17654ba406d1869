/*
 * Serves direct messages over the tables "conversations", "conversation_members" and "messages",
 * and shows a caller just the conversations he belongs to. Reads filter the rows by membership
 * before the general REST code applies the request's own query. A stored message then goes three
 * ways: a realtime row change, a notice to each other member, and the Discord delivery. The same
 * tables also feed the conversation rows of the mail list, where unread follows from comparing a
 * member's "last_read_at" with the newest message. Seeds have to be in place before the install,
 * which fills in the files their messages name.
 */
#include "tests/support/fake_backend/fake_dm.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_discord.h"
#include "tests/support/fake_backend/fake_notifications.h"
#include "tests/support/fake_backend/fake_rest_query.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromLatin1(text);
}

QString str(const QJsonObject& row, const char* key) {
  return row.value(QString::fromLatin1(key)).toString();
}

// The code "42501" goes out with 401 here and with 403 in policyRefusal, so the status tells a
// missing sign-in from a forbidden row.
FakeReply notSignedIn() {
  return FakeReply::restError(401, s("42501"), s("not signed in"));
}

FakeReply policyRefusal(const char* table) {
  return FakeReply::restError(
      403, s("42501"),
      QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(QString::fromLatin1(table)));
}

// The conversations the rider is a member of.
QSet<QString> conversationsOf(const FakeBackend& backend, const QString& riderId) {
  QSet<QString> ids;
  // A caller who is not signed in gets the empty set, so his reads return no rows instead of an
  // error.
  if (riderId.isEmpty()) return ids;
  for (const QJsonValue& v : backend.table(s("conversation_members")))
    if (str(v.toObject(), "rider_id") == riderId) ids.insert(str(v.toObject(), "conversation_id"));
  return ids;
}

std::optional<QJsonObject> conversation(const FakeBackend& backend, const QString& id) {
  for (const QJsonValue& v : backend.table(s("conversations")))
    if (str(v.toObject(), "id") == id) return v.toObject();
  return std::nullopt;
}

std::optional<QJsonObject> message(const FakeBackend& backend, const QString& id) {
  for (const QJsonValue& v : backend.table(s("messages")))
    if (str(v.toObject(), "id") == id) return v.toObject();
  return std::nullopt;
}

// Taken before a write, this is the snapshot against which insertMessages and updateMessages find
// what the write changed.
QHash<QString, QJsonObject> messagesById(const FakeBackend& backend) {
  QHash<QString, QJsonObject> out;
  for (const QJsonValue& v : backend.table(s("messages"))) out.insert(str(v.toObject(), "id"), v.toObject());
  return out;
}

// The row goes out in full, followed by an object with just its id. Nothing is stored here, so
// callers write the table first; a listener that reads back then finds the new state.
void emitMessageChange(FakeBackend& backend, const char* type, const QJsonObject& row) {
  backend.realtime().emitRowChange(s("public"), s("messages"), QString::fromLatin1(type), row,
                                   QJsonObject{{s("id"), row.value(s("id"))}});
}

// Swaps the whole row, so the caller must pass a complete message and not just the changed fields.
// The change is made on a local array and takes effect through setTable; an unknown id writes
// nothing and gives false.
bool replaceMessage(FakeBackend& backend, const QJsonObject& row) {
  QJsonArray rows = backend.table(s("messages"));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (str(rows[i].toObject(), "id") != str(row, "id")) continue;
    rows[i] = row;
    backend.setTable(s("messages"), rows);
    return true;
  }
  return false;
}

// A read of `table` as row-level security shows it to the caller.
FakeReply visibleRead(FakeBackend& backend, const FakeRequest& request, const QString& table,
                      const std::function<bool(const QJsonObject&)>& visible) {
  // Hidden rows are dropped before the query runs, so its filters and limits work on visible rows
  // alone and cannot count or return a hidden one.
  QList<QJsonObject> rows;
  for (const QJsonValue& v : backend.table(table))
    if (visible(v.toObject())) rows.append(v.toObject());
  return backend.rest().read(request, table, rows);
}

std::optional<FakeReply> readMembers(FakeBackend& backend, const FakeRequest& request) {
  if (request.path != u"/rest/v1/conversation_members") return std::nullopt;
  // The caller sees the rows of all members of his conversations, not just his own, which is how a
  // client finds the other person in a thread.
  const QSet<QString> mine = conversationsOf(backend, request.userId);
  // The embed's own filter narrows an inner embed ("conversations.type=eq.direct").
  const QString type = request.queryValue(u"conversations.type");
  // Only equality is understood here: "eq.direct" passes the test and mid(3) leaves "direct". With
  // another operator the rows are not narrowed by type at this point.
  const bool byType = type.startsWith(u"eq.");
  return visibleRead(backend, request, s("conversation_members"), [&](const QJsonObject& row) {
    const QString id = str(row, "conversation_id");
    if (!mine.contains(id)) return false;
    if (!byType) return true;
    // With a type filter, a member row whose conversation does not exist is left out.
    const std::optional<QJsonObject> c = conversation(backend, id);
    return c && str(*c, "type") == type.mid(3);
  });
}

std::optional<FakeReply> readConversations(FakeBackend& backend, const FakeRequest& request) {
  if (request.path != u"/rest/v1/conversations") return std::nullopt;
  const QSet<QString> mine = conversationsOf(backend, request.userId);
  return visibleRead(backend, request, s("conversations"),
                     [&](const QJsonObject& row) { return mine.contains(str(row, "id")); });
}

std::optional<FakeReply> readMessages(FakeBackend& backend, const FakeRequest& request) {
  if (request.path != u"/rest/v1/messages") return std::nullopt;
  const QSet<QString> mine = conversationsOf(backend, request.userId);
  return visibleRead(backend, request, s("messages"),
                     [&](const QJsonObject& row) { return mine.contains(str(row, "conversation_id")); });
}

// A new message reaches the others' Messages folder as a notice the backend
// writes for each of them: who wrote and what, and the thread it opens.
void announceToMembers(FakeBackend& backend, const QJsonObject& message) {
  const QString conversationId = str(message, "conversation_id");
  const QString sender = str(message, "sender_id");
  // The name stays empty when the sender has no row in "riders" or no display name, and the title
  // then falls back to "New message".
  QString name;
  for (const QJsonValue& v : backend.table(s("riders")))
    if (str(v.toObject(), "id") == sender) name = str(v.toObject(), "display_name");
  // Line breaks and runs of spaces become single spaces, so "Hi\n  all" is shown as "Hi all". A
  // body of nothing but spaces ends up empty and counts as a message with only a file.
  QString body = str(message, "body").simplified();
  if (body.isEmpty() && !message.value(s("attachments")).toArray().isEmpty()) body = s("Sent a file");
  for (const QJsonValue& v : backend.table(s("conversation_members"))) {
    const QJsonObject member = v.toObject();
    // The sender gets no notice of his own message.
    if (str(member, "conversation_id") != conversationId || str(member, "rider_id") == sender) continue;
    // The notice takes the message's own creation time, so the two sort alike, and both its route
    // and its metadata name the conversation.
    fakeNotify(backend, QJsonObject{{s("rider_id"), str(member, "rider_id")},
                                    {s("category"), s("dm")},
                                    {s("title"), name.isEmpty() ? s("New message") : QString(s("New message from ") + name)},
                                    {s("body"), body},
                                    {s("route"), QString(s("/mail?thread=") + conversationId)},
                                    {s("metadata"), QJsonObject{{s("conversation_id"), conversationId}}},
                                    {s("dedup_count"), 1},
                                    {s("created_at"), message.value(s("created_at"))}});
  }
}

std::optional<FakeReply> insertMessages(FakeBackend& backend, const FakeRequest& request) {
  if (request.path != u"/rest/v1/messages") return std::nullopt;
  if (request.userId.isEmpty()) return notSignedIn();
  const QJsonValue body = request.json();
  // A single object is treated as a batch of one.
  const QJsonArray rows = body.isArray() ? body.toArray() : QJsonArray{body};
  const QSet<QString> mine = conversationsOf(backend, request.userId);
  // The whole batch is checked before anything is stored: one row with another sender, or in a
  // conversation the caller is not in, refuses all of them and leaves no half-written batch.
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    if (str(row, "sender_id") != request.userId || !mine.contains(str(row, "conversation_id")))
      return policyRefusal("messages");
  }
  // New rows are recognised by ids that were not there before. Reading them back from the table,
  // and not from the request, gives listeners the stored form with the defaults filled in. A write
  // that lands on an existing id announces nothing.
  const QHash<QString, QJsonObject> before = messagesById(backend);
  const FakeReply reply = backend.rest().handle(request, s("messages"));
  if (reply.status < 300)
    for (const QJsonValue& v : backend.table(s("messages")))
      if (!before.contains(str(v.toObject(), "id"))) {
        emitMessageChange(backend, "INSERT", v.toObject());
        announceToMembers(backend, v.toObject());
        fakeDiscordDeliverMessage(backend, v.toObject());
      }
  return reply;
}

std::optional<FakeReply> updateMessages(FakeBackend& backend, const FakeRequest& request) {
  if (request.path != u"/rest/v1/messages") return std::nullopt;
  const QHash<QString, QJsonObject> before = messagesById(backend);
  // The table's write rules keep an update to the sender's own rows.
  const FakeReply reply = backend.rest().handle(request, s("messages"));
  for (const QJsonValue& v : backend.table(s("messages"))) {
    const QJsonObject row = v.toObject();
    // Whole rows are compared, so a refused update, or one that sets the values already there,
    // sends no event, and the reply's status need not be looked at. An edit sends no notice and no
    // Discord delivery.
    if (before.value(str(row, "id")) != row) emitMessageChange(backend, "UPDATE", row);
  }
  return reply;
}

FakeReply openOrCreateDirect(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString me = request.userId;
  if (me.isEmpty()) return notSignedIn();
  const QString other = args.value(s("p_other")).toString();
  // Checked before the search, which would otherwise match any direct conversation of the caller,
  // as both sets of ids would be the same.
  if (other == me) return FakeReply::restError(400, s("P0001"), s("Cannot open a conversation with yourself"));
  bool known = false;
  for (const QJsonValue& v : backend.table(s("riders"))) known = known || str(v.toObject(), "id") == other;
  if (other.isEmpty() || !known) return FakeReply::restError(400, s("P0002"), s("Rider not found"));
  const QSet<QString> mine = conversationsOf(backend, me);
  const QSet<QString> theirs = conversationsOf(backend, other);
  // An existing direct conversation of the two is returned, so calling twice, or from either side,
  // gives the same id. Sharing a conversation of another type does not count.
  for (const QString& id : mine) {
    const std::optional<QJsonObject> c = conversation(backend, id);
    if (c && str(*c, "type") == u"direct" && theirs.contains(id)) return FakeReply::json(id);
  }
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const QString now = fakeDatabaseTimeNow();
  QJsonArray conversations = backend.table(s("conversations"));
  conversations.append(QJsonObject{{s("id"), id}, {s("type"), s("direct")}, {s("created_at"), now}});
  backend.setTable(s("conversations"), conversations);
  QJsonArray members = backend.table(s("conversation_members"));
  // The caller starts with everything read. The other member has no read time, so the first
  // message he receives shows as unread in fakeConversationMailRows.
  for (const QString& rider : {me, other})
    members.append(QJsonObject{{s("conversation_id"), id},
                               {s("rider_id"), rider},
                               {s("joined_at"), now},
                               {s("last_read_at"), rider == me ? QJsonValue(now) : QJsonValue()},
                               {s("discord_muted"), false}});
  backend.setTable(s("conversation_members"), members);
  return FakeReply::json(id);
}

// Adds the caller to an emoji's riders, or takes him out if he is there. With riders ["a"], a call
// by "b" gives ["a","b"] and a second call gives ["a"] again. Any member may react to any message
// of the conversation, since the row is replaced directly and not through the table's write rules.
FakeReply toggleReaction(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString me = request.userId;
  if (me.isEmpty()) return notSignedIn();
  const QString emoji = args.value(s("p_emoji")).toString();
  std::optional<QJsonObject> row = message(backend, args.value(s("p_message")).toString());
  // A message in someone else's conversation gets the same answer as a missing one, so the caller
  // cannot tell that it exists.
  if (!row || !conversationsOf(backend, me).contains(str(*row, "conversation_id")))
    return FakeReply::restError(400, s("P0002"), s("Message not found"));
  if (emoji.trimmed().isEmpty()) return FakeReply::restError(400, s("22023"), s("An emoji is required"));
  QJsonObject reactions = row->value(s("reactions")).toObject();
  QJsonArray riders = reactions.value(emoji).toArray();
  bool removed = false;
  // Running backwards keeps the indexes still to be visited valid after a removal, and also clears
  // a rider listed twice.
  for (qsizetype i = riders.size() - 1; i >= 0; --i) {
    if (riders[i].toString() != me) continue;
    riders.removeAt(i);
    removed = true;
  }
  if (!removed) riders.append(me);
  // An emoji nobody uses any more loses its key, so no empty list is left to be shown as a
  // reaction with a count of zero.
  if (riders.isEmpty())
    reactions.remove(emoji);
  else
    reactions.insert(emoji, riders);
  row->insert(s("reactions"), reactions);
  replaceMessage(backend, *row);
  emitMessageChange(backend, "UPDATE", *row);
  return FakeReply::json(reactions);
}

// A PNG chunk: length, type, data and the CRC of type and data.
QByteArray pngChunk(const char* type, const QByteArray& data) {
  static const std::array<quint32, 256> table = [] {
    // The usual byte-wise table for CRC-32 with the reflected polynomial, built once on the first
    // call and shared by all later ones.
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Exactly four bytes of the type are taken. The checksum runs over this body, while the length
  // in front counts the data alone; a PNG reader rejects a chunk where either differs.
  const QByteArray body = QByteArray(type, 4) + data;
  quint32 crc = 0xFFFFFFFFu;
  for (const char ch : body) crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
  crc ^= 0xFFFFFFFFu;
  // PNG stores numbers with the highest byte first, whatever the machine's order: 480 becomes the
  // bytes 00 00 01 E0.
  auto be32 = [](quint32 v) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return out;
  };
  return be32(quint32(data.size())) + body + be32(crc);
}

// The picture the seeded thread shares: a sketch of a stage's final
// kilometres (sky, a climbing profile, the road and the finish line), drawn
// here because the local backend has no image library.
QByteArray finalKilometresPicture() {
  constexpr int w = 480, h = 270;
  QByteArray rows;
  // Each line is one filter byte and three bytes a pixel, 480 * 3 + 1 = 1441 bytes, so 270 lines
  // take 389070.
  rows.reserve((w * 3 + 1) * h);
  for (int y = 0; y < h; ++y) {
    rows.append('\0');  // no filter
    for (int x = 0; x < w; ++x) {
      const double fx = double(x) / w;
      // Heights count down from the top edge, so a smaller value is higher ground: about 211 at
      // the left edge and about 91 at the right, a climb that steepens, with small waves from the
      // sine.
      const double ground = h * (0.78 - 0.42 * fx * fx + 0.03 * std::sin(fx * 18.0));
      const double road = ground + 6;
      int r, g, b;
      if (y < ground) {  // sky, lighter to the horizon
        const double t = double(y) / ground;
        r = int(96 + 120 * t), g = int(150 + 80 * t), b = int(220 + 25 * t);
      } else if (y < road) {  // the road on the profile
        r = g = b = 70;
      } else {  // the slope, darker down the hill
        // The lower bound of 1 keeps the division valid if the road ever reached the bottom edge
        // after a change to the profile.
        const double t = double(y - road) / std::max(1.0, h - road);
        r = int(88 - 40 * t), g = int(150 - 60 * t), b = int(80 - 40 * t);
      }
      // A post five pixels wide (x from 441 to 445) that starts up to 60 pixels above the ground
      // and changes between light and dark every 6 lines. It is drawn last so that it covers the
      // sky and the road.
      if (x > w - 40 && x < w - 34 && y < road && y > ground - 60) r = g = b = ((y / 6) % 2) ? 250 : 20;  // finish
      rows.append(char(std::clamp(r, 0, 255))).append(char(std::clamp(g, 0, 255))).append(char(std::clamp(b, 0, 255)));
    }
  }
  QByteArray header;
  for (const quint32 v : {quint32(w), quint32(h)})
    for (int i = 0; i < 4; ++i) header.append(char((v >> (24 - 8 * i)) & 0xFF));
  // Bit depth 8 and colour type 2, then 0 for compression, filter and interlace method. With the
  // eight bytes of width and height this makes the 13 bytes an IHDR chunk must have.
  header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));  // 8-bit RGB
  const QByteArray zlib = qCompress(rows).mid(4);  // qCompress puts the length before the zlib stream
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib) + pngChunk("IEND", {});
}

// The stored files that the seeded messages name and the seed cannot carry:
// the drawn picture for each missing picture, its bytes for any other file.
void putSeededFiles(FakeBackend& backend) {
  const QString bucket = s("forum-uploads");
  // Without the bucket there is nowhere to store the files, so the messages keep naming files that
  // are not there.
  if (!backend.storage().hasBucket(bucket)) return;
  QByteArray picture;
  for (const QJsonValue& v : backend.table(s("messages"))) {
    for (const QJsonValue& file : v.toObject().value(s("attachments")).toArray()) {
      const QString path = str(file.toObject(), "path");
      // A file already stored is kept, so a test can put its own bytes at a path before the
      // install.
      if (path.isEmpty() || backend.storage().object(bucket, path)) continue;
      const QString type = str(file.toObject(), "mime_type");
      // Drawn at most once, and only when some file is missing; the loop over every pixel is not
      // worth running otherwise.
      if (picture.isEmpty()) picture = finalKilometresPicture();
      backend.storage().putObject(bucket, path, picture, type.isEmpty() ? "image/png" : type.toUtf8());
    }
  }
}

}  // namespace

// Builds one mail row for each direct conversation of the rider. A first pass over the messages
// finds the newest of each conversation, and a second over the member rows joins it with the other
// member and the rider's read time. The rows come in the order of the member table, not by date.
QList<QJsonObject> fakeConversationMailRows(const FakeBackend& backend, const QString& riderId) {
  QList<QJsonObject> out;
  if (riderId.isEmpty()) return out;
  QHash<QString, QJsonObject> riders;
  for (const QJsonValue& v : backend.table(s("riders"))) riders.insert(str(v.toObject(), "id"), v.toObject());
  QHash<QString, QJsonObject> newest;
  for (const QJsonValue& v : backend.table(s("messages"))) {
    const QJsonObject m = v.toObject();
    // Deleted messages and replies inside a thread do not count as the newest. Qt's isNull is
    // false for a missing key, so a message needs both fields present as null to be seen here; the
    // insert defaults below provide them.
    if (!m.value(s("deleted_at")).isNull() || !m.value(s("thread_parent_id")).isNull()) continue;
    const QString id = str(m, "conversation_id");
    const auto it = newest.constFind(id);
    // With equal times the row later in the table wins.
    if (it == newest.constEnd() || fakeCompareValues(m.value(s("created_at")), it->value(s("created_at"))) >= 0)
      newest.insert(id, m);
  }
  const QJsonArray members = backend.table(s("conversation_members"));
  for (const QJsonValue& v : members) {
    const QJsonObject mine = v.toObject();
    if (str(mine, "rider_id") != riderId) continue;
    const QString id = str(mine, "conversation_id");
    const std::optional<QJsonObject> c = conversation(backend, id);
    if (!c || str(*c, "type") != u"direct") continue;
    QString other;
    for (const QJsonValue& m : members)
      if (str(m.toObject(), "conversation_id") == id && str(m.toObject(), "rider_id") != riderId)
        other = str(m.toObject(), "rider_id");
    // A conversation with no second member has nobody to show as its sender and gives no row.
    if (other.isEmpty()) continue;
    const QString name = str(riders.value(other), "display_name");
    const std::optional<QJsonObject> last =
        newest.contains(id) ? std::optional<QJsonObject>(newest.value(id)) : std::nullopt;
    QString preview;
    if (last) {
      preview = str(*last, "body").simplified();
      if (preview.isEmpty() && !last->value(s("attachments")).toArray().isEmpty()) preview = s("Sent a file");
      // The rider's own newest message is marked: a body "Ok\nsee you" gives "You: Ok see you".
      if (str(*last, "sender_id") == riderId) preview = QString(s("You: ") + preview);
    }
    const QJsonValue readAt = mine.value(s("last_read_at"));
    // The rider's own message never makes a conversation unread. Another's does when there is no
    // read time yet or when it is strictly newer, so a message at the very moment of reading
    // counts as read.
    const bool unread = last && str(*last, "sender_id") != riderId &&
                        (!readAt.isString() || fakeCompareValues(last->value(s("created_at")), readAt) > 0);
    QJsonObject row;
    row.insert(s("rider_id"), riderId);
    row.insert(s("kind"), s("conversation"));
    row.insert(s("case_key"), QString(s("conversation:") + id));
    row.insert(s("id"), id);
    row.insert(s("category"), s("chat"));
    row.insert(s("kind_tag"), s("chat"));
    row.insert(s("sender"), QJsonObject{{s("kind"), s("rider")}, {s("id"), other}, {s("name"), name}});
    // The row's second line is its subject: the newest message, as a chat
    // list shows it (the sender's name stands on the first line already).
    row.insert(s("subject"), preview.isEmpty() ? s("No messages yet") : preview);
    row.insert(s("preview"), preview);
    // An empty conversation is dated by its creation, so it still has a time to sort by.
    row.insert(s("event_at"), last ? last->value(s("created_at")) : c->value(s("created_at")));
    row.insert(s("unread"), unread);
    // These flags are the same for each conversation, as none of the tables read here holds a
    // value for them.
    row.insert(s("starred"), false);
    row.insert(s("archived"), false);
    row.insert(s("muted"), false);
    row.insert(s("hidden"), false);
    row.insert(s("sent"), false);
    row.insert(s("has_action"), false);
    row.insert(s("action_hint"), QJsonValue::Null);
    row.insert(s("labels"), QJsonArray());
    out.append(row);
  }
  return out;
}

// Sets the read time to now, from the same time function that dates new messages, which lets
// fakeConversationMailRows compare the two. A rider who is not a member gives false and changes
// nothing.
bool fakeMarkConversationRead(FakeBackend& backend, const QString& conversationId, const QString& riderId) {
  QJsonArray members = backend.table(s("conversation_members"));
  for (qsizetype i = 0; i < members.size(); ++i) {
    QJsonObject m = members[i].toObject();
    if (str(m, "conversation_id") != conversationId || str(m, "rider_id") != riderId) continue;
    m.insert(s("last_read_at"), fakeDatabaseTimeNow());
    members[i] = m;
    backend.setTable(s("conversation_members"), members);
    return true;
  }
  return false;
}

QString fakeDatabaseTimeNow() {
  const UtcTime now = clock().now();
  // Rounding down, not towards zero, keeps the remainder from being negative for times before
  // 1970.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(now);
  const qint64 micros = (now - seconds).count();
  const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds.time_since_epoch().count(), QTimeZone::utc());
  // The fraction is padded to six digits: 42 microseconds must read ".000042", as ".42" would mean
  // 420000. The fixed width and offset also let these texts sort in order of time.
  return at.toString(s("yyyy-MM-ddTHH:mm:ss")) + u'.' + QString::number(micros).rightJustified(6, u'0') + s("+00:00");
}

void installFakeDm(FakeBackend& backend) {
  FakeRest& rest = backend.rest();
  // Tables that exist already are left alone, so the seeded rows survive the install.
  for (const char* table : {"conversations", "conversation_members", "messages"})
    if (!rest.hasTable(s(table))) rest.setTable(s(table), {});
  // Neither column is unique alone: a rider is in many conversations and a conversation has
  // several members. The pair identifies the row.
  rest.setPrimaryKey(s("conversation_members"), {s("conversation_id"), s("rider_id")});
  rest.joinEmbed(s("conversation_members"), s("conversations"), s("conversation_id"), s("id"), false);
  rest.joinEmbed(s("conversation_members"), s("riders"), s("rider_id"), s("id"), false);
  rest.joinEmbed(s("messages"), s("riders"), s("sender_id"), s("id"), false);
  // The last argument is true for this join alone, the one where the embedded rows point back at
  // the outer row.
  rest.joinEmbed(s("riders"), s("rider_roles"), s("id"), s("rider_id"), true);
  rest.setInsertDefaults(s("messages"), [](QJsonObject& row) {
    const QJsonObject defaults{{s("created_at"), fakeDatabaseTimeNow()},
                               {s("body"), QJsonValue::Null},
                               {s("edited_at"), QJsonValue::Null},
                               {s("deleted_at"), QJsonValue::Null},
                               {s("thread_parent_id"), QJsonValue::Null},
                               {s("reactions"), QJsonObject{}},
                               {s("mentions"), QJsonArray{}},
                               {s("attachments"), QJsonArray{}},
                               {s("metadata"), QJsonObject{}}};
    // Only missing keys are filled, so a value the client sent is kept, an explicit null included.
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it)
      if (!row.contains(it.key())) row.insert(it.key(), it.value());
  });
  // Runs once, after the tables are sure to exist. Messages added later get no file from here.
  putSeededFiles(backend);
  backend.onRoute("GET", s("/rest/v1/conversation_members"),
                  [&backend](const FakeRequest& request) { return readMembers(backend, request); });
  backend.onRoute("GET", s("/rest/v1/conversations"),
                  [&backend](const FakeRequest& request) { return readConversations(backend, request); });
  backend.onRoute("GET", s("/rest/v1/messages"),
                  [&backend](const FakeRequest& request) { return readMessages(backend, request); });
  backend.onRoute("POST", s("/rest/v1/messages"),
                  [&backend](const FakeRequest& request) { return insertMessages(backend, request); });
  backend.onRoute("PATCH", s("/rest/v1/messages"),
                  [&backend](const FakeRequest& request) { return updateMessages(backend, request); });
  // A handler registered before the install stays in force, which lets a test give its own answer
  // to this procedure or the next.
  if (!backend.rpc().has(s("fn_open_or_create_direct")))
    backend.onRpc(s("fn_open_or_create_direct"), [&backend](const QJsonObject& args, const FakeRequest& request) {
      return openOrCreateDirect(backend, args, request);
    });
  if (!backend.rpc().has(s("fn_toggle_reaction")))
    backend.onRpc(s("fn_toggle_reaction"), [&backend](const QJsonObject& args, const FakeRequest& request) {
      return toggleReaction(backend, args, request);
    });
}

void scheduleFakeDmDemoReplies(FakeBackend& backend, int afterMs) {
  // One reply a conversation, from its other member, once a rider first opens it.
  auto* owner = new QObject(&backend);
  // Both are shared because the connected lambda outlives this function; they last as long as the
  // connection does.
  auto asked = std::make_shared<QSet<QString>>();
  auto timers = std::make_shared<std::vector<TimerHandle>>();
  FakeBackend* b = &backend;
  QObject::connect(&backend, &FakeBackend::requestReceived, owner, [b, owner, asked, timers, afterMs] {
    const FakeRequest request = b->lastRequest();
    if (request.method != "GET" || request.path != u"/rest/v1/messages" || request.userId.isEmpty()) return;
    const QString filter = request.queryValue(u"conversation_id");
    // Only a read of one conversation without a "created_at" condition counts as opening it, so
    // loading older or newer messages starts no reply.
    if (!filter.startsWith(u"eq.") || !request.queryValue(u"created_at").isEmpty()) return;
    const QString id = filter.mid(3);
    // The set is kept by conversation and not by rider, so whoever reads first uses up its one
    // reply. A read by someone outside the conversation does not.
    if (asked->contains(id) || !conversationsOf(*b, request.userId).contains(id)) return;
    // Noted before the timer starts, so a second read during the delay does not schedule another
    // reply.
    asked->insert(id);
    QString other;
    for (const QJsonValue& v : b->table(s("conversation_members")))
      if (str(v.toObject(), "conversation_id") == id && str(v.toObject(), "rider_id") != request.userId)
        other = str(v.toObject(), "rider_id");
    if (other.isEmpty()) return;
    // The owner is a child of the backend and goes with it. A timer that fires later finds the
    // guard empty and returns before it touches the raw backend pointer.
    QPointer<QObject> guard(owner);
    timers->push_back(clock().singleShot(std::chrono::milliseconds(afterMs), [b, guard, id, other] {
      // Whoever is signed in writes their own replies.
      if (!guard || !b->auth().demoMayPlay(other)) return;
      // The row is written straight into the table, past the insert defaults, so it has to carry
      // each field itself, the null ones included.
      QJsonObject row{{s("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                      {s("conversation_id"), id},
                      {s("sender_id"), other},
                      {s("body"), s("Just saw this. Sounds good, talk after the stage!")},
                      {s("created_at"), fakeDatabaseTimeNow()},
                      {s("edited_at"), QJsonValue::Null},
                      {s("deleted_at"), QJsonValue::Null},
                      {s("thread_parent_id"), QJsonValue::Null},
                      {s("reactions"), QJsonObject{}},
                      {s("mentions"), QJsonArray{}},
                      {s("attachments"), QJsonArray{}},
                      {s("metadata"), QJsonObject{}}};
      // Stored before it is announced, in the same order as insertMessages, so that a client
      // reloading on the event finds the message.
      QJsonArray rows = b->table(s("messages"));
      rows.append(row);
      b->setTable(s("messages"), rows);
      emitMessageChange(*b, "INSERT", row);
      // As any message does: a notice to the other members, which their
      // Messages list follows live.
      announceToMembers(*b, row);
      fakeDiscordDeliverMessage(*b, row);
    }));
  });
}

}  // namespace qor::test
