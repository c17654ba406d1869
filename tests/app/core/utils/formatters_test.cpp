/*
 * Pins the exact text that the formatters give for amounts, counts, dates, language codes and
 * ordinals, mostly as tables of input and expected text. The number formats share one rounding
 * rule, halves away from zero, so a borderline amount shows the same in each of them. The time
 * tests change the process-wide default locale to show that it has no influence, and put the old
 * one back at the end.
 */
#include "app/core/utils/formatters.h"
#include "app/core/utils/language_names.h"
#include "app/core/utils/rounding.h"
#include "app/core/utils/time_labels.h"

#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <limits>

namespace qor {
namespace {

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. The integer form has an
// answer for every input here: NaN becomes 0, and values beyond 64 bits, such as 1e30, stop at the
// largest or smallest qint64, where a plain cast would be undefined.
TEST(Rounding, HalvesGoAwayFromZero) {
  EXPECT_EQ(roundHalfAwayFromZero(2.5), 3.0);
  EXPECT_EQ(roundHalfAwayFromZero(-2.5), -3.0);
  EXPECT_EQ(roundHalfAwayFromZero(-2.4), -2.0);
  EXPECT_EQ(roundHalfAwayFromZero(0.5), 1.0);
  EXPECT_EQ(roundHalfAwayFromZeroToInt(-0.5), -1);
  EXPECT_EQ(roundHalfAwayFromZeroToInt(65.5), 66);
  EXPECT_EQ(roundHalfAwayFromZeroToInt(std::nan("")), 0);
  EXPECT_EQ(roundHalfAwayFromZeroToInt(1e30), std::numeric_limits<qint64>::max());
  EXPECT_EQ(roundHalfAwayFromZeroToInt(-1e30), std::numeric_limits<qint64>::min());
}

// One amount, whether a plus sign is wanted, and the text expected for it.
struct CreditCase {
  double amount;
  bool signedAmount;
  const char* text;
};

class CreditsTest : public ::testing::TestWithParam<CreditCase> {};

TEST_P(CreditsTest, Formats) {
  EXPECT_EQ(formatCredits(GetParam().amount, GetParam().signedAmount), QString::fromLatin1(GetParam().text))
      << GetParam().amount;
}

// The sign is chosen after rounding: -0.4 becomes "0 LC" without a minus, and 0.4 with a sign
// wanted gets no plus. At 1e21 the amount is larger than a qint64 can hold, so its digits cannot
// come from a 64-bit integer. The literal ending in 993 has no exact double and is already 992
// before it is formatted. NaN and infinity read as zero.
INSTANTIATE_TEST_SUITE_P(Amounts, CreditsTest,
                         ::testing::Values(CreditCase{1234567.5, false, "1,234,568 LC"},
                                           CreditCase{-2500, false, "-2,500 LC"}, CreditCase{12, true, "+12 LC"},
                                           CreditCase{0, true, "0 LC"}, CreditCase{0, false, "0 LC"},
                                           CreditCase{-12, true, "-12 LC"}, CreditCase{999, false, "999 LC"},
                                           CreditCase{1000, false, "1,000 LC"}, CreditCase{100000, false, "100,000 LC"},
                                           CreditCase{-0.5, false, "-1 LC"}, CreditCase{-0.4, true, "0 LC"},
                                           CreditCase{0.4, true, "0 LC"}, CreditCase{2.5, false, "3 LC"},
                                           CreditCase{-1234.5, false, "-1,235 LC"},
                                           CreditCase{1e15, false, "1,000,000,000,000,000 LC"},
                                           CreditCase{1e21, false, "1,000,000,000,000,000,000,000 LC"},
                                           CreditCase{-9007199254740993.0, false, "-9,007,199,254,740,992 LC"},
                                           CreditCase{std::numeric_limits<double>::quiet_NaN(), true, "0 LC"},
                                           CreditCase{std::numeric_limits<double>::infinity(), false, "0 LC"}));

struct CompactCase {
  double amount;
  const char* text;
};

class CompactCreditsTest : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactCreditsTest, Formats) {
  EXPECT_EQ(formatCreditsCompact(GetParam().amount), QString::fromLatin1(GetParam().text)) << GetParam().amount;
}

// The unit is picked from the rounded value: 999.5 rounds to 1000 and becomes "1k", and 999500
// would be 1000k, so it moves up to "1.0M". Thousands have no decimal and millions have one.
// 1150000 must give 1.2M although the double 1.15 lies just below the half, so dividing by a
// million and then rounding is not enough. Above a million there is no larger unit and no
// grouping, as in "12345.7M".
INSTANTIATE_TEST_SUITE_P(
    Amounts, CompactCreditsTest,
    ::testing::Values(CompactCase{999, "999 LC"}, CompactCase{999.4, "999 LC"}, CompactCase{999.5, "1k LC"},
                      CompactCase{1000, "1k LC"}, CompactCase{1499, "1k LC"}, CompactCase{1500, "2k LC"},
                      CompactCase{2500, "3k LC"}, CompactCase{999499, "999k LC"}, CompactCase{999500, "1.0M LC"},
                      CompactCase{1150000, "1.2M LC"}, CompactCase{1149999, "1.1M LC"}, CompactCase{1250000, "1.3M LC"},
                      CompactCase{-2300000, "-2.3M LC"}, CompactCase{-1500, "-2k LC"}, CompactCase{-999, "-999 LC"},
                      CompactCase{-0.4, "0 LC"}, CompactCase{0, "0 LC"}, CompactCase{12345678901.0, "12345.7M LC"},
                      CompactCase{std::numeric_limits<double>::quiet_NaN(), "0 LC"}));

// The dash stands for a missing amount; a present zero is still written as a number.
TEST(Credits, OrDash) {
  EXPECT_EQ(formatCreditsOrDash(std::nullopt), QStringLiteral("\u2014"));
  EXPECT_EQ(formatCreditsOrDash(1500.0), QStringLiteral("1,500 LC"));
  EXPECT_EQ(formatCreditsOrDash(0.0), QStringLiteral("0 LC"));
}

// The grouping of credits without the unit, for figures shown beside them.
TEST(Formatters, WholeNumbersGroupLikeCredits) {
  const std::pair<double, const char*> cases[] = {{0, "0"},           {-0.4, "0"},        {999, "999"},
                                                  {1000, "1,000"},    {37362, "37,362"},  {-2500, "-2,500"},
                                                  {1234567.5, "1,234,568"}, {std::nan(""), "0"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(formatWholeNumber(value), QString::fromLatin1(text)) << value;
    // The finite check stands first because llround has no defined result for NaN. Values that
    // round to zero, such as -0.4, are left to the tables.
    if (std::isfinite(value) && std::llround(value) != 0) {
      EXPECT_EQ(formatCredits(value), QString::fromLatin1(text) + QStringLiteral(" LC")) << value;
    }
  }
}

// A count and its noun agree: one is singular, every other count plural.
TEST(Formatters, CountsAgreeWithTheirNoun) {
  // Just the exact count 1 takes the singular, so -1 is plural. The number is grouped like any
  // other, as 1250 shows.
  const std::pair<qint64, const char*> cases[] = {
      {0, "0 riders"}, {1, "1 rider"}, {2, "2 riders"}, {-1, "-1 riders"}, {1250, "1,250 riders"}};
  for (const auto& [count, text] : cases)
    EXPECT_EQ(formatCount(count, QStringLiteral("rider"), QStringLiteral("riders")), QString::fromLatin1(text)) << count;
}

// One clock for every label: 24-hour, whatever the system locale says.
TEST(TimeLabels, TwentyFourHourAndFixedEnglish) {
  // A default-constructed QLocale copies the current default, which is what has to be restored at
  // the end.
  const QLocale before;
  // In this locale a system time format would write 9:05 PM, so an expected "21:05" shows that the
  // locale is ignored.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(formatTimeOfDay(QTime(21, 5)), QStringLiteral("21:05"));
  EXPECT_EQ(formatTimeOfDay(QTime(0, 30)), QStringLiteral("00:30"));
  EXPECT_EQ(formatDateAndTime(QDateTime(QDate(2025, 3, 5), QTime(15, 7), Qt::LocalTime)),
            QStringLiteral("Mar 5, 2025 15:07"));
  QLocale::setDefault(before);
}

// One form for a date and one for a date with its time, whatever locale the
// machine runs: the date-time is the date, a blank and the 24-hour clock.
TEST(TimeLabels, OneDateFormAndOneDateTimeForm) {
  const QLocale before;
  // A moment with its two expected texts. The last row holds an invalid date-time, which gives
  // empty text in both forms.
  struct Case {
    QDateTime at;
    const char* date;
    const char* dateTime;
  };
  const Case cases[] = {
      {QDateTime(QDate(2026, 12, 10), QTime(9, 0), Qt::LocalTime), "Dec 10, 2026", "Dec 10, 2026 09:00"},
      {QDateTime(QDate(2026, 5, 18), QTime(21, 30), Qt::LocalTime), "May 18, 2026", "May 18, 2026 21:30"},
      {QDateTime(QDate(2027, 1, 2), QTime(0, 5), Qt::LocalTime), "Jan 2, 2027", "Jan 2, 2027 00:05"},
      {QDateTime(), "", ""},
  };
  for (const QLocale& machine : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English,
                                                                                      QLocale::UnitedKingdom)}) {
    QLocale::setDefault(machine);
    for (const Case& c : cases) {
      EXPECT_EQ(formatDate(c.at), QString::fromUtf8(c.date)) << c.date;
      // The overload for a plain date must agree with the one for a date-time, also for the
      // invalid date of the last row.
      EXPECT_EQ(formatDate(c.at.date()), QString::fromUtf8(c.date)) << c.date;
      EXPECT_EQ(formatDateAndTime(c.at), QString::fromUtf8(c.dateTime)) << c.dateTime;
    }
  }
  // An instant is written on the local day it falls on.
  const QDateTime lateUtc(QDate(2026, 7, 14), QTime(23, 30), Qt::UTC);
  // Two hours east of UTC, 23:30 on the 14th is 01:30 on the 15th, so the label must name the
  // 15th. The expected side converts to local time as well, which makes the check hold in whatever
  // zone the machine is set to.
  EXPECT_EQ(formatDate(lateUtc), formatDate(lateUtc.toLocalTime().date()));
  QLocale::setDefault(before);
}

TEST(LanguageName, EnglishNamesOfStoredCodes) {
  // Blanks around the code, its case and a region after "-" or "_" do not matter: "pt-br" is
  // looked up as "pt". Unknown codes and whole words such as "english" give empty text, not the
  // input back.
  const std::pair<const char*, const char*> cases[] = {
      {"en", "English"}, {"DA", "Danish"}, {" fr ", "French"}, {"pt-br", "Portuguese"}, {"de_CH", "German"}, {"", ""},
      {"zz", ""},        {"english", ""},  {"e", ""}};
  for (const auto& [code, name] : cases)
    EXPECT_EQ(languageName(QString::fromLatin1(code)), QString::fromLatin1(name)) << code;
}

// The last two digits are looked at before the last one: 111 ends in 11 and takes "th", while 101
// and 1021 take "st". Negative numbers take the suffix of their size. The smallest qint64 has no
// positive counterpart, so flipping its sign would overflow; it ends in 08 and takes "th".
TEST(Ordinal, Suffixes) {
  const std::pair<qint64, const char*> cases[] = {{1, "1st"},
                                                  {2, "2nd"},
                                                  {3, "3rd"},
                                                  {4, "4th"},
                                                  {0, "0th"},
                                                  {11, "11th"},
                                                  {12, "12th"},
                                                  {13, "13th"},
                                                  {21, "21st"},
                                                  {22, "22nd"},
                                                  {23, "23rd"},
                                                  {101, "101st"},
                                                  {111, "111th"},
                                                  {112, "112th"},
                                                  {1013, "1013th"},
                                                  {1021, "1021st"},
                                                  {-1, "-1st"},
                                                  {-11, "-11th"},
                                                  {std::numeric_limits<qint64>::min(), "-9223372036854775808th"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(ordinal(n), QString::fromLatin1(text)) << n;
}

}  // namespace
}  // namespace qor
