#include "lib/base/checked_number.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace qor {
namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// The value of "v" in a JSON text, as the parser gives it (integers kept exact).
QJsonValue parsed(const char* number) {
  return QJsonDocument::fromJson(QByteArray(R"({"v":)") + number + "}").object().value("v");
}

TEST(CheckedNumberTest, NumbersTruncateAndMeetTheRangeAsTheRuleSays) {
  struct Case {
    const char* json;
    std::optional<int> saturated;
    std::optional<int> refused;
  };
  const Case cases[] = {
      {"12.9", 12, 12},
      {"-12.9", -12, -12},
      {"-0.5", 0, 0},
      {"2147483647.9", kIntMax, kIntMax},
      {"2147483648", kIntMax, std::nullopt},
      {"-2147483648.7", kIntMin, kIntMin},
      {"-2147483649", kIntMin, std::nullopt},
      {"1e20", kIntMax, std::nullopt},
      {"-1e308", kIntMin, std::nullopt},
      {"\"3\"", std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt},
      {"null", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(jsonInteger<int>(parsed(c.json), OutOfRange::saturate), c.saturated);
    EXPECT_EQ(jsonInteger<int>(parsed(c.json), OutOfRange::refuse), c.refused);
  }
}

TEST(CheckedNumberTest, SixtyFourBitIntegersKeepEveryDigitAndStopAtTheRange) {
  EXPECT_EQ(jsonInteger(parsed("9007199254740993"), OutOfRange::refuse), 9007199254740993LL);
  EXPECT_EQ(jsonInteger(parsed("9223372036854775807"), OutOfRange::refuse), kMax);
  EXPECT_EQ(jsonInteger(parsed("-9223372036854775808"), OutOfRange::refuse), kMin);
  EXPECT_EQ(jsonInteger(parsed("9223372036854775808"), OutOfRange::refuse), std::nullopt);
  EXPECT_EQ(jsonInteger(parsed("9223372036854775808"), OutOfRange::saturate), kMax);
  EXPECT_EQ(jsonInteger(parsed("-1e19"), OutOfRange::saturate), kMin);
  EXPECT_EQ(truncateChecked<qint64>(std::numeric_limits<double>::infinity(), OutOfRange::saturate), kMax);
  EXPECT_EQ(truncateChecked<qint64>(std::numeric_limits<double>::quiet_NaN(), OutOfRange::saturate), std::nullopt);
  // Whole numbers only where a field must be an integer.
  EXPECT_EQ(jsonWholeInteger(parsed("12.5"), OutOfRange::saturate), std::nullopt);
  EXPECT_EQ(jsonWholeInteger(parsed("1e20"), OutOfRange::refuse), std::nullopt);
  EXPECT_EQ(jsonWholeInteger(parsed("-40"), OutOfRange::refuse), -40);
}

TEST(CheckedNumberTest, IntegerLiteralsInText) {
  struct Case {
    const char* text;
    std::optional<qint64> saturated;
    std::optional<qint64> refused;
  };
  const Case cases[] = {
      {" 3600 ", 3600, 3600},
      {"-0x1F", -31, -31},
      {"+7", 7, 7},
      {"9223372036854775807", kMax, kMax},
      {"-9223372036854775808", kMin, kMin},
      {"9223372036854775808", kMax, std::nullopt},
      {"-99999999999999999999", kMin, std::nullopt},
      {"12.5", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"1 000", std::nullopt, std::nullopt},
      {"--1", std::nullopt, std::nullopt},
      {"0x", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(integerFromText(text, OutOfRange::saturate), c.saturated);
    EXPECT_EQ(integerFromText(text, OutOfRange::refuse), c.refused);
  }
  EXPECT_EQ(jsonIntegerOrText<int>(QJsonValue("4294967296"), OutOfRange::saturate), kIntMax);
  EXPECT_EQ(jsonIntegerOrText<int>(QJsonValue("4294967296"), OutOfRange::refuse), std::nullopt);
}

TEST(CheckedNumberTest, ArithmeticAndTimesSaturate) {
  EXPECT_EQ(saturatingAdd(kMax - 1, 5), kMax);
  EXPECT_EQ(saturatingAdd(kMin + 1, -5), kMin);
  EXPECT_EQ(saturatingAdd(40, 2), 42);
  EXPECT_EQ(saturatingSub(5, kMin), kMax);
  EXPECT_EQ(saturatingSub(-5, kMax), kMin);
  EXPECT_EQ(saturatingMul(kMax / 2, 3), kMax);
  EXPECT_EQ(saturatingMul(kMin, -1), kMax);
  EXPECT_EQ(saturatingMul(kMax, -2), kMin);
  EXPECT_EQ(saturatingMul(-6, 7), -42);

  EXPECT_EQ(utcFromUnixSeconds(1'700'000'000).time_since_epoch(), std::chrono::seconds(1'700'000'000));
  EXPECT_EQ(utcFromUnixSeconds(9'223'372'036'855), UtcTime::max());
  EXPECT_EQ(utcFromUnixSeconds(-9'007'199'254'740'993), UtcTime::min());
  EXPECT_EQ(saturatingDifference(UtcTime::max(), UtcTime(Micros(-1))), Micros::max());
  EXPECT_EQ(saturatingDifference(UtcTime::min(), UtcTime(Micros(1))), Micros::min());
}

}  // namespace
}  // namespace qor
