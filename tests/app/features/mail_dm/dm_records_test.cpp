/*
 * Checks how direct-message records are read from backend JSON and what they derive for display.
 * Most tests build a row from literal text, pass it through DmMessage::fromRow or
 * DmAttachment::fromJson, and compare the fields. Two kinds of bad input are kept apart: optional
 * lists drop the entries they cannot read, while a bad required or scalar field throws
 * RecordFormatError. The remaining tests cover values computed from a record already in hand:
 * initials, avatar colour, relative time, copies and the stored form of an attachment. No backend
 * or event loop is involved.
 */
#include "app/core/utils/record_format_error.h"
#include "app/features/mail_dm/models/dm_attachment.h"
#include "app/features/mail_dm/models/dm_message.h"
#include "app/features/mail_dm/models/dm_reactions.h"
#include "app/features/mail_dm/models/dm_user.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that does not parse gives an empty object here, not an error. Keep the literals valid JSON,
// because a typo in a row that is expected to throw would still throw, only for its missing
// fields.
QJsonObject object(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The extra text is spliced in after a comma, so it must be complete members without a leading
// comma or outer braces. For example "body":"hi" becomes a fourth member after created_at, and the
// empty default leaves just the three required ones.
QJsonObject messageRow(const char* extra = "") {
  QByteArray text = R"({"id":"m1","conversation_id":"c1","created_at":"2026-03-10T12:00:00.123456+00:00")";
  if (*extra) text += QByteArray(",") + extra;
  text += "}";
  return QJsonDocument::fromJson(text).object();
}

// An embedded rider wins over sender_id: with r7 in the column and r8 in the embed, the sender is
// r8. The embed may be an object or a one-element array. An empty array or a plain string counts
// as no embed, and a blank display name reads as Unknown.
TEST(DmRecordsTest, TheSenderComesFromTheEmbedOrTheSenderIdOrIsUnknown) {
  struct Case {
    const char* extra;
    const char* id;
    const char* name;
  } cases[] = {
      {R"("sender_id":"r7")", "r7", "Unknown"},
      {"", "00000000-0000-0000-0000-000000000000", "Unknown"},
      {R"("sender_id":"r7","riders":[{"id":"r8","display_name":"Ann Berg"}])", "r8", "Ann Berg"},
      {R"("sender_id":"r7","riders":{"id":"r8","display_name":"  "})", "r8", "Unknown"},
      {R"("sender_id":"r7","riders":[])", "r7", "Unknown"},
      {R"("sender_id":null,"riders":"x")", "00000000-0000-0000-0000-000000000000", "Unknown"},
  };
  for (const Case& c : cases) {
    const DmMessage m = DmMessage::fromRow(messageRow(c.extra));
    EXPECT_EQ(m.sender.id, QString::fromLatin1(c.id)) << c.extra;
    EXPECT_EQ(m.sender.displayName, QString::fromLatin1(c.name)) << c.extra;
    EXPECT_FALSE(m.sender.teamName) << c.extra;
    EXPECT_FALSE(m.sender.role) << c.extra;
    EXPECT_FALSE(m.pending);
  }
}

TEST(DmRecordsTest, TheSendersTeamAndMostSeniorRoleComeFromItsCurrentTeam) {
  const QJsonObject row = messageRow(R"("riders":{"id":"r1","display_name":"Mara Lind",
      "team_riders":[{"team_id":"old","role":"rider","status":"left","teams":{"name":"Old Club"}},
                     {"team_id":"t1","role":"rider","status":"active","teams":[{"name":"Harbour Flyers"}]}],
      "rider_roles":[{"role":"captain","scope_type":"team","scope_id":"t1"},
                     {"role":"manager","scope_type":"team","scope_id":"t1"},
                     {"role":"manager","scope_type":"team","scope_id":"old"}]})");
  // The map goes from rider id to current team id. Here r1 maps to t1, so the Old Club membership
  // and the role scoped to it are ignored. Of the two roles scoped to t1, manager outranks captain
  // although captain is listed first.
  const DmMessage placed = DmMessage::fromRow(row, {{"r1", "t1"}});
  EXPECT_EQ(placed.sender.teamName, QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(placed.sender.role, QStringLiteral("manager"));
  // Without the league's map there is no current team to place the sender in.
  const DmMessage unplaced = DmMessage::fromRow(row);
  EXPECT_FALSE(unplaced.sender.teamName);
  EXPECT_FALSE(unplaced.sender.role);
  // No role rows: the membership's own role.
  const DmMessage plain = DmMessage::fromRow(
      messageRow(R"("riders":{"id":"r1","team_riders":{"team_id":"t1","role":"coach","teams":{"name":"HF"}}})"),
      {{"r1", "t1"}});
  EXPECT_EQ(plain.sender.role, QStringLiteral("coach"));
}

TEST(DmRecordsTest, ReactionsMentionsAndFilesDropWhatTheyCannotRead) {
  const DmMessage m = DmMessage::fromRow(messageRow(R"(
      "body":null,
      "reactions":{"a":["r1",7,"r2"],"b":"r3"},
      "mentions":[{"type":"rider","value":"r9"},{"type":"role","value":"team"},"everyone","r10"],
      "attachments":[{"path":"c1/r1/1_a.png","name":"a.png","size":12.9},{"size":"big"},"x",{"url":"https://x/y"}])"));
  EXPECT_EQ(m.body, QString());
  // Reading a message row drops the number 7 from the list and drops "b" altogether, because its
  // value is not a list.
  EXPECT_EQ(m.reactions, (DmReactions{{"a", {"r1", "r2"}}}));
  EXPECT_TRUE(m.hasReactions());
  // Of the four mentions only riders remain: r9 from the typed object and r10 from the bare
  // string. The role mention and the bare "everyone" name no rider.
  EXPECT_EQ(m.mentions, (QStringList{"r9", "r10"}));
  // Four entries go in and two come out. The one whose size is text and the bare string are
  // skipped without failing the whole message.
  ASSERT_EQ(m.attachments.size(), 2);
  EXPECT_EQ(m.attachments[0].path, QStringLiteral("c1/r1/1_a.png"));
  EXPECT_EQ(m.attachments[0].size, 12);
  EXPECT_EQ(m.attachments[1].url, QStringLiteral("https://x/y"));
  EXPECT_EQ(m.attachments[1].name, QStringLiteral("attachment"));

  // Called directly, the reaction parser is more lenient than the row reader: the same input keeps
  // 7 as the text "7".
  EXPECT_EQ(reactionsFromJson(object(R"({"a":["r1",7,"r2"],"b":"r3"})")), (DmReactions{{"a", {"r1", "7", "r2"}}}));
  EXPECT_TRUE(reactionsFromJson(QJsonArray{1}).isEmpty());
  EXPECT_TRUE(DmMessage::fromRow(messageRow(R"("reactions":[1])")).reactions.isEmpty());
}

// Each row breaks one rule and is otherwise readable. A null body is accepted elsewhere in these
// tests, but a numeric one is an error, and so is an optional time that is present but unreadable.
TEST(DmRecordsTest, ARowWithoutItsRequiredFieldsFailsToRead) {
  const char* rows[] = {
      R"({"conversation_id":"c1","created_at":"2026-03-10T12:00:00Z"})",
      R"({"id":5,"conversation_id":"c1","created_at":"2026-03-10T12:00:00Z"})",
      R"({"id":"m1","created_at":"2026-03-10T12:00:00Z"})",
      R"({"id":"m1","conversation_id":"c1"})",
      R"({"id":"m1","conversation_id":"c1","created_at":"yesterday"})",
      R"({"id":"m1","conversation_id":"c1","created_at":"2026-03-10T12:00:00Z","body":3})",
      R"({"id":"m1","conversation_id":"c1","created_at":"2026-03-10T12:00:00Z","edited_at":"soon"})",
      R"({"id":"m1","conversation_id":"c1","created_at":"2026-03-10T12:00:00Z","riders":{"id":"r1","display_name":4}})",
  };
  for (const char* row : rows) EXPECT_THROW(DmMessage::fromRow(object(row)), RecordFormatError) << row;
}

TEST(DmRecordsTest, TheServersTimeTextIsKeptBesideTheLocalTime) {
  const DmMessage m = DmMessage::fromRow(messageRow(R"("edited_at":"2026-03-10T13:00:00Z","deleted_at":null)"));
  // QDateTime stops at milliseconds, so .123456 becomes .123 in createdAt. The text keeps all six
  // digits, which paging needs to use as an exact bound.
  EXPECT_EQ(m.createdAtText, QStringLiteral("2026-03-10T12:00:00.123456+00:00"));
  EXPECT_EQ(m.createdAt.toUTC(), QDateTime(QDate(2026, 3, 10), QTime(12, 0, 0, 123), QTimeZone::utc()));
  EXPECT_EQ(m.createdAt.timeSpec(), Qt::LocalTime);
  EXPECT_EQ(m.editedAt->toUTC(), QDateTime(QDate(2026, 3, 10), QTime(13, 0), QTimeZone::utc()));
  EXPECT_FALSE(m.deletedAt);
}

// Two or more words give the first character of the first and last word, so "jan de vries" is JV.
// A single word gives its first two characters, and a blank name gives two question marks.
TEST(DmRecordsTest, InitialsCutWhereAReaderSeesCharacters) {
  struct Case {
    QString name;
    QString initials;
  } cases[] = {
      {QStringLiteral("Mara Lind"), QStringLiteral("ML")},
      {QStringLiteral("  jan   de  vries "), QStringLiteral("JV")},
      {QStringLiteral("Tomas"), QStringLiteral("TO")},
      {QStringLiteral("X"), QStringLiteral("X")},
      {QStringLiteral("Unknown"), QStringLiteral("UN")},
      {QStringLiteral("   "), QStringLiteral("??")},
      // An emoji outside the basic plane is two code units: never cut in half.
      {QStringLiteral("\U0001F6B4\U0001F3FD Rider"), QStringLiteral("\U0001F6B4\U0001F3FDR")},
      {QStringLiteral("\U0001F525\U0001F525\U0001F525"), QStringLiteral("\U0001F525\U0001F525")},
      // A letter with a combining accent is one character.
      {QStringLiteral("E\u0301lodie Roux"), QStringLiteral("E\u0301R")},
      {QStringLiteral("\U0001F1F3\U0001F1F1"), QStringLiteral("\U0001F1F3\U0001F1F1")},
  };
  for (const Case& c : cases) {
    DmUser user = DmUser::unknown();
    user.displayName = c.name;
    EXPECT_EQ(user.initials(), c.initials) << c.name.toStdString();
  }
}

TEST(DmRecordsTest, TheAvatarColourFollowsTheId) {
  DmUser user = DmUser::unknown();
  EXPECT_EQ(user.avatarColor(), 0xFF4ADE80u);
  // With a multiplier of 31 per character: 97*961 + 98*31 + 99 = 96354.
  user.id = QStringLiteral("abc");  // hashes to 96354
  EXPECT_EQ(user.avatarColor(), 0xFF8B5CF6u);
  // Long ids wrap at 2^31 without overflowing.
  user.id = QString(500, QChar(u'\uFFFF'));
  const quint32 first = user.avatarColor();
  EXPECT_EQ(user.avatarColor(), first);
}

// The cases sit on both sides of each unit's edge: 59 seconds is still seconds and 60 is a minute,
// 86399 is 23 hours and 86400 a day. Parts of a unit are cut off, not rounded. A time slightly in
// the future, as clock skew can give, reads as just now.
TEST(DmRecordsTest, TimeAgoCountsWholeSeconds) {
  const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());
  struct Case {
    qint64 secondsAgo;
    const char* text;
  } cases[] = {{-2, "just now"}, {0, "just now"},    {9, "just now"},   {10, "10s ago"},
               {59, "59s ago"},  {60, "1m ago"},     {300, "5m ago"},   {3599, "59m ago"},
               {3600, "1h ago"}, {86399, "23h ago"}, {86400, "1d ago"}, {86400 * 9 + 5, "9d ago"}};
  DmMessage m = DmMessage::fromRow(messageRow());
  for (const Case& c : cases) {
    m.createdAt = now.addSecs(-c.secondsAgo).toLocalTime();
    EXPECT_EQ(m.timeAgo(now), QString::fromLatin1(c.text)) << c.secondsAgo;
  }
}

TEST(DmRecordsTest, CopyWithReplacesOnlyWhatItIsGiven) {
  const DmMessage m = DmMessage::fromRow(
      messageRow(R"("body":"hi","edited_at":"2026-03-10T13:00:00Z","sender_id":"r1","reactions":{"a":["r1"]})"));
  // A change left unset means keep the old value, so an empty set of changes gives an equal
  // message.
  EXPECT_EQ(m.copyWith({}), m);
  DmMessage::Changes changes;
  changes.body = QStringLiteral("hello");
  const DmMessage changed = m.copyWith(changes);
  EXPECT_EQ(changed.body, QStringLiteral("hello"));
  EXPECT_EQ(changed.editedAt, m.editedAt);
  EXPECT_EQ(changed.reactions, m.reactions);
  EXPECT_EQ(changed.sender, m.sender);
  EXPECT_EQ(changed.createdAtText, m.createdAtText);
}

TEST(DmRecordsTest, AnAttachmentIsStoredByExactlyOneAddress) {
  DmAttachment both = DmAttachment::fromJson(
      object(R"({"url":"https://x/a.png","path":"c/r/1_a.png","name":"a.png","mime_type":"image/png","width":3.7})"));
  EXPECT_TRUE(both.isImage());
  EXPECT_EQ(both.width, 3);
  // When both addresses are present the path is stored and the url left out. Width 3.7 is cut to
  // 3, and fields that were never given are not written.
  EXPECT_EQ(both.toJson(), object(R"({"path":"c/r/1_a.png","name":"a.png","mime_type":"image/png","width":3})"));
  const DmAttachment linked = DmAttachment::fromJson(object(R"({"url":"https://x/doc"})"));
  EXPECT_FALSE(linked.isImage());
  EXPECT_EQ(linked.toJson(), object(R"({"url":"https://x/doc","name":"attachment"})"));
  for (const char* bad : {R"({"name":5})", R"({"width":"3"})", R"({"url":[]})", R"({"size":true})"})
    EXPECT_THROW(DmAttachment::fromJson(object(bad)), RecordFormatError) << bad;
}

}  // namespace
}  // namespace qor
