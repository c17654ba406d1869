/*
 * Checks the functions that fold server data into the list of messages a thread holds: an older
 * page, a changed row and a deleted row. The update and delete functions return an optional, empty
 * when nothing applies and otherwise a whole new list, while the list passed in stays as it was.
 * The tests build lists from bare ids and compare the ids that come back, so order and duplicates
 * count as well as membership.
 */
#include "app/features/mail_dm/models/dm_thread_merge.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Malformed JSON does not fail here: Qt yields a null document, and the function under test would
// receive an empty object.
QJsonObject object(const QByteArray& text) {
  return QJsonDocument::fromJson(text).object();
}

// Conversation, sender and time are the same for each message built here, so an expected order
// rests on list position and not on created_at.
DmMessage message(const QString& id, const QString& body = QStringLiteral("b")) {
  return DmMessage::fromRow(QJsonObject{{"id", id},
                                        {"conversation_id", "c1"},
                                        {"body", body},
                                        {"created_at", "2026-03-10T12:00:00Z"},
                                        {"sender_id", "r1"}});
}

QStringList idsOf(const QList<DmMessage>& list) {
  QStringList ids;
  for (const DmMessage& m : list) ids.append(m.id);
  return ids;
}

QList<DmMessage> messages(std::initializer_list<const char*> ids) {
  QList<DmMessage> out;
  for (const char* id : ids) out.append(message(QString::fromLatin1(id)));
  return out;
}

TEST(DmThreadMergeTest, AnOlderPageAddsOnlyWhatTheThreadDoesNotHold) {
  struct Case {
    const char* what;
    QList<DmMessage> loaded, older;
    QStringList expected;
  } cases[] = {
      {"overlap of three",
       messages({"d", "e", "f", "g"}),
       messages({"a", "b", "c", "d", "e", "f"}),
       {"a", "b", "c", "d", "e", "f", "g"}},
      {"all held", messages({"a", "b"}), messages({"a", "b"}), {"a", "b"}},
      {"empty page", messages({"a"}), {}, {"a"}},
      // The page's own duplicates are the server's and stay.
      {"duplicates inside the page", messages({"c"}), messages({"a", "a", "c"}), {"a", "a", "c"}},
  };
  // In the first case d, e and f are already held, so only a, b and c go in front of d to g.
  for (const Case& c : cases) EXPECT_EQ(idsOf(prependOlderMessages(c.loaded, c.older)), c.expected) << c.what;

  // Pending own messages keep their place at the end.
  QList<DmMessage> loaded = messages({"b"});
  DmMessage pending = message(QStringLiteral("local-1"));
  pending.pending = true;
  loaded.append(pending);
  EXPECT_EQ(idsOf(prependOlderMessages(loaded, messages({"a", "b"}))), (QStringList{"a", "b", "local-1"}));
}

TEST(DmThreadMergeTest, AnUpdateChangesTheHeldMessageOrNothing) {
  QList<DmMessage> loaded = messages({"a", "b", "c"});
  // The rows carry only a sender_id, so the name and the edit time are set by hand; an update that
  // overwrites them then shows.
  DmUser resolved = DmUser::unknown();
  resolved.id = QStringLiteral("r1");
  resolved.displayName = QStringLiteral("Mara Lind");
  loaded[1] = loaded[1].copyWith({.sender = resolved});
  loaded[1].editedAt = QDateTime(QDate(2026, 3, 10), QTime(12, 30), QTimeZone::utc());
  const QList<DmMessage> before = loaded;

  struct NoChange {
    const char* what;
    QByteArray row;
  } none[] = {
      {"not held", R"({"id":"z","conversation_id":"c1","created_at":"2026-03-10T12:00:00Z"})"},
      {"numeric id", R"({"id":5,"conversation_id":"c1","created_at":"2026-03-10T12:00:00Z"})"},
      {"unreadable", R"({"id":"b","conversation_id":"c1","created_at":"not a time"})"},
  };
  // The unreadable row names b, which is held, so its time alone must get it refused.
  for (const NoChange& c : none) EXPECT_FALSE(applyMessageUpdate(loaded, object(c.row))) << c.what;

  // A deletion can arrive as an update with deleted_at set, and then b leaves the list instead of
  // being changed.
  const auto deleted = applyMessageUpdate(
      loaded, object(R"({"id":"b","conversation_id":"c1","body":"b","created_at":"2026-03-10T12:00:00Z",
                         "deleted_at":"2026-03-10T12:05:00Z"})"));
  ASSERT_TRUE(deleted);
  EXPECT_EQ(idsOf(*deleted), (QStringList{"a", "c"}));

  const auto edited = applyMessageUpdate(
      loaded, object(R"({"id":"b","conversation_id":"c1","sender_id":"r1","body":null,"edited_at":null,
                         "created_at":"2026-03-11T00:00:00Z","reactions":{"x":["r2"]},
                         "attachments":[{"path":"c1/r1/1_a.png"}]})"));
  ASSERT_TRUE(edited);
  const DmMessage& b = (*edited)[1];
  EXPECT_EQ(b.body, QString());
  EXPECT_EQ(b.reactions, (DmReactions{{"x", {"r2"}}}));
  ASSERT_EQ(b.attachments.size(), 1);
  EXPECT_EQ(b.sender.displayName, QStringLiteral("Mara Lind"));  // the row's sender is unresolved
  EXPECT_EQ(b.editedAt, before[1].editedAt);                     // a null edit time never clears it
  // The row says 11 March, yet the message keeps its 10 March time.
  EXPECT_EQ(b.createdAt, before[1].createdAt);
  EXPECT_EQ(loaded, before);  // the input is untouched
}

TEST(DmThreadMergeTest, ADeleteTakesOutEveryCopyOfAHeldId) {
  // With a held twice, removing only the first match would leave b and a.
  QList<DmMessage> loaded = messages({"a", "b", "a"});
  EXPECT_FALSE(applyMessageDelete(loaded, object(R"({"id":"other-conversation"})")));
  EXPECT_FALSE(applyMessageDelete(loaded, object(R"({"id":1})")));
  const auto left = applyMessageDelete(loaded, object(R"({"id":"a"})"));
  ASSERT_TRUE(left);
  EXPECT_EQ(idsOf(*left), (QStringList{"b"}));
  EXPECT_EQ(loaded.size(), 3);
}

}  // namespace
}  // namespace qor
