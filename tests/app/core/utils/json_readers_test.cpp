/*
 * Pins down which JSON values the readers turn into a number, text, time or flag, and which give
 * nothing. The table suites hold JSON source text, which json() parses into a QJsonValue for the
 * reader, and the optional that comes back is compared with the expected one, so a wrong value and
 * a wrongly missing one both fail. The integer table runs two readers over the same rows to show
 * where they part. Undefined values cannot be written as JSON, so those cases are built in code.
 * The date test fixes the process's local zone first, because its expected fields depend on it.
 */
#include "app/core/utils/json_readers.h"

#include "tests/app/core/utils/local_zone.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// A value as the backend would send it: parsed from JSON text, so integers
// keep their exact 64-bit form the way QJsonDocument reads them.
QJsonValue json(const char* text) {
  // A Qt JSON document holds an array or an object at its top, so a bare value is wrapped to
  // parse: 3 becomes [3], and at(0) takes it out again.
  const QByteArray doc = QByteArray("[") + text + "]";
  QJsonParseError error;
  const QJsonDocument parsed = QJsonDocument::fromJson(doc, &error);
  // The fatal ASSERT macros need a void function, so a parse error is recorded here and the code
  // goes on. at(0) on the then empty array gives an Undefined value.
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return parsed.array().at(0);
}

// One input with the answers of both integer readers, where nullopt means the reader must give
// nothing. The input is JSON source, so a text case carries its own escaped quotes: "42" is a
// number and "\"42\"" is a text.
struct IntCase {
  const char* json;
  std::optional<qint64> loose;
  std::optional<qint64> orNull;
};

class IntReaderTest : public ::testing::TestWithParam<IntCase> {};

// Both checks are non-fatal, so a row that breaks both readers reports both, and the streamed
// source tells which row it was.
TEST_P(IntReaderTest, ReadsAsTheRuleSays) {
  const QJsonValue v = json(GetParam().json);
  EXPECT_EQ(readIntLoose(v), GetParam().loose) << "readIntLoose " << GetParam().json;
  EXPECT_EQ(readIntOrNull(v), GetParam().orNull) << "readIntOrNull " << GetParam().json;
}

// The edges matter most here. 9007199254740993 is 2^53 + 1, which would come back as
// 9007199254740992 after a detour through a double. As a text, 9223372036854775808 is one above
// the 64-bit maximum and gives nothing, while the same digits with a minus sign are exactly the
// minimum and are read. A sign may stand before the hex prefix, so "-0x10" is -16.
INSTANTIATE_TEST_SUITE_P(
    Values, IntReaderTest,
    ::testing::Values(
        IntCase{"3", 3, 3}, IntCase{"-3", -3, -3}, IntCase{"0", 0, 0},
        // Numbers truncate toward zero, not down.
        IntCase{"3.9", 3, 3}, IntCase{"-3.9", -3, -3}, IntCase{"-0.5", 0, 0}, IntCase{"1e3", 1000, 1000},
        // Integers beyond a double's 53 bits stay exact.
        IntCase{"9007199254740993", 9007199254740993LL, 9007199254740993LL},
        IntCase{"9223372036854775807", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
        IntCase{"-9223372036854775808", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()},
        // Out of range for a 64-bit integer: nothing rather than a wrapped value.
        IntCase{"1e19", std::nullopt, std::nullopt}, IntCase{"-1e300", std::nullopt, std::nullopt},
        // Texts count only for the loose reader.
        IntCase{"\"42\"", 42, std::nullopt}, IntCase{"\" 42 \"", 42, std::nullopt},
        IntCase{"\"\\t-17\\n\"", -17, std::nullopt}, IntCase{"\"+5\"", 5, std::nullopt},
        IntCase{"\"0x1F\"", 31, std::nullopt}, IntCase{"\"0X1f\"", 31, std::nullopt},
        IntCase{"\"-0x10\"", -16, std::nullopt}, IntCase{"\"4.5\"", std::nullopt, std::nullopt},
        IntCase{"\"1e3\"", std::nullopt, std::nullopt}, IntCase{"\"\"", std::nullopt, std::nullopt},
        IntCase{"\"  \"", std::nullopt, std::nullopt}, IntCase{"\"0x\"", std::nullopt, std::nullopt},
        IntCase{"\"12abc\"", std::nullopt, std::nullopt}, IntCase{"\"1 2\"", std::nullopt, std::nullopt},
        IntCase{"\"1,000\"", std::nullopt, std::nullopt}, IntCase{"\"--1\"", std::nullopt, std::nullopt},
        IntCase{"\"9223372036854775808\"", std::nullopt, std::nullopt},
        IntCase{"\"-9223372036854775808\"", std::numeric_limits<qint64>::min(), std::nullopt},
        IntCase{"true", std::nullopt, std::nullopt}, IntCase{"false", std::nullopt, std::nullopt},
        IntCase{"null", std::nullopt, std::nullopt}, IntCase{"[1]", std::nullopt, std::nullopt},
        IntCase{"{\"a\":1}", std::nullopt, std::nullopt}));

// Looking up a missing key yields an Undefined value, which is a different kind from the JSON null
// in the table above, so it needs its own check.
TEST(IntReaders, AbsentValueIsNothing) {
  const QJsonObject row;
  EXPECT_FALSE(readIntLoose(row.value(u"missing")));
  EXPECT_FALSE(readIntOrNull(row.value(u"missing")));
  EXPECT_EQ(readIntOrNull(QJsonValue(7.99)), 7);  // a double built in code, not parsed
}

// The expected double is compared exactly, without a tolerance, so a new row needs a literal that
// rounds to the same double as the text, as 0.03 does for "+3E-2".
struct DoubleCase {
  const char* json;
  std::optional<double> expected;
};

class DoubleReaderTest : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleReaderTest, ReadsAsTheRuleSays) {
  EXPECT_EQ(readDouble(json(GetParam().json)), GetParam().expected) << GetParam().json;
}

// Texts are read here with an exponent, which the integer readers refuse, but hex is refused here.
// Digits may be missing on one side of the point ("-.5", "5.") but not on both ("."). A text too
// large for a double, such as "1e999", gives nothing rather than infinity, and the spelled-out NaN
// and infinity texts give nothing too.
INSTANTIATE_TEST_SUITE_P(Values, DoubleReaderTest,
                         ::testing::Values(DoubleCase{"7", 7.0}, DoubleCase{"-2.25", -2.25}, DoubleCase{"1e300", 1e300},
                                           DoubleCase{"\"1e3\"", 1000.0}, DoubleCase{"\" 2.5 \"", 2.5},
                                           DoubleCase{"\"-.5\"", -0.5}, DoubleCase{"\"5.\"", 5.0},
                                           DoubleCase{"\"+3E-2\"", 0.03}, DoubleCase{"\"42\"", 42.0},
                                           DoubleCase{"\"abc\"", std::nullopt}, DoubleCase{"\"\"", std::nullopt},
                                           DoubleCase{"\"1,5\"", std::nullopt}, DoubleCase{"\"1,000\"", std::nullopt},
                                           DoubleCase{"\"0x10\"", std::nullopt}, DoubleCase{"\"NaN\"", std::nullopt},
                                           DoubleCase{"\"Infinity\"", std::nullopt},
                                           DoubleCase{"\"inf\"", std::nullopt}, DoubleCase{"\"1e999\"", std::nullopt},
                                           DoubleCase{"\"1e\"", std::nullopt}, DoubleCase{"\".\"", std::nullopt},
                                           DoubleCase{"true", std::nullopt}, DoubleCase{"null", std::nullopt},
                                           DoubleCase{"[]", std::nullopt}));

// Whitespace decides whether a text counts as blank but is not stripped from the result, so "  a
// " keeps its four spaces. Numbers and flags are not converted to text.
TEST(StringReader, KeepsNonBlankTextsAsTheyAre) {
  EXPECT_EQ(readNonBlankString(json("\"  a  \"")), QStringLiteral("  a  "));
  EXPECT_EQ(readNonBlankString(json("\"x\"")), QStringLiteral("x"));
  EXPECT_FALSE(readNonBlankString(json("\"   \"")));
  EXPECT_FALSE(readNonBlankString(json("\"\\t\\n\"")));
  EXPECT_FALSE(readNonBlankString(json("\"\"")));
  EXPECT_FALSE(readNonBlankString(json("5")));
  EXPECT_FALSE(readNonBlankString(json("true")));
  EXPECT_FALSE(readNonBlankString(json("null")));
  EXPECT_FALSE(readNonBlankString(QJsonValue(QJsonValue::Undefined)));
}

// The two readers agree on the instant and differ in how it is held: readDateTime keeps a
// designated zone as UTC, while readLocalDateTime converts to local time.
TEST(DateTimeReaders, ZoneDesignatorGivesUtcAndNoneGivesLocal) {
  test::ScopedLocalZone zone("Europe/Copenhagen");
  const auto instant = readDateTime(json("\"2024-03-31T01:00:00Z\""));
  ASSERT_TRUE(instant);
  EXPECT_EQ(instant->timeSpec(), Qt::UTC);
  EXPECT_EQ(*instant, test::utc(2024, 3, 31, 1));

  const auto local = readLocalDateTime(json("\"2024-03-31T01:00:00Z\""));
  ASSERT_TRUE(local);
  EXPECT_EQ(local->timeSpec(), Qt::LocalTime);
  // Comparing epoch milliseconds shows that the conversion changed only the displayed fields:
  // 01:00 UTC and 03:00 in Copenhagen are one moment.
  EXPECT_EQ(local->toMSecsSinceEpoch(), instant->toMSecsSinceEpoch());
  EXPECT_EQ(local->time(), QTime(3, 0));  // summer time began at 01:00 UTC that day

  // A date without a time has no zone designator, so it is read as local midnight of that day.
  const auto day = readDateTime(json("\"2024-03-31\""));
  ASSERT_TRUE(day);
  EXPECT_EQ(day->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(day->date(), QDate(2024, 3, 31));
  EXPECT_EQ(day->time(), QTime(0, 0));

  EXPECT_FALSE(readDateTime(json("\"yesterday\"")));
  EXPECT_FALSE(readDateTime(json("1711846800000")));
  EXPECT_FALSE(readDateTime(json("null")));
  // The text has the right shape but names a day that does not exist, and it must not roll over
  // into March.
  EXPECT_FALSE(readLocalDateTime(json("\"2024-02-30\"")));
}

TEST(BoolReader, OnlyJsonTrueIsTrue) {
  EXPECT_TRUE(readStrictBool(json("true")));
  // Each of these is a value that a looser conversion might take for true, or a plain false. The
  // text "true" and the number 1 are refused as well.
  for (const char* other : {"false", "\"true\"", "1", "\"1\"", "null", "[true]", "{}"})
    EXPECT_FALSE(readStrictBool(json(other))) << other;
  EXPECT_FALSE(readStrictBool(QJsonValue(QJsonValue::Undefined)));
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// Like readIntLoose, this reader truncates numbers and trims whole-number texts, but it refuses
// hex: "0x10" gives nothing here. The text "3.5" also gives nothing, although the number 3.9 is
// cut to 3.
TEST(IntReaders, TruncatingReadsWholeTextsAndTruncatesNumbers) {
  const struct {
    QJsonValue value;
    std::optional<qint64> expected;
  } cases[] = {
      {QJsonValue(7), 7},          {QJsonValue(3.9), 3},          {QJsonValue(-3.9), -3},
      {QJsonValue(" 12 "), 12},    {QJsonValue("-4"), -4},        {QJsonValue("3.5"), std::nullopt},
      {QJsonValue("0x10"), std::nullopt}, {QJsonValue("abc"), std::nullopt}, {QJsonValue(true), std::nullopt},
      {QJsonValue(1e20), std::nullopt},   {QJsonValue(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(readIntTruncating(c.value), c.expected) << c.value.toVariant().toString().toStdString();
  // An object is accepted even though its value is a number, while an array or a bare text is not
  // a map at all.
  EXPECT_TRUE(readStringMap(QJsonObject{{"a", 1}}));
  EXPECT_FALSE(readStringMap(QJsonArray{1}));
  EXPECT_FALSE(readStringMap(QJsonValue("x")));
}

}  // namespace
}  // namespace qor
