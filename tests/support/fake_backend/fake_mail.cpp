/*
 * Answers the mail procedures of the fake backend from two of its tables, "mail_items" and
 * "mail_labels", and builds and seeds the rows they serve. Each handler first refuses a caller
 * without a user id, then works on rows whose "rider_id" is that caller. Listing and counting read
 * a merged view of stored mail and direct conversations, while flag and label changes go through
 * one helper that writes the stored rows back. Adding a mail also raises a notice; the flag and
 * label changes made here do not.
 */
#include "tests/support/fake_backend/fake_mail.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_dm.h"
#include "tests/support/fake_backend/fake_notifications.h"

#include <QDateTime>
#include <QJsonArray>
#include <QPointer>
#include <QUuid>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace qor::test {

namespace {

// Rows carry their reader in "rider_id", so what one reader stars, archives or hides leaves the
// other side's row of the same case as it was.
const QString kMail = QStringLiteral("mail_items");
const QString kLabels = QStringLiteral("mail_labels");

// The check for this comes before a table is read: an empty user id would otherwise match rows
// that have no "rider_id".
FakeReply notSignedIn() {
  return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
}

// A missing key or a value of another type reads as empty text, so callers compare without looking
// for the key first.
QString str(const QJsonObject& o, const char* key) {
  return o.value(QLatin1String(key)).toString();
}

// Microseconds since the epoch, as the hosted database compares times (a
// millisecond QDateTime would make rows within one millisecond equal); none
// for text that is no time.
std::optional<qint64> micros(const QString& text) {
  static const QRegularExpression fraction(QStringLiteral("(T\\d{2}:\\d{2}:\\d{2})[.,](\\d+)"));
  QString whole = text;
  qint64 part = 0;
  if (const QRegularExpressionMatch m = fraction.match(text); m.hasMatch()) {
    // The digits are cut or padded to six places before they are read as a number: ".5" gives
    // 500000 and ".1234567" gives 123456. Without the padding ".5" would count as 5 microseconds.
    part = m.captured(2).left(6).leftJustified(6, QLatin1Char('0')).toLongLong();
    // Only the fraction is taken out. An offset or a Z behind it stays in the text, so the time is
    // still read in its own zone.
    whole.replace(m.capturedStart(), m.capturedLength(), m.captured(1));
  }
  const QDateTime at = QDateTime::fromString(whole, Qt::ISODate);
  if (!at.isValid()) return std::nullopt;
  // Example: "1970-01-01T00:00:02.25Z" becomes 2 * 1000000 + 250000 = 2250000.
  return at.toSecsSinceEpoch() * 1000000 + part;
}

// Only a JSON true counts as set; a missing key, null or the text "true" reads as false.
bool flag(const QJsonObject& o, const char* key) {
  return o.value(QLatin1String(key)).toBool();
}

// Folds a kind tag into the wider group that the list filter and the unread counts use. A tag
// without an entry, "chat" among them, gives empty text, and the counts leave that out of their
// groups.
QString categoryOfTag(const QString& tag) {
  static const QHash<QString, QString> map{
      {"offer", "contracts"},      {"counter", "contracts"},  {"renewal", "contracts"}, {"application", "contracts"},
      {"release", "contracts"},    {"result", "results"},     {"race", "results"},     {"briefing", "results"},
      {"debrief", "team"},         {"training", "team"},      {"callup", "team"},      {"team_message", "team"},
      {"forward", "team"},         {"finance", "team"},       {"league", "league"},    {"season", "league"},
      {"account", "system"},
  };
  return map.value(tag);
}

// What a desk writes of a mail of a kind when the maker gives no words of
// its own: never the row's keys.
struct MailWords {
  QString subject, body;
};
MailWords wordsOfTag(const QString& tag) {
  static const QHash<QString, MailWords> words{
      {"offer", {"A transfer offer for you", "A club would like to sign you. Its terms are in this mail."}},
      {"counter", {"Your offer was countered", "The other side asks for other terms. They are in this mail."}},
      {"renewal", {"A renewal offer", "Your club offers to extend your contract. Its terms are in this mail."}},
      {"application", {"A new application", "A rider asks to join your team."}},
      {"release", {"A release request", "A rider asks to be released from your team."}},
      {"result", {"Race results are in", "The results of the latest race are in. Open them for the full classification."}},
      {"race", {"Line-up open", "The line-up for the next race is open. Pick your starters before it closes."}},
      {"briefing", {"Race briefing", "The briefing for the next race is out. Read it before the start."}},
      {"debrief", {"Race debrief", "Your team's debrief of the last race."}},
      {"training", {"Training plan", "Your coach has a training plan for you."}},
      {"callup", {"Race call-up", "You are called up for the next race."}},
      {"team_message", {"Message from your team", "Your team has news for you."}},
      {"forward", {"Forwarded mail", "A teammate forwarded you a mail."}},
      {"finance", {"Finance update", "Your club's money has moved. The ledger is in Finances."}},
      {"league", {"News from the League Office", "The League Office has news for every team."}},
      {"season", {"Season news", "The League Office has news of the season."}},
      {"account", {"About your account", "There is news about your account."}},
      {"chat", {"New message", "You have a new message."}},
  };
  // A tag without an entry gets these general words, so a row built for it still has a subject and
  // a body.
  return words.value(tag, MailWords{QStringLiteral("News from the league"), QStringLiteral("The league has news for you.")});
}

// The order of the tests matters. Conversations belong to "messages" alone and leave before the
// other folders are looked at. "starred" also shows archived and sent mail, so one row can be in
// several folders. An unknown or empty name falls through to the inbox, which is mail neither
// archived nor sent. Hidden rows are not sorted out here; the callers do that.
bool inFolder(const QJsonObject& row, const QString& folder) {
  const bool conversation = str(row, "kind") == u"conversation";
  const bool archived = flag(row, "archived");
  const bool sent = flag(row, "sent");
  if (folder == u"messages") return conversation;
  if (conversation) return false;
  if (folder == u"action") return flag(row, "has_action") && !archived && !sent;
  if (folder == u"starred") return flag(row, "starred");
  if (folder == u"sent") return sent;
  if (folder == u"archive") return archived;
  return !archived && !sent;
}

// The list format of a stored row.
QJsonObject listRow(const QJsonObject& row) {
  // Fields are picked by name, so a new one stays out of the lists until it is added here. A key
  // the row lacks is left out, not sent as null.
  QJsonObject out;
  for (const char* key : {"kind", "case_key", "id", "category", "sender", "subject", "preview", "event_at", "unread",
                          "starred", "archived", "has_action", "action_hint", "route", "kind_tag", "muted", "labels"})
    if (row.contains(QLatin1String(key))) out.insert(QLatin1String(key), row.value(QLatin1String(key)));
  return out;
}

QJsonObject itemRow(const QJsonObject& row) {
  // The reverse of listRow: whatever is not removed below passes, so extra fields put into a
  // stored row reach the reader without a change here.
  QJsonObject out = row;
  for (const char* key : {"rider_id", "unread", "hidden", "has_action", "action_hint", "preview", "kind",
                          "mail_category"})
    out.remove(QLatin1String(key));
  return out;
}

// A new mail reaches its reader as the notice the backend writes of it: the
// mail's subject and its first line, opening the mail. Changes of a mail's
// flags or labels are no notice: the reader made them.
void announce(FakeBackend& backend, const QJsonObject& mail) {
  QString body = str(mail, "preview");
  if (body.isEmpty()) body = str(mail, "body").section(u'\n', 0, 0);
  // A row that names its own route opens there. With a missing or null route the case "offers:7"
  // opens "/mail?case=offers:7".
  const QString route = mail.value(QStringLiteral("route")).isString()
                            ? str(mail, "route")
                            : QString(QStringLiteral("/mail?case=") + str(mail, "case_key"));
  // "category" is the row's own, which fakeMailRow fills with the kind tag, not the wider
  // "mail_category". The notice takes the mail's event time, not the clock, so both show the same
  // time.
  fakeNotify(backend, QJsonObject{{"rider_id", str(mail, "rider_id")},
                                  {"category", str(mail, "category")},
                                  {"title", str(mail, "subject")},
                                  {"body", body},
                                  {"route", route},
                                  {"metadata", QJsonObject{{"case_key", str(mail, "case_key")}}},
                                  {"dedup_count", 1},
                                  {"created_at", str(mail, "event_at")}});
}

// The caller's mail as the mail view reads it: the stored mail (each case as
// its row now stands) and the caller's direct conversations.
QList<QJsonObject> mailOf(const FakeBackend& backend, const QString& riderId) {
  QList<QJsonObject> out;
  for (const QJsonValue& v : backend.table(kMail)) {
    // The live case is built before the reader is checked, so the "rider_id" compared is that of
    // the row as it now stands.
    const QJsonObject row = fakeLiveMailCase(backend, v.toObject());
    if (str(row, "rider_id") == riderId) out << row;
  }
  out << fakeConversationMailRows(backend, riderId);
  return out;
}

// A value that is no array gives no keys, and the call then finds or changes nothing.
QStringList keysOf(const QJsonValue& v) {
  QStringList out;
  for (const QJsonValue& k : v.toArray()) out << k.toString();
  return out;
}

// Filters, sorts and cuts, in that order: cutting before the sort could drop newer mail in favour
// of older. A filter left empty lets rows pass, and the filters given must hold together.
FakeReply list(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return notSignedIn();
  const QString folder = args.value(QStringLiteral("p_folder")).toString();
  const QString category = args.value(QStringLiteral("p_category")).toString();
  const QString query = args.value(QStringLiteral("p_query")).toString().toLower();
  const QString before = args.value(QStringLiteral("p_before")).toString();
  const QString beforeKey = args.value(QStringLiteral("p_before_key")).toString();
  const QString from = args.value(QStringLiteral("p_from")).toString().toLower();
  const QString since = args.value(QStringLiteral("p_since")).toString();
  const QString label = args.value(QStringLiteral("p_label")).toString();
  // Kept as a JSON value because absent and false differ: absent means no filter, false means read
  // mail only.
  const QJsonValue unread = args.value(QStringLiteral("p_unread"));
  // A missing limit gives 50, 0 becomes 1 and 500 becomes 200.
  const int limit = std::clamp(args.value(QStringLiteral("p_limit")).toInt(50), 1, 200);
  // An empty or unreadable time gives no value, which switches its bound off; the first page is
  // asked for without "p_before".
  const std::optional<qint64> beforeAt = micros(before);
  const std::optional<qint64> sinceAt = micros(since);
  QList<QJsonObject> rows;
  for (const QJsonObject& row : mailOf(backend, request.userId)) {
    if (flag(row, "hidden") || !inFolder(row, folder)) continue;
    // Compares the group, such as "contracts", not the kind tag, such as "offer", that the list
    // sends as "category".
    if (!category.isEmpty() && str(row, "mail_category") != category) continue;
    const QString sender = row.value(QStringLiteral("sender")).toObject().value(QStringLiteral("name")).toString();
    // The query may match the subject or the sender's name, while "p_from" below looks at the name
    // alone. Both sides are lowered, so case does not matter.
    if (!query.isEmpty() && !str(row, "subject").toLower().contains(query) && !sender.toLower().contains(query))
      continue;
    if (!from.isEmpty() && !sender.toLower().contains(from)) continue;
    if (unread.isBool() && flag(row, "unread") != unread.toBool()) continue;
    if (!label.isEmpty() && !row.value(QStringLiteral("labels")).toArray().contains(label)) continue;
    // A row with an unreadable time counts as 1970. The sort below does the same; the two must
    // agree, or paging would skip or repeat such rows.
    const qint64 at = micros(str(row, "event_at")).value_or(0);
    // The bound is inclusive: a mail at exactly "p_since" stays.
    if (sinceAt && at < *sinceAt) continue;
    // Continues behind the last row of the page before. With the cursor at time T and key "b", a
    // row at T with key "a" is still to come, while "b" and "c" at T are skipped. Without
    // "p_before_key" every row at T is skipped, since no key is smaller than empty text.
    if (beforeAt && (at > *beforeAt || (at == *beforeAt && str(row, "case_key") >= beforeKey))) continue;
    rows << row;
  }
  // Newest first, then the greater case key. The key gives mails of the same microsecond a fixed
  // order between calls, and the cursor test above relies on exactly this order.
  std::sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
    const qint64 ta = micros(str(a, "event_at")).value_or(0);
    const qint64 tb = micros(str(b, "event_at")).value_or(0);
    if (ta != tb) return ta > tb;
    return str(a, "case_key") > str(b, "case_key");
  });
  QJsonArray out;
  for (const QJsonObject& row : rows.mid(0, limit)) out.append(listRow(row));
  return FakeReply::json(out);
}

// Applies `change` to the caller's rows whose key is in `keys`; the number changed.
int update(FakeBackend& backend, const QString& rider, const QStringList& keys,
           const std::function<bool(QJsonObject&)>& change) {
  // This is a copy of the stored table, so edits reach the backend only through setTable. The raw
  // rows are used, not the live ones, so what fakeLiveMailCase makes of a case is not written
  // back.
  QJsonArray rows = backend.table(kMail);
  int changed = 0;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject row = rows[i].toObject();
    if (str(row, "rider_id") != rider || !keys.contains(str(row, "case_key"))) continue;
    // The callback has to return true for its edit to be kept; after false the edited row is
    // dropped and not counted.
    if (change(row)) {
      rows[i] = row;
      ++changed;
    }
  }
  if (changed > 0) backend.setTable(kMail, rows);
  return changed;
}

// Walks the stored rows, not the keys: the answer comes in table order, a key given twice finds
// its mail once, and unknown or hidden mail is just absent. The sign-in check is left to the
// callers.
FakeReply items(FakeBackend& backend, const QStringList& keys, const FakeRequest& request, bool markRead) {
  QJsonArray out;
  for (const QJsonValue& v : backend.table(kMail)) {
    const QJsonObject row = fakeLiveMailCase(backend, v.toObject());
    if (str(row, "rider_id") == request.userId && !flag(row, "hidden") && keys.contains(str(row, "case_key")))
      out.append(itemRow(row));
  }
  // Marking comes after the answer is collected. The answer carries no "unread" field, so the
  // change does not show in it.
  if (markRead)
    update(backend, request.userId, keys, [](QJsonObject& row) {
      if (!flag(row, "unread")) return false;
      row.insert(QStringLiteral("unread"), false);
      return true;
    });
  return FakeReply::json(out);
}

FakeReply counts(FakeBackend& backend, const FakeRequest& request) {
  if (request.userId.isEmpty()) return notSignedIn();
  int unread = 0, action = 0, messages = 0;
  QHash<QString, int> groups;
  for (const QJsonObject& row : mailOf(backend, request.userId)) {
    if (flag(row, "hidden")) continue;
    // Conversations are done with here, so an unread one raises "messages_unread" and not the
    // inbox total.
    if (inFolder(row, QStringLiteral("messages"))) {
      if (flag(row, "unread")) ++messages;
      continue;
    }
    // Only mail waiting for the reader counts, so the number can be lower than the rows in the
    // "action" folder. It is independent of "unread": an unread mail of this kind raises both
    // numbers, a read one still raises this.
    if (inFolder(row, QStringLiteral("action")) &&
        row.value(QStringLiteral("action_hint")).toObject().value(QStringLiteral("state")) .toString() == u"your_turn")
      ++action;
    if (inFolder(row, QStringLiteral("inbox")) && flag(row, "unread")) {
      ++unread;
      groups[str(row, "mail_category")] += 1;
    }
  }
  QJsonObject g;
  for (auto it = groups.begin(); it != groups.end(); ++it)
    if (!it.key().isEmpty()) g.insert(it.key(), it.value());
  // Written after the groups, so the total holds this key. Two unread "contracts" mails and one
  // without a group give "contracts" 2 and "all" 3: the groups need not add up to the total.
  g.insert(QStringLiteral("all"), unread);
  QJsonObject answer;
  answer.insert("unread", unread);
  answer.insert("action", action);
  answer.insert("messages_unread", messages);
  answer.insert("groups", g);
  return FakeReply::json(answer);
}

FakeReply labels(FakeBackend& backend, const FakeRequest& request) {
  if (request.userId.isEmpty()) return notSignedIn();
  QJsonArray out;
  const QJsonArray mails = backend.table(kMail);
  for (const QJsonValue& v : backend.table(kLabels)) {
    const QJsonObject label = v.toObject();
    if (str(label, "rider_id") != request.userId) continue;
    // Archived and sent mail counts too, hidden mail does not. A label that is on no mail is still
    // listed, with 0.
    int count = 0;
    for (const QJsonValue& m : mails) {
      const QJsonObject row = m.toObject();
      if (str(row, "rider_id") == request.userId && !flag(row, "hidden") &&
          row.value(QStringLiteral("labels")).toArray().contains(str(label, "id")))
        ++count;
    }
    out.append(QJsonObject{{"id", str(label, "id")}, {"name", str(label, "name")}, {"count", count}});
  }
  return FakeReply::json(out);
}

// A name that has a handler keeps it, so a test that wants its own answer registers it before the
// install.
void installIfMissing(FakeBackend& backend, const QString& name, FakeRpcHandler handler) {
  if (!backend.rpc().has(name)) backend.onRpc(name, std::move(handler));
}

}  // namespace

// Builds a row but stores nothing; addFakeMail stores and announces it, and a test can overwrite
// fields in between. The defaults make an inbox mail from the race desk with nothing to act on, or
// a conversation for the tag "chat".
QJsonObject fakeMailRow(const QString& riderId, const QString& caseKey, const QString& kindTag, const QString& eventAt,
                        bool unread) {
  QJsonObject row;
  row.insert("rider_id", riderId);
  row.insert("kind", kindTag == u"chat" ? "conversation" : "mail");
  row.insert("case_key", caseKey);
  // One row a reader's mail: a case both sides of an offer read is two rows,
  // each with an id of its own.
  static const QUuid space(QStringLiteral("{5d1c6a52-43f0-4a7e-9a55-1f0c8e2b7d31}"));
  // The id is computed from reader and case key, not drawn at random, so the same pair gets the
  // same id in each run.
  row.insert("id", QUuid::createUuidV5(space, riderId + u'|' + caseKey).toString(QUuid::WithoutBraces));
  // The first and last parts of the key name the source: "offers:12" gives "offers" and "12". A
  // key without a colon is used whole for both.
  row.insert("source_table", caseKey.section(u':', 0, 0));
  row.insert("source_id", caseKey.section(u':', -1));
  row.insert("category", kindTag);
  row.insert("kind_tag", kindTag);
  row.insert("mail_category", categoryOfTag(kindTag));
  row.insert("sender", QJsonObject{{"kind", "desk"}, {"id", "race"}, {"name", "Race desk"}});
  const MailWords words = wordsOfTag(kindTag);
  row.insert("subject", words.subject);
  row.insert("preview", words.body.section(u'\n', 0, 0));
  row.insert("body", words.body);
  row.insert("event_at", eventAt);
  row.insert("unread", unread);
  row.insert("starred", false);
  row.insert("archived", false);
  row.insert("muted", false);
  row.insert("hidden", false);
  row.insert("sent", false);
  // Setting this to true puts the mail in the "action" folder. To be counted there as well,
  // "action_hint" must be an object whose "state" is "your_turn".
  row.insert("has_action", false);
  row.insert("action_hint", QJsonValue::Null);
  row.insert("labels", QJsonArray());
  row.insert("actions", QJsonArray());
  row.insert("history", QJsonArray());
  return row;
}

// The row is stored before the notice goes out, so the mail is there when the notice's route is
// followed. Case keys are not compared: adding a row twice stores and announces it twice.
void addFakeMail(FakeBackend& backend, const QJsonObject& row) {
  QJsonArray rows = backend.table(kMail);
  rows.append(row);
  backend.setTable(kMail, rows);
  announce(backend, row);
}

void installFakeMail(FakeBackend& backend) {
  // The handlers keep this pointer and run after this function has returned, so the backend must
  // stay at the same address as long as they can be called.
  FakeBackend* b = &backend;
  installIfMissing(backend, QStringLiteral("fn_mail_list"),
                   [b](const QJsonObject& args, const FakeRequest& r) { return list(*b, args, r); });
  installIfMissing(backend, QStringLiteral("fn_mail_items"), [b](const QJsonObject& args, const FakeRequest& r) {
    if (r.userId.isEmpty()) return notSignedIn();
    // Keys after the first 20 are dropped. Fetching several mails this way leaves them unread,
    // unlike opening one with "fn_mail_item".
    return items(*b, keysOf(args.value(QStringLiteral("p_case_keys"))).mid(0, 20), r, false);
  });
  installIfMissing(backend, QStringLiteral("fn_mail_item"), [b](const QJsonObject& args, const FakeRequest& r) {
    if (r.userId.isEmpty()) return notSignedIn();
    const FakeReply many = items(*b, {args.value(QStringLiteral("p_case_key")).toString()}, r, true);
    // The reply already holds the array as JSON text, so it is parsed again to take out its one
    // mail. A key that finds nothing answers null, not an error.
    const QJsonArray found = fakeParseJson(many.body).toArray();
    return FakeReply::json(found.isEmpty() ? QJsonValue(QJsonValue::Null) : found.first());
  });
  installIfMissing(backend, QStringLiteral("fn_mail_counts"),
                   [b](const QJsonObject&, const FakeRequest& r) { return counts(*b, r); });
  installIfMissing(backend, QStringLiteral("fn_mail_labels"),
                   [b](const QJsonObject&, const FakeRequest& r) { return labels(*b, r); });
  installIfMissing(backend, QStringLiteral("fn_mail_label_save"), [b](const QJsonObject& args, const FakeRequest& r) {
    if (r.userId.isEmpty()) return notSignedIn();
    const QString name = args.value(QStringLiteral("p_name")).toString().trimmed();
    // The name is trimmed first, so one made of blanks is refused too, and nothing is stored.
    if (name.isEmpty()) return FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("A label needs a name"));
    QJsonArray rows = b->table(kLabels);
    // The number runs over the labels of all riders: with two stored, the next is "label-3". Ids
    // stay distinct as long as label rows are only added.
    const QString id = QStringLiteral("label-") + QString::number(rows.size() + 1);
    rows.append(QJsonObject{{"id", id}, {"rider_id", r.userId}, {"name", name}});
    b->setTable(kLabels, rows);
    return FakeReply::json(QJsonObject{{"id", id}});
  });
  installIfMissing(backend, QStringLiteral("fn_mail_label_set"), [b](const QJsonObject& args, const FakeRequest& r) {
    if (r.userId.isEmpty()) return notSignedIn();
    const QString label = args.value(QStringLiteral("p_label")).toString();
    const bool on = args.value(QStringLiteral("p_on")).toBool();
    return FakeReply::json(update(*b, r.userId, keysOf(args.value(QStringLiteral("p_case_keys"))), [&](QJsonObject& row) {
      QJsonArray labels = row.value(QStringLiteral("labels")).toArray();
      const bool has = labels.contains(label);
      // A mail already in the wanted state is left alone and not counted, so repeating a call
      // answers 0.
      if (has == on) return false;
      // Removal runs from the end because taking an entry out moves the later ones down; it also
      // clears a label that is in the array more than once.
      if (on) labels.append(label);
      else
        for (qsizetype i = labels.size() - 1; i >= 0; --i)
          if (labels[i] == label) labels.removeAt(i);
      row.insert(QStringLiteral("labels"), labels);
      return true;
    }));
  });
  installIfMissing(backend, QStringLiteral("fn_mail_set"), [b](const QJsonObject& args, const FakeRequest& r) {
    if (r.userId.isEmpty()) return notSignedIn();
    return FakeReply::json(update(*b, r.userId, keysOf(args.value(QStringLiteral("p_case_keys"))), [&](QJsonObject& row) {
      bool changed = false;
      // A parameter that is missing or null leaves its field alone, so a call can star a mail
      // without touching the rest. "p_read" is stored the other way round: true writes "unread" as
      // false.
      const auto apply = [&](const char* param, const char* field, bool invert) {
        const QJsonValue v = args.value(QLatin1String(param));
        if (!v.isBool()) return;
        const bool value = invert ? !v.toBool() : v.toBool();
        if (row.value(QLatin1String(field)).toBool() != value) changed = true;
        row.insert(QLatin1String(field), value);
      };
      apply("p_read", "unread", true);
      apply("p_starred", "starred", false);
      apply("p_archived", "archived", false);
      apply("p_hidden", "hidden", false);
      apply("p_muted", "muted", false);
      // A row counts when a value flipped, and also when read, starred, archived or muted was
      // given with the value it already had. "p_hidden" alone counts only when it flips: hiding a
      // hidden mail answers 0.
      return changed || args.value(QStringLiteral("p_read")).isBool() || args.value(QStringLiteral("p_starred")).isBool() ||
             args.value(QStringLiteral("p_archived")).isBool() || args.value(QStringLiteral("p_muted")).isBool() ||
             (args.value(QStringLiteral("p_hidden")).isBool() && changed);
    }));
  });
  installIfMissing(backend, QStringLiteral("fn_mail_mark_conversation_read"),
                   [b](const QJsonObject& args, const FakeRequest& r) {
                     if (r.userId.isEmpty()) return notSignedIn();
                     const QString conversation = args.value(QStringLiteral("p_conversation")).toString();
                     const QString key = QStringLiteral("conversation:") + conversation;
                     // The stored row, if there is one, is marked here; the direct conversations
                     // that mailOf adds are not in this table, hence the separate call below. The
                     // reply is null whether or not something was unread.
                     update(*b, r.userId, {key}, [](QJsonObject& row) {
                       if (!flag(row, "unread")) return false;
                       row.insert(QStringLiteral("unread"), false);
                       return true;
                     });
                     fakeMarkConversationRead(*b, conversation, r.userId);
                     return FakeReply::json(QJsonValue::Null);
                   });
}

}  // namespace qor::test
