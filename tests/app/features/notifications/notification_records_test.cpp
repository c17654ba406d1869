// How the notification records read the backend's rows: defaults for what is
// absent or null, a failure for a value of the wrong type, and the words and
// times they show.
#include "app/core/account/notification_prefs_service.h"
#include "app/core/utils/last_seen.h"
#include "app/features/notifications/screens/notification_prefs_screen.h"
#include "app/features/notifications/services/notification_devices_service.h"
#include "app/features/notifications/services/notifications_service.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Malformed JSON gives an empty object here, not an error, so a typo in a literal would test an
// empty row in place of the intended one.
QJsonObject row(const char* json) {
  return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(NotificationPrefsRecord, ReadsDefaultsForAbsentAndNullAndFailsOnWrongTypes) {
  const NotificationPrefs none = NotificationPrefs::fromRow({});
  EXPECT_EQ(none, NotificationPrefs{});
  // The comparison above would hold whatever the defaults were, so these lines pin the values
  // themselves: both channels on, the mutes and the digest off.
  EXPECT_TRUE(none.inAppEnabled && none.pushEnabled);
  EXPECT_FALSE(none.muteDm || none.muteTask || none.muteRaceLifecycle || none.muteTeam || none.emailDigestEnabled);
  // This setting has three states: an absent column stays unset and is not read as off.
  EXPECT_FALSE(none.discordDmEnabled.has_value());

  // A null column is present in the object but counts as absent, so push_enabled falls back to
  // true and does not turn into false.
  const NotificationPrefs nulls = NotificationPrefs::fromRow(row(R"({"push_enabled":null,"mute_dm":null})"));
  EXPECT_TRUE(nulls.pushEnabled);
  EXPECT_FALSE(nulls.muteDm);

  // Each value is the opposite of its default, so a column that fromRow skipped would show up
  // below.
  const NotificationPrefs set = NotificationPrefs::fromRow(
      row(R"({"in_app_enabled":false,"push_enabled":false,"email_digest_enabled":true,"mute_dm":true,
              "mute_task":true,"mute_race_lifecycle":true,"mute_team":true,"discord_dm_enabled":false})"));
  EXPECT_FALSE(set.inAppEnabled || set.pushEnabled);
  EXPECT_TRUE(set.emailDigestEnabled && set.muteDm && set.muteTask && set.muteRaceLifecycle && set.muteTeam);
  // An empty optional does not equal false, so this also proves that the stored false was read.
  EXPECT_EQ(set.discordDmEnabled, false);

  // Each row holds one bad column and leaves the rest to their defaults, so only that column can
  // cause the throw. Neither "true" nor 1 is converted to a bool.
  for (const char* bad : {R"({"push_enabled":"true"})", R"({"mute_team":1})", R"({"discord_dm_enabled":"no"})"})
    EXPECT_ANY_THROW(NotificationPrefs::fromRow(row(bad))) << bad;
}

TEST(NotificationPrefsRecord, WritesTheSevenPageColumnsAndCopiesOnlyWhatChanges) {
  NotificationPrefs p;
  // Set on purpose: toJson must leave this value out, so a page save does not write the Discord
  // column.
  p.discordDmEnabled = true;
  const QJsonObject json = p.copyWith({.muteDm = true}).toJson();
  // QJsonObject returns its keys sorted, so the expected list has to be alphabetical.
  EXPECT_EQ(json.keys(), (QStringList{"email_digest_enabled", "in_app_enabled", "mute_dm", "mute_race_lifecycle",
                                      "mute_task", "mute_team", "push_enabled"}));
  EXPECT_EQ(json.value("mute_dm"), true);
  // A change to false must count as a change, while fields not named keep the value they have in
  // p.
  const NotificationPrefs changed = p.copyWith({.pushEnabled = false, .muteTeam = true});
  EXPECT_FALSE(changed.pushEnabled);
  EXPECT_TRUE(changed.muteTeam);
  EXPECT_TRUE(changed.inAppEnabled);
  EXPECT_EQ(changed.discordDmEnabled, true);
}

TEST(NotificationCategoryWords, MatchTheStoredWordExactlyOrGiveOther) {
  const struct {
    // No word at all and an empty word are separate cases, and both give other.
    std::optional<QString> word;
    NotificationCategory category;
  } cases[] = {
      {QStringLiteral("dm"), NotificationCategory::dm},
      {QStringLiteral("race_lifecycle"), NotificationCategory::raceLifecycle},
      {QStringLiteral("data_export"), NotificationCategory::dataExport},
      {QStringLiteral("transfer_offer_decision"), NotificationCategory::transferOfferDecision},
      {QStringLiteral("league_office"), NotificationCategory::leagueOffice},
      {QStringLiteral("other"), NotificationCategory::other},
      {QStringLiteral("Data_Export"), NotificationCategory::other},
      {QStringLiteral("DATA_EXPORT"), NotificationCategory::other},
      {QStringLiteral(""), NotificationCategory::other},
      {QStringLiteral("data_export "), NotificationCategory::other},
      {std::nullopt, NotificationCategory::other},
  };
  for (const auto& c : cases)
    EXPECT_EQ(notificationCategoryFromSql(c.word), c.category) << c.word.value_or("<none>").toStdString();
  // Every kind reads back from its own word.
  for (int i = 0; i <= static_cast<int>(NotificationCategory::other); ++i) {
    // The loop needs the kinds to run from 0 without gaps and other to stay last; a kind added
    // after it would go unchecked. A kind whose word is not read back comes out as other and fails
    // with its index.
    const auto kind = static_cast<NotificationCategory>(i);
    EXPECT_EQ(notificationCategoryFromSql(notificationCategorySql(kind)), kind) << i;
  }
}

TEST(NotificationItemRecord, ReadsRowsAndFailsOnAMissingIdOrAWrongType) {
  // The count is written as 3.0 because JSON has a single number type; it must still read as the
  // whole number 3.
  const NotificationItem full = NotificationItem::fromRow(
      row(R"({"id":"n1","category":"data_export","title":"Ready","body":"Your export","route":"/settings/privacy",
              "metadata":{"job":"j1"},"dedup_count":3.0})"));
  EXPECT_EQ(full.id, "n1");
  EXPECT_EQ(full.category, NotificationCategory::dataExport);
  EXPECT_EQ(full.title, "Ready");
  EXPECT_EQ(full.body, "Your export");
  EXPECT_EQ(full.route, "/settings/privacy");
  EXPECT_EQ(full.metadata.value("job"), "j1");
  EXPECT_EQ(full.dedupCount, 3);

  // The id alone makes a valid row: a missing title becomes empty text, while a missing body or
  // route stays unset.
  const NotificationItem bare = NotificationItem::fromRow(row(R"({"id":"n2"})"));
  EXPECT_EQ(bare.title, "");
  EXPECT_EQ(bare.category, NotificationCategory::other);
  EXPECT_FALSE(bare.body || bare.route || bare.dedupCount);
  EXPECT_TRUE(bare.metadata.isEmpty());

  // Apart from the first two rows, which test the id itself, each has a valid id, so the throw
  // comes from the other column. A category of 3 fails, though an unknown word would only give
  // other: the type is strict, the vocabulary is not.
  for (const char* bad : {R"({"title":"no id"})", R"({"id":7})", R"({"id":"n","title":5})",
                          R"({"id":"n","metadata":"x"})", R"({"id":"n","dedup_count":"3"})",
                          R"({"id":"n","category":3})"})
    EXPECT_ANY_THROW(NotificationItem::fromRow(row(bad))) << bad;
}

TEST(NotificationDeviceRecord, NeedsIdPlatformAndATime) {
  const NotificationDevice d = NotificationDevice::fromRow(
      row(R"({"id":"d1","platform":"windows","device_label":null,"last_seen_at":"2026-12-29T10:00:00Z"})"));
  EXPECT_EQ(d.platform, "windows");
  EXPECT_FALSE(d.label.has_value());
  // QDateTime compares moments, so this checks that the Z suffix was read as UTC.
  EXPECT_EQ(d.lastSeenAt, QDateTime(QDate(2026, 12, 29), QTime(10, 0), Qt::UTC));
  // One required field is missing or bad in each row. "yesterday" has the right type but is no
  // time, and it fails too.
  for (const char* bad : {R"({"platform":"web","last_seen_at":"2026-12-29T10:00:00Z"})",
                          R"({"id":"d","last_seen_at":"2026-12-29T10:00:00Z"})", R"({"id":"d","platform":"web"})",
                          R"({"id":"d","platform":"web","last_seen_at":"yesterday"})"})
    EXPECT_ANY_THROW(NotificationDevice::fromRow(row(bad))) << bad;
}

TEST(NotificationAgoText, WordsHowLongAgo) {
  // The current time is passed in, so the wording does not depend on the clock of the machine.
  const QDateTime now(QDate(2027, 1, 1), QTime(12, 0), Qt::UTC);
  const struct {
    // A negative value lies in the future: -600 is ten minutes ahead and still reads "a moment
    // ago". Minutes round to the nearest, so 100 s (1.67) gives 2 and 150 s (2.5) gives 3, but 47
    // hours (1.96 days) stays "a day ago".
    qint64 secondsAgo;
    const char* text;
  } cases[] = {
      {-600, "a moment ago"},        {44, "a moment ago"},         {60, "a minute ago"},          {100, "2 minutes ago"},
      {150, "3 minutes ago"},        {44 * 60, "44 minutes ago"},  {60 * 60, "about an hour ago"},
      {2 * 3600, "2 hours ago"},     {47 * 3600, "a day ago"},     {3 * 86400, "3 days ago"},
      {45 * 86400, "about a month ago"}, {100 * 86400, "3 months ago"}, {400 * 86400, "about a year ago"},
      {1000 * 86400, "3 years ago"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(timeAgoText(now.addSecs(-c.secondsAgo), now), QString::fromLatin1(c.text)) << c.secondsAgo;
}

}  // namespace
}  // namespace qor::test
