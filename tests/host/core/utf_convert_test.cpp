/*
 * Checks conversion between UTF-16 and UTF-8, above all for text that is not well formed. A table
 * runs each input through two conversions: the strict one gives an empty string for an unpaired
 * surrogate, while the lenient one puts U+FFFD in its place. The last test goes from bytes to
 * UTF-16 and back, so that invalid bytes can be followed through both.
 */
#include "host/core/utf_convert.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qor::host {
namespace {

struct Utf16Case {
  const char* name;
  std::u16string text;
  std::string strict;     // what the strict conversion gives
  std::string replacing;  // what the lenient one gives
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw text.
  friend void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }
};

class Utf16ToUtf8 : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8, StrictRefusesWhatLenientReplaces) {
  const Utf16Case& c = GetParam();
  EXPECT_EQ(utf8FromUtf16(c.text), c.strict);
  EXPECT_EQ(utf8FromUtf16Replacing(c.text), c.replacing);
}

const std::u16string kLoneHigh = std::u16string(u"a") + char16_t(0xD83D) + u"b";
const std::u16string kLoneLow = std::u16string(u"a") + char16_t(0xDE00);
const std::u16string kReversed = std::u16string() + char16_t(0xDE00) + char16_t(0xD83D);
const std::u16string kHighAtEnd = std::u16string(u"qor://x") + char16_t(0xD83D);

// The names become part of the test names, so they keep to letters, digits and underscores. In
// lone_high the literal is split because \xbdb would be read as one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16ToUtf8,
    ::testing::Values(Utf16Case{"empty", u"", "", ""},
                      Utf16Case{"ascii", u"qor://open?route=%2Fmail", "qor://open?route=%2Fmail",
                                "qor://open?route=%2Fmail"},
                      Utf16Case{"two_and_three_bytes", u"\u00e9\u20ac", "\xc3\xa9\xe2\x82\xac", "\xc3\xa9\xe2\x82\xac"},
                      Utf16Case{"surrogate_pair", u"\U0001F600", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
                      Utf16Case{"lone_high", kLoneHigh, "",
                                "a\xef\xbf\xbd"
                                "b"},
                      Utf16Case{"lone_low", kLoneLow, "", "a\xef\xbf\xbd"},
                      Utf16Case{"reversed_pair", kReversed, "", "\xef\xbf\xbd\xef\xbf\xbd"},
                      Utf16Case{"high_at_end", kHighAtEnd, "", "qor://x\xef\xbf\xbd"}),
    [](const ::testing::TestParamInfo<Utf16Case>& info) { return std::string(info.param.name); });

TEST(Utf8FromUtf16, NullTextIsEmpty) {
  EXPECT_EQ(utf8FromUtf16(static_cast<const char16_t*>(nullptr)), "");
}

TEST(Utf16FromUtf8Escaping, ValidTextRoundTripsAndInvalidBytesStayInvalid) {
  const std::string valid = "qor://open?n=\xc3\xa9\xf0\x9f\x98\x80";
  EXPECT_EQ(utf8FromUtf16(utf16FromUtf8Escaping(valid)), valid);

  // A stray continuation byte, a truncated sequence, an overlong form and an encoded surrogate.
  for (const std::string& bad :
       {std::string("a\x80"), std::string("\xe2\x82"), std::string("\xc0\xaf"), std::string("\xed\xa0\x80")}) {
    // Bad bytes must not turn into valid text here, or the strict conversion would accept them.
    const std::u16string escaped = utf16FromUtf8Escaping(bad);
    EXPECT_EQ(utf8FromUtf16(escaped), "") << "bytes of length " << bad.size();
    EXPECT_NE(utf8FromUtf16Replacing(escaped).find("\xef\xbf\xbd"), std::string::npos);
  }
}

}  // namespace
}  // namespace qor::host
