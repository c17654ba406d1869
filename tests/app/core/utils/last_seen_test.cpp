/*
 * Checks the wording for when a rider was last seen, from the exact time, from a coarse bucket,
 * and in the label that picks between them. Tests of exact times run on a virtual clock: they
 * first set the current time, then format a moment relative to it, so results do not depend on
 * when they run. Two of them also set the local zone, because the wording changes with the
 * calendar day and not only with elapsed time. The bucket and row-reading tests need no clock.
 */
#include "app/core/utils/last_seen.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/utils/iso_timestamp.h"
#include "app/core/widgets/people/last_seen_label.h"

#include "tests/app/core/utils/local_zone.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

using namespace std::chrono_literals;

// Ties test times to the virtual clock. ago() counts back from whatever the clock holds at the
// call, so setNowUtc() has to come first, and a negative duration gives a moment in the future.
class LastSeenTest : public test::VirtualTimeTest {
 protected:
  void setNowUtc(const QDateTime& t) { clock.setNow(fromDateTime(t)); }
  QDateTime ago(std::chrono::seconds s) const { return toDateTime(clock.now() - s); }
};

// Minutes and hours are rounded down, so 59 min 59 s still reads as 59 min, and the units change
// at exactly 60 s and 60 min. Future times share the text for the first minute.
TEST_F(LastSeenTest, RecentTimes) {
  setNowUtc(test::utc(2026, 3, 14, 15));
  EXPECT_EQ(formatLastSeenExact(ago(30s)), QStringLiteral("Just now"));
  EXPECT_EQ(formatLastSeenExact(ago(-30s)), QStringLiteral("Just now"));  // in the future
  EXPECT_EQ(formatLastSeenExact(ago(-3h)), QStringLiteral("Just now"));
  EXPECT_EQ(formatLastSeenExact(ago(59s)), QStringLiteral("Just now"));
  EXPECT_EQ(formatLastSeenExact(ago(60s)), QStringLiteral("1 min ago"));
  EXPECT_EQ(formatLastSeenExact(ago(59min)), QStringLiteral("59 min ago"));
  EXPECT_EQ(formatLastSeenExact(ago(59min + 59s)), QStringLiteral("59 min ago"));
  EXPECT_EQ(formatLastSeenExact(ago(60min)), QStringLiteral("1h ago"));
  EXPECT_EQ(formatLastSeenExact(ago(3h)), QStringLiteral("3h ago"));
  EXPECT_EQ(formatLastSeenExact(ago(14h + 59min)), QStringLiteral("14h ago"));  // 00:01 today
}

TEST_F(LastSeenTest, CalendarDays) {
  setNowUtc(test::utc(2026, 3, 14, 1));
  // Only two hours ago, but on the previous calendar day.
  EXPECT_EQ(formatLastSeenExact(ago(2h)), QStringLiteral("Yesterday"));
  // Days are counted by date, not in spans of 24 hours: this is 25 h 1 min before now, yet two
  // dates back.
  EXPECT_EQ(formatLastSeenExact(test::utc(2026, 3, 12, 23, 59)), QStringLiteral("2 days ago"));
  EXPECT_EQ(formatLastSeenExact(test::utc(2026, 3, 8, 12)), QStringLiteral("6 days ago"));
  // Seven dates back is where the relative wording stops and the date takes over.
  EXPECT_EQ(formatLastSeenExact(test::utc(2026, 3, 7, 12)), QStringLiteral("Mar 7"));
  EXPECT_EQ(formatLastSeenExact(test::utc(2026, 3, 5, 9)), QStringLiteral("Mar 5"));  // 9 days ago
  // The year is shown once it differs from the current one, even though this is just 74 days ago.
  EXPECT_EQ(formatLastSeenExact(test::utc(2025, 12, 30, 9)), QStringLiteral("Dec 30, 2025"));
  EXPECT_EQ(formatLastSeenExact(test::utc(2024, 3, 14, 9)), QStringLiteral("Mar 14, 2024"));
}

TEST_F(LastSeenTest, ParsedTimesCountByTheirOwnFields) {
  test::ScopedLocalZone zone("Europe/Copenhagen");
  // 00:30 on the 14th in Copenhagen; the time was 22:00 UTC on the 13th.
  setNowUtc(test::utc(2026, 3, 13, 23, 30));
  // Ninety minutes have passed, but the time falls on the 13th and local today is the 14th, so the
  // day wording wins over the hours.
  const auto parsed = parseIsoTimestamp(u"2026-03-13T22:00:00Z");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(formatLastSeenExact(*parsed), QStringLiteral("Yesterday"));
  // The same instant held in UTC fields of the same day as local now would read in hours.
  setNowUtc(test::utc(2026, 3, 14, 1));  // 02:00 local on the 14th
  EXPECT_EQ(formatLastSeenExact(*parseIsoTimestamp(u"2026-03-14T00:00:00Z")), QStringLiteral("1h ago"));
}

TEST_F(LastSeenTest, ADateAheadOfTodayAcrossZonesReadsInHours) {
  test::ScopedLocalZone zone("America/New_York");
  setNowUtc(test::utc(2026, 3, 14, 1));  // 21:00 on the 13th in New York
  // In UTC this time falls on the 14th while New York is still on the 13th. A date ahead of today
  // must not end up in the day wording, so the elapsed hour decides.
  EXPECT_EQ(formatLastSeenExact(*parseIsoTimestamp(u"2026-03-14T00:00:00Z")), QStringLiteral("1h ago"));
}

// Bucket names match exactly, so "Today" with a capital gives nothing, just like the empty and the
// missing bucket.
TEST(LastSeen, CoarseBuckets) {
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"just_now", QStringLiteral("Active now")},
      {"today", QStringLiteral("Active today")},
      {"this_week", QStringLiteral("Active this week")},
      {"this_month", QStringLiteral("Active this month")},
      {"older", QStringLiteral("Inactive")},
      {"never", std::nullopt},
      {"Today", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [bucket, text] : cases) EXPECT_EQ(formatLastSeenCoarse(QString::fromLatin1(bucket)), text) << bucket;
  EXPECT_EQ(formatLastSeenCoarse(std::nullopt), std::nullopt);
}

TEST(LastSeen, RowReading) {
  const auto row = RiderLastSeen::fromJson(
      QJsonDocument::fromJson(R"({"id":"r1","exact_last_seen_at":"2026-01-02T03:04:05Z","coarse_bucket":"today"})")
          .object());
  ASSERT_TRUE(row.exactLastSeenAt);
  // Comparing two QDateTime values compares instants, so the UTC form has to be checked on its
  // own.
  EXPECT_EQ(row.exactLastSeenAt->timeSpec(), Qt::UTC);
  EXPECT_EQ(*row.exactLastSeenAt, test::utc(2026, 1, 2, 3, 4, 5));
  EXPECT_EQ(row.coarseBucket, QStringLiteral("today"));

  // A null time and a bucket of the wrong type both read as absent. The number 3 does not become
  // the text "3".
  const auto empty =
      RiderLastSeen::fromJson(QJsonDocument::fromJson(R"({"exact_last_seen_at":null,"coarse_bucket":3})").object());
  EXPECT_FALSE(empty.exactLastSeenAt);
  EXPECT_FALSE(empty.coarseBucket);
}

// The exact time wins when both are given: three hours ago is shown although the bucket says
// "older".
TEST_F(LastSeenTest, LabelShowsExactThenCoarseThenNothing) {
  setNowUtc(test::utc(2026, 3, 14, 15));
  LastSeenLabel exact(ago(3h), QStringLiteral("older"));
  EXPECT_EQ(exact.text(), QStringLiteral("3h ago"));
  EXPECT_EQ(exact.textFont().pixelSize(), 12);
  EXPECT_EQ(exact.color(), QorColors::textMuted());

  LastSeenLabel coarse(std::nullopt, QStringLiteral("this_week"));
  EXPECT_EQ(coarse.text(), QStringLiteral("Active this week"));
  EXPECT_FALSE(coarse.isEmptyElement());

  // This bucket has no text, so the label counts as empty and its maximum size drops to zero,
  // which keeps it from taking room in a layout.
  LastSeenLabel never(std::nullopt, QStringLiteral("never"));
  EXPECT_TRUE(never.isEmptyElement());
  EXPECT_EQ(never.maximumSize(), QSize(0, 0));

  // Given a text later, the label takes room again.
  never.setLastSeen(std::nullopt, QStringLiteral("today"));
  EXPECT_EQ(never.text(), QStringLiteral("Active today"));
  EXPECT_GT(never.maximumWidth(), 0);

  QFont big;
  big.setPixelSize(20);
  // A font and a colour passed in replace the defaults of 12 pixels and the muted text colour seen
  // above.
  LastSeenLabel styled(std::nullopt, QStringLiteral("today"), nullptr, big, QColor(Qt::red));
  EXPECT_EQ(styled.textFont().pixelSize(), 20);
  EXPECT_EQ(styled.color(), QColor(Qt::red));
}

}  // namespace
}  // namespace qor
