/*
 * Pins which timestamp forms parseIsoTimestamp accepts and which kind of time each one yields.
 * Text with a zone becomes an instant in UTC, text without one stays local wall time, and a date
 * alone is local midnight. Any other form gives no value at all, not a best guess. The local cases
 * fix the zone first, so that their UTC results do not depend on the machine.
 */
#include "app/core/utils/iso_timestamp.h"

#include "tests/app/core/utils/local_zone.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::utc;

struct InstantCase {
  const char* text;
  QDateTime expected;  // UTC
};

class IsoInstantTest : public ::testing::TestWithParam<InstantCase> {};

// The time spec is checked by itself because QDateTime compares instants: the same moment held as
// local time would still be equal.
TEST_P(IsoInstantTest, ReadsTheInstantInUtc) {
  const auto parsed = parseIsoTimestamp(QString::fromLatin1(GetParam().text));
  ASSERT_TRUE(parsed.has_value()) << GetParam().text;
  EXPECT_EQ(parsed->timeSpec(), Qt::UTC);
  EXPECT_EQ(*parsed, GetParam().expected) << GetParam().text;
  EXPECT_EQ(parsed->toMSecsSinceEpoch(), GetParam().expected.toMSecsSinceEpoch());
}

// The offset is subtracted to reach UTC: 03:00 at +02:00 is 01:00, and 20:30 at -04:30 is 01:00 on
// the next day. The offset may be written with a colon, without one, or as hours alone.
INSTANTIATE_TEST_SUITE_P(
    Forms, IsoInstantTest,
    ::testing::Values(InstantCase{"2024-03-31T01:00:00Z", utc(2024, 3, 31, 1)},
                      InstantCase{"2024-03-31 01:00:00Z", utc(2024, 3, 31, 1)},
                      InstantCase{"2024-03-31T01:00Z", utc(2024, 3, 31, 1)},
                      InstantCase{"2024-03-31T01:00:00.5Z", utc(2024, 3, 31, 1, 0, 0, 500)},
                      InstantCase{"2024-03-31T01:00:00.123Z", utc(2024, 3, 31, 1, 0, 0, 123)},
                      // Digits finer than a millisecond are dropped, never rounded up.
                      InstantCase{"2024-03-31T01:00:00.123999Z", utc(2024, 3, 31, 1, 0, 0, 123)},
                      InstantCase{"2024-12-31T23:59:59.999999Z", utc(2024, 12, 31, 23, 59, 59, 999)},
                      InstantCase{"2024-03-31T03:00:00+02:00", utc(2024, 3, 31, 1)},
                      InstantCase{"2024-03-31T03:00:00+0200", utc(2024, 3, 31, 1)},
                      InstantCase{"2024-03-31T03:00:00+02", utc(2024, 3, 31, 1)},
                      InstantCase{"2024-03-30T20:30:00-04:30", utc(2024, 3, 31, 1)},
                      InstantCase{"2024-03-31 01:00:00.654321+00:00", utc(2024, 3, 31, 1, 0, 0, 654)},
                      // An offset that moves the instant across a day, a month and a year.
                      InstantCase{"2025-01-01T00:30:00+01:00", utc(2024, 12, 31, 23, 30)},
                      InstantCase{"2024-02-29T12:00:00Z", utc(2024, 2, 29, 12)}));

TEST(IsoTimestamp, WithoutZoneIsLocalWallTime) {
  test::ScopedLocalZone zone("Europe/Copenhagen");
  const auto parsed = parseIsoTimestamp(u"2024-07-05T21:00:00");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(parsed->date(), QDate(2024, 7, 5));
  EXPECT_EQ(parsed->time(), QTime(21, 0));
  EXPECT_EQ(parsed->toUTC(), utc(2024, 7, 5, 19));  // Copenhagen is two hours ahead in summer

  // The fraction is a decimal part of a second, not a count of milliseconds: ".25" means 250 ms,
  // not 25.
  const auto fraction = parseIsoTimestamp(u"2024-07-05 21:00:00.25");
  ASSERT_TRUE(fraction);
  EXPECT_EQ(fraction->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(fraction->time(), QTime(21, 0, 0, 250));
}

TEST(IsoTimestamp, DateAloneIsLocalMidnight) {
  test::ScopedLocalZone zone("America/New_York");
  const auto parsed = parseIsoTimestamp(u"2024-03-31");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(parsed->date(), QDate(2024, 3, 31));
  EXPECT_EQ(parsed->time(), QTime(0, 0));
  // New York is four hours behind UTC on this day, so its midnight is 04:00 UTC.
  EXPECT_EQ(parsed->toUTC(), utc(2024, 3, 31, 4));
}

class IsoRejectTest : public ::testing::TestWithParam<const char*> {};

TEST_P(IsoRejectTest, GivesNothing) {
  // Read as UTF-8, unlike the accepted forms, because one of the bad texts holds full-width
  // digits. QChar counts those as digits, so the parser has to insist on ASCII ones.
  EXPECT_FALSE(parseIsoTimestamp(QString::fromUtf8(GetParam())).has_value()) << GetParam();
}

// The whole text must match, so a blank before or after it is enough to refuse it. Six fraction
// digits are accepted above, but seven are refused here. Values are checked as well as shape: 29
// February fails in 2023, an offset stops short of 24 hours and of 60 minutes, and neither hour 24
// nor second 60 is taken.
INSTANTIATE_TEST_SUITE_P(
    BadForms, IsoRejectTest,
    ::testing::Values("", "2024", "2024-03", "2024-3-31", "24-03-31", "20240331", "2024/03/31", "2024-03-31T",
                      "2024-03-31T01", "2024-03-31T1:00:00Z", "2024-03-31t01:00:00Z", "2024-03-31_01:00:00Z",
                      "2024-03-31T01:00:00z", "2024-03-31T01:00:00.Z", "2024-03-31T01:00:00.1234567Z",
                      "2024-03-31T01:00:00,5Z", "2024-03-31T01:00:00+2", "2024-03-31T01:00:00+02:0",
                      "2024-03-31T01:00:00+02:", "2024-03-31T01:00:00+02:60", "2024-03-31T01:00:00+24:00",
                      "2024-03-31T01:00:00 Z", "2024-03-31T01:00:00Z ", " 2024-03-31T01:00:00Z",
                      "2024-03-31T01:00:00ZZ", "2024-02-30", "2023-02-29T00:00:00Z", "2024-13-01", "2024-00-10",
                      "2024-03-31T24:00:00Z", "2024-03-31T23:60:00Z", "2024-03-31T23:59:60Z", "0000-01-01",
                      "２０２４-03-31", "abc", "2024-03-31T01:00:00+01:00x"));

}  // namespace
}  // namespace qor
