/*
 * Pins down how location text is read into decoded segments and query items, and how it is written
 * back in one canonical spelling. Parameterised cases feed parse with accepted and refused input,
 * and the accepted ones are parsed a second time from their own output. The remaining tests cover
 * length, broken Unicode, repeated keys, query building and the display form of a path.
 */
#include "lib/routing/route_location.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor::routing {
namespace {

// One accepted input with its expected parts. The segments and query are decoded values, while
// path and text are encoded again, so text can differ from input.
struct ReadCase {
  const char* input;
  QStringList segments;
  const char* path;
  QueryItems query;
  const char* text;
};

class RouteLocationReadTest : public ::testing::TestWithParam<ReadCase> {};

// The has_value assertion ends a case before the optional is dereferenced. The second parse guards
// against a canonical form that changes meaning when it is read again.
TEST_P(RouteLocationReadTest, ReadsTheParts) {
  const ReadCase& c = GetParam();
  std::optional<RouteLocation> loc = RouteLocation::parse(QString::fromUtf8(c.input));
  ASSERT_TRUE(loc.has_value()) << c.input;
  EXPECT_EQ(loc->segments(), c.segments);
  EXPECT_EQ(loc->path(), QString::fromUtf8(c.path));
  EXPECT_EQ(loc->query(), c.query);
  EXPECT_EQ(loc->toString(), QString::fromUtf8(c.text));
  // The canonical text reads back as the same location.
  std::optional<RouteLocation> again = RouteLocation::parse(loc->toString());
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *loc);
}

// Query items keep their order and their duplicates, and empty pieces between ampersands vanish. A
// plus reads as a space but is written as %20, so "a+b" comes back as "a%20b"; a real plus has to
// arrive as %2B. A key without an equals sign gets an empty value and is written with one. Escapes
// come out in upper case: %c3%bc becomes %C3%BC.
INSTANTIATE_TEST_SUITE_P(
    Locations, RouteLocationReadTest,
    ::testing::Values(
        ReadCase{"/", {}, "/", {}, "/"}, ReadCase{"/mail", {"mail"}, "/mail", {}, "/mail"},
        ReadCase{"/mail/", {"mail"}, "/mail", {}, "/mail"},
        ReadCase{"/rider/42/cv", {"rider", "42", "cv"}, "/rider/42/cv", {}, "/rider/42/cv"},
        // Segments are decoded one by one: an encoded slash stays inside its segment.
        ReadCase{"/rider/a%2Fb/cv", {"rider", "a/b", "cv"}, "/rider/a%2Fb/cv", {}, "/rider/a%2Fb/cv"},
        ReadCase{"/rider/J%c3%bcrgen", {"rider", "J\u00fcrgen"}, "/rider/J%C3%BCrgen", {}, "/rider/J%C3%BCrgen"},
        ReadCase{"/rider/J\u00fcrgen", {"rider", "J\u00fcrgen"}, "/rider/J%C3%BCrgen", {}, "/rider/J%C3%BCrgen"},
        ReadCase{"/a%20b", {"a b"}, "/a%20b", {}, "/a%20b"}, ReadCase{"/a//b", {"a", "", "b"}, "/a//b", {}, "/a//b"},
        // An empty last segment keeps the slash that reading drops (found by fuzzing: "/a/" read back as "/a").
        ReadCase{"/a//", {"a", ""}, "/a//", {}, "/a//"}, ReadCase{"/a///", {"a", "", ""}, "/a///", {}, "/a///"},
        ReadCase{"/mail?thread=7", {"mail"}, "/mail", {{"thread", "7"}}, "/mail?thread=7"},
        ReadCase{"/mail/?thread=7", {"mail"}, "/mail", {{"thread", "7"}}, "/mail?thread=7"},
        ReadCase{"/mail?thread=a+b&x=%26%3D",
                 {"mail"},
                 "/mail",
                 {{"thread", "a b"}, {"x", "&="}},
                 "/mail?thread=a%20b&x=%26%3D"},
        ReadCase{"/mail?b=2&a=1&b=3", {"mail"}, "/mail", {{"b", "2"}, {"a", "1"}, {"b", "3"}}, "/mail?b=2&a=1&b=3"},
        ReadCase{"/contracts?inbox", {"contracts"}, "/contracts", {{"inbox", ""}}, "/contracts?inbox="},
        ReadCase{"/mail?&&thread=1&", {"mail"}, "/mail", {{"thread", "1"}}, "/mail?thread=1"},
        ReadCase{"/mail?", {"mail"}, "/mail", {}, "/mail"},
        ReadCase{"/mail?q=%2B1", {"mail"}, "/mail", {{"q", "+1"}}, "/mail?q=%2B1"},
        ReadCase{"/feedback?body=line%0Aline",
                 {"feedback"},
                 "/feedback",
                 {{"body", "line\nline"}},
                 "/feedback?body=line%0Aline"},
        // The fragment is not part of an app location.
        ReadCase{"/mail#top", {"mail"}, "/mail", {}, "/mail"},
        ReadCase{"/mail?thread=1#x?y=2", {"mail"}, "/mail", {{"thread", "1"}}, "/mail?thread=1"}));

class RouteLocationRefuseTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RouteLocationRefuseTest, RefusesBadInput) {
  EXPECT_FALSE(RouteLocation::parse(QString::fromUtf8(GetParam())).has_value()) << GetParam();
}

// Accepted text starts with exactly one slash, so bare words, full URLs and the double slash that
// introduces a host all fail. An escape needs two hex digits, and the decoded bytes must form
// valid UTF-8, which a lone %C3 does not. Dot segments are refused even when written as %2e%2E.
// Raw control characters fail, yet the accepted cases show that %0A may stand in a query value.
INSTANTIATE_TEST_SUITE_P(BadInput, RouteLocationRefuseTest,
                         ::testing::Values("", "mail", "?x=1", "#/mail", "//evil.example/mail",
                                           "https://evil.example/mail", "/a%zz", "/a%2", "/a%", "/a%C3", "/a%FF",
                                           "/a\nb", "/a\tb", "/mail?x=1\r", "/a\x7f", "/../admin", "/a/./b",
                                           "/a/%2e%2E/b", "/a/%00", "/mail?x=%G1", "/mail?%E9=1"));

TEST(RouteLocationTest, RefusesOverlongTextAndLoneSurrogates) {
  // The slash plus kMaxLength letters is one character more than the constant. The accepted text
  // below has 1001 characters.
  const QString overlong = QStringLiteral("/") + QString(RouteLocation::kMaxLength, u'a');
  EXPECT_FALSE(RouteLocation::parse(overlong).has_value());
  const QString longish = QStringLiteral("/") + QString(1000, u'a');
  EXPECT_TRUE(RouteLocation::parse(longish).has_value());
  // A high surrogate without its partner is not valid UTF-16. It is appended as a QChar because
  // the UTF-8 cases cannot carry it.
  QString lone = QStringLiteral("/a");
  lone += QChar(0xD800);
  EXPECT_FALSE(RouteLocation::parse(lone).has_value());
}

TEST(RouteLocationTest, TheLastOfRepeatedQueryKeysWins) {
  std::optional<RouteLocation> loc = RouteLocation::parse(u"/mail?thread=1&thread=2");
  ASSERT_TRUE(loc.has_value());
  EXPECT_EQ(loc->queryValue(u"thread"), QStringLiteral("2"));
  // An absent key gives nullopt, which differs from a key that is present with an empty value.
  EXPECT_FALSE(loc->queryValue(u"folder").has_value());
}

TEST(RouteLocationTest, BuildsLocationsWithEncodedQueries) {
  EXPECT_EQ(RouteLocation::withQuery(u"/mail", {}), QStringLiteral("/mail"));
  // Ampersand, equals sign and plus are escaped inside the value; left bare they would split the
  // item or read back as a space.
  EXPECT_EQ(RouteLocation::withQuery(u"/mail", {{"thread", "a b&c=d+e"}}),
            QStringLiteral("/mail?thread=a%20b%26c%3Dd%2Be"));
  EXPECT_EQ(RouteLocation::withQuery(u"/stage/9", {{"tab", "results"}, {"team", "t-1"}}),
            QStringLiteral("/stage/9?tab=results&team=t-1"));
  // What withQuery writes reads back to the same values.
  std::optional<RouteLocation> loc = RouteLocation::parse(RouteLocation::withQuery(u"/x", {{"k", "\u00e9 +&#?"}}));
  ASSERT_TRUE(loc.has_value());
  EXPECT_EQ(loc->queryValue(u"k"), QStringLiteral("\u00e9 +&#?"));
}

// Meant for display: the segments are decoded and the query is dropped.
TEST(RouteLocationTest, TheReadablePathShowsDecodedSegments) {
  std::optional<RouteLocation> loc = RouteLocation::parse(u"/rider/J%C3%BCrgen/cv?x=1");
  ASSERT_TRUE(loc.has_value());
  EXPECT_EQ(loc->readablePath(), QStringLiteral("/rider/J\u00fcrgen/cv"));
}

}  // namespace
}  // namespace qor::routing
