#include "lib/base/json_pull_reader.h"
#include "tests/support/harness/pull_reader_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

using test::readAll;

using Kind = JsonPullReader::Kind;

// The reader's value of a whole text; none when it gave up.
std::optional<QJsonValue> pulled(const QByteArray& text) {
  JsonPullReader r(text);
  std::optional<QJsonValue> v = readAll(r);
  if (!r.atEnd() || r.failed()) return std::nullopt;
  return v;
}

std::optional<QJsonValue> documentValue(const QByteArray& text) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError) return std::nullopt;
  return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// What the reader does with a text: reads it as the document parser does,
// or gives up, here on a text the document parser takes.
enum class Read { same, givesUp };

struct TextCase {
  const char* name;
  QByteArray text;
  Read read;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class JsonPullReaderTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonPullReaderTexts, ReadsAsTheDocumentParserOrGivesUp) {
  const TextCase& c = GetParam();
  const std::optional<QJsonValue> document = documentValue(c.text);
  const std::optional<QJsonValue> reader = pulled(c.text);
  ASSERT_TRUE(document) << "the document parser should take it";
  if (c.read == Read::givesUp) {
    EXPECT_FALSE(reader) << "read as " << QJsonDocument(QJsonArray{*reader}).toJson().toStdString();
    return;
  }
  ASSERT_TRUE(reader);
  EXPECT_EQ(*reader, *document) << QJsonDocument(QJsonArray{*reader}).toJson().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonPullReaderTexts,
    ::testing::Values(
        TextCase{"nested", R"( {"a" : [1, {"b":[]}, {}], "c":{"d":null,"e":true,"f":false}} )", Read::same},
        TextCase{"blanks_everywhere", "\t[\r\n1 ,\n\"x\"\t,null ]\n", Read::same},
        TextCase{"escapes", R"(["q\"b\\s\/\b\f\n\r\t", "\u00e9\u00E9", "a\u0000b"])", Read::same},
        TextCase{"surrogate_pair_escaped", R"(["\ud83d\ude00 grin"])", Read::same},
        TextCase{"lone_surrogates_kept", R"(["\ud800", "x\udc00y", "\udc00\ud800"])", Read::same},
        TextCase{"utf8_names", "[\"Zo\xC3\xAB\", \"\xE6\x97\xA5\xE6\x9C\xAC\", \"\xF0\x9F\x9A\xB4 r\xC3\xA9sum\xC3\xA9\"]",
                 Read::same},
        TextCase{"utf8_with_escapes", "[\"\xC3\xA9\\n\xF0\x9F\x9A\xB4\"]", Read::same},
        TextCase{"utf8_key", "{\"cl\xC3\xA9\":1}", Read::same},
        TextCase{"integers", "[0, -0, 7, -7, 123456789012345678, -123456789012345678, 9007199254740993]", Read::same},
        TextCase{"fractions", "[0.5, -0.0, 1.000, 333.3333333333333, 0.1, 2.5e3, 1E-5, 4.9e+2, -2.2250738585072014e-308]",
                 Read::same},
        TextCase{"shortest_round_trip", "[1000.0, 90.9090909090909, 0.30000000000000004, 142.85714285714286]",
                 Read::same},
        TextCase{"duplicate_key_last_wins", R"({"a":1,"a":2})", Read::same},
        TextCase{"escaped_key", R"({"\u0061":1})", Read::givesUp},
        TextCase{"integer_past_18_digits", "[1234567890123456789]", Read::givesUp},
        TextCase{"integer_past_64_bits", "[123456789012345678901234]", Read::givesUp},
        TextCase{"whole_doubles", "[9007199254740993.0, 1e18, -9.2233720368547758e18, 9.2233720368547758e18, 1e300]",
                 Read::same},
        TextCase{"raw_control_character", "[\"a\tb\"]", Read::givesUp},
        TextCase{"escape_outside_the_set", R"(["\x41"])", Read::givesUp},
        TextCase{"noncharacter", "[\"\xEF\xBF\xBF\"]", Read::givesUp},
        TextCase{"subnormal", "[5e-324]", Read::givesUp},
        TextCase{"byte_order_mark", "\xEF\xBB\xBF[1]", Read::givesUp},
        TextCase{"deep", QByteArray(JsonPullReader::kMaxDepth + 1, '[') + QByteArray(JsonPullReader::kMaxDepth + 1, ']'),
                 Read::givesUp}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonPullReader, RefusesEveryTextTheDocumentParserRefuses) {
  const QByteArray texts[] = {
      "",
      "   ",
      "[1,]",
      "{\"a\":1,}",
      "{,}",
      "[,1]",
      "{\"a\" 1}",
      "{\"a\":}",
      "{1:2}",
      "[1 2]",
      "[01]",
      "[-]",
      "[+1]",
      "[tru]",
      "[truex]",
      "[nul]",
      "[\"open]",
      "[\"\\u12G4\"]",
      "[\"\\u12\"]",
      "[\"\xC3\"]",
      "[\"\xFF\"]",
      "[1] [2]",
      "[1] x",
      "{\"a\":1}}",
      "[[]",
      "{\"a\":[}]}",
  };
  for (const QByteArray& text : texts) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_FALSE(documentValue(text));
    EXPECT_FALSE(pulled(text));
  }
}

// Texts at the edges of what parsers agree on: the reader may give up on
// them, but what it reads must be what the document parser reads.
TEST(JsonPullReader, EdgeTextsAreNeverReadOtherwise) {
  const QByteArray texts[] = {
      "[1.]",
      "[.5]",
      "[-.5]",
      "[1e]",
      "[1e400]",
      "[-1e400]",
      "[1e-400]",
      "[2.4703282292062328e-324]",
      "[\"a\tb\"]",
      "[\"a\nb\"]",
      "[\"\\x41\"]",
      "[\"\\'\"]",
      "[\"\\uFFFF\\uFFFE\\uFDD0\"]",
      "[\"\xEF\xBF\xBF\"]",              // U+FFFF
      "[\"\xEF\xB7\x90\"]",              // U+FDD0
      "[\"\xF4\x8F\xBF\xBF\"]",          // U+10FFFF
      "[\"\xC0\xAF\"]",                  // an overlong "/"
      "[\"\xE0\x80\xAF\"]",              // another
      "[\"\xED\xA0\x80\"]",              // a surrogate in UTF-8
      "[\"\xF4\x90\x80\x80\"]",          // past U+10FFFF
      "[\"\x7F\"]",
      QByteArray("[\"a\0b\"]", 7),
      QByteArray("[1]\0", 4),
      "\xEF\xBB\xBF[1]",
      "[1]\v",
      "\f[1]",
  };
  for (const QByteArray& text : texts) {
    SCOPED_TRACE(text.toStdString());
    const auto reader = pulled(text);
    if (!reader) continue;
    const auto document = documentValue(text);
    ASSERT_TRUE(document);
    EXPECT_EQ(*reader, *document);
  }
}

TEST(JsonPullReader, KeysAreViewsOnTheBytes) {
  const QByteArray text = R"({"team_id":"t1","position":3})";
  JsonPullReader r(text);
  r.beginObject();
  QByteArrayView key;
  ASSERT_TRUE(r.nextKey(key));
  EXPECT_EQ(key, "team_id");
  EXPECT_EQ(key.data(), text.constData() + 2);
  EXPECT_EQ(r.readText(), "t1");
  ASSERT_TRUE(r.nextKey(key));
  EXPECT_EQ(key, "position");
  const auto n = r.readNumber();
  ASSERT_TRUE(n);
  EXPECT_EQ(n->integer, 3);
  EXPECT_FALSE(r.nextKey(key));
  EXPECT_TRUE(r.atEnd());
}

TEST(JsonPullReader, SkippedValuesAreCheckedAndTheirBytesGiven) {
  const QByteArray text = R"({"skip":{"x":[1,"\u00e9",{"y":null}]},"keep":2})";
  JsonPullReader r(text);
  r.beginObject();
  QByteArrayView key;
  ASSERT_TRUE(r.nextKey(key));
  const auto bytes = r.skipValueBytes();
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, R"({"x":[1,"\u00e9",{"y":null}]})");
  ASSERT_TRUE(r.nextKey(key));
  EXPECT_EQ(r.readNumber()->value, 2);
  EXPECT_FALSE(r.nextKey(key));
  EXPECT_TRUE(r.atEnd());

  // A fault deep inside a skipped value fails the read.
  JsonPullReader bad(R"({"skip":{"x":[1,"\q"]},"keep":2})");
  bad.beginObject();
  ASSERT_TRUE(bad.nextKey(key));
  EXPECT_FALSE(bad.skipValue());
  EXPECT_FALSE(bad.nextKey(key));
  EXPECT_TRUE(bad.failed());
}

TEST(JsonPullReader, AFailureStopsEveryLaterRead) {
  JsonPullReader r(R"([1, "a", [2]])");
  r.beginArray();
  ASSERT_TRUE(r.nextElement());
  EXPECT_FALSE(r.readText());  // a number is no text
  EXPECT_TRUE(r.failed());
  EXPECT_FALSE(r.nextElement());
  EXPECT_EQ(r.peek(), Kind::none);
  EXPECT_FALSE(r.readNumber());
  EXPECT_FALSE(r.atEnd());
}

TEST(JsonPullReader, NumbersKeepTheParsersIntegersAndDoubles) {
  struct Case {
    const char* text;
    double value;
    std::optional<qint64> integer;
  };
  const Case cases[] = {
      {"0", 0, 0},
      {"-0", 0, 0},
      {"999999999999999999", 1e18, 999999999999999999},
      {"-999999999999999999", -1e18, -999999999999999999},
      {"12.5", 12.5, std::nullopt},
      {"-0.0", 0, 0},  // a whole double is kept as its integer
      {"1e2", 100, 100},
      {"-1.5e18", -1.5e18, -1500000000000000000},
      {"9.3e18", 9.3e18, std::nullopt},  // past 64 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonPullReader r{QByteArrayView(c.text)};
    const auto n = r.readNumber();
    ASSERT_TRUE(n);
    EXPECT_EQ(n->value, c.value);
    EXPECT_EQ(std::signbit(n->value), std::signbit(c.value));
    EXPECT_EQ(n->integer, c.integer);
    EXPECT_TRUE(r.atEnd());
  }
}

}  // namespace
}  // namespace qor
