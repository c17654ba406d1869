/*
 * Checks which declared route a location resolves to, which parameters it yields and where in the
 * shell structure the route sits. Most cases run against one table built afresh for each, with
 * routes before, inside and after a shell, so that declaration order, branch numbers and decoding
 * are tested together. Separate tests cover equal patterns, rejected patterns and a pattern used
 * without a table.
 */
#include "lib/routing/route_table.h"
#include "lib/base/log.h"
#include "lib/routing/route_location.h"
#include "lib/routing/route_pattern.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor::routing {
namespace {

// Gives the route a path and leaves the other fields at their defaults; matching here builds no
// page.
Route named(const char* path) {
  Route r;
  r.path = QString::fromUtf8(path);
  return r;
}

// A table shaped like the app's: full-window routes, then a shell whose
// branches hold the rest, with literal and parameter routes in both orders.
std::vector<RouteEntry> table() {
  std::vector<RouteEntry> entries;
  entries.push_back(named("/login"));
  entries.push_back(named("/race-live/practice"));
  entries.push_back(named("/race-live/:kind/:id"));
  entries.push_back(named("/race-live/:kind/:id/me"));
  ShellRoute shell;
  // Branches are numbered in the order they are pushed, so "/" is in branch 0, "/mail" in 1 and
  // the long list in 2.
  shell.branches.push_back({{named("/")}, "/", true});
  shell.branches.push_back({{named("/mail")}, "/mail", true});
  // "/mail/new" sits outside the "/mail" branch on purpose: the match must report the branch that
  // declares the route, not the one with a similar prefix. "/x/:a" comes before "/x/literal" and
  // therefore takes its location.
  shell.branches.push_back({{named("/mail/new"), named("/zrl/season"), named("/zrl/:id"), named("/rider/:id/cv"),
                             named("/rider/:id/wardrobe"), named("/stage/:id"), named("/stage/:id/your-race"),
                             named("/x/:a"), named("/x/literal")},
                            "/next-race",
                            false});
  entries.push_back(std::move(shell));
  entries.push_back(named("/after-shell"));
  return entries;
}

// Indices of -1 stand for a route outside a shell. When pattern is null, params, shell and branch
// are not checked.
struct MatchCase {
  const char* location;
  const char* pattern;  // nullptr: no match
  QHash<QString, QString> params;
  int shell;
  int branch;
};

class RouteTableMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RouteTableMatchTest, MatchesInDeclaredOrder) {
  const MatchCase& c = GetParam();
  const std::vector<RouteEntry> entries = table();
  const RouteTable routes(entries);
  std::optional<RouteLocation> loc = RouteLocation::parse(QString::fromUtf8(c.location));
  ASSERT_TRUE(loc.has_value()) << c.location;
  std::optional<RouteMatch> m = routes.match(*loc);
  if (!c.pattern) {
    // The message dereferences the match, which works because it is evaluated only when the
    // expectation fails, and then a match exists.
    EXPECT_FALSE(m.has_value()) << c.location << " matched " << m->compiled->pattern.text().toStdString();
    return;
  }
  ASSERT_TRUE(m.has_value()) << c.location;
  EXPECT_EQ(m->compiled->pattern.text(), QString::fromUtf8(c.pattern));
  EXPECT_EQ(m->pathParameters, c.params);
  EXPECT_EQ(m->compiled->shellIndex, c.shell);
  EXPECT_EQ(m->compiled->branchIndex, c.branch);
}

// Order decides, not how specific a pattern is: "/zrl/season" wins because it stands before
// "/zrl/:id", while "/x/literal" resolves to "/x/:a" with a = "literal". In "/rider/a%2Fb/cv" the
// location is split before it is decoded, so there are still three segments and id is "a/b". A
// trailing slash or a query does not affect the match.
INSTANTIATE_TEST_SUITE_P(
    Table, RouteTableMatchTest,
    ::testing::Values(MatchCase{"/login", "/login", {}, -1, -1}, MatchCase{"/login/", "/login", {}, -1, -1},
                      MatchCase{"/login?next=%2Fmail", "/login", {}, -1, -1}, MatchCase{"/", "/", {}, 0, 0},
                      MatchCase{"/mail", "/mail", {}, 0, 1}, MatchCase{"/mail/new", "/mail/new", {}, 0, 2},
                      // A literal declared before a parameter route wins, and the other way round.
                      MatchCase{"/race-live/practice", "/race-live/practice", {}, -1, -1},
                      MatchCase{"/race-live/zrl/9", "/race-live/:kind/:id", {{"kind", "zrl"}, {"id", "9"}}, -1, -1},
                      MatchCase{
                          "/race-live/zrl/9/me", "/race-live/:kind/:id/me", {{"kind", "zrl"}, {"id", "9"}}, -1, -1},
                      MatchCase{"/zrl/season", "/zrl/season", {}, 0, 2},
                      MatchCase{"/zrl/12", "/zrl/:id", {{"id", "12"}}, 0, 2},
                      MatchCase{"/x/literal", "/x/:a", {{"a", "literal"}}, 0, 2},
                      MatchCase{"/rider/r-1/cv", "/rider/:id/cv", {{"id", "r-1"}}, 0, 2},
                      MatchCase{"/rider/a%20b/cv", "/rider/:id/cv", {{"id", "a b"}}, 0, 2},
                      MatchCase{"/rider/a%2Fb/cv", "/rider/:id/cv", {{"id", "a/b"}}, 0, 2},
                      MatchCase{"/stage/5/your-race", "/stage/:id/your-race", {{"id", "5"}}, 0, 2},
                      MatchCase{"/after-shell", "/after-shell", {}, -1, -1},
                      // No match: a parameter needs a non-empty segment; literals are exact and case-sensitive.
                      MatchCase{"/rider//cv", nullptr, {}, -1, -1}, MatchCase{"/Mail", nullptr, {}, -1, -1},
                      MatchCase{"/mail/x/y", nullptr, {}, -1, -1}, MatchCase{"/rider/5", nullptr, {}, -1, -1},
                      MatchCase{"/stage", nullptr, {}, -1, -1}, MatchCase{"/nowhere", nullptr, {}, -1, -1}));

// The two patterns accept the same locations and differ in the parameter name, so finding the
// value under "x" proves which entry matched.
TEST(RouteTableTest, TheFirstOfTwoEqualPatternsWins) {
  std::vector<RouteEntry> entries;
  Route first = named("/a/:x");
  first.kind = PageKind::instant;
  entries.push_back(first);
  entries.push_back(named("/a/:y"));
  const RouteTable routes(entries);
  std::optional<RouteMatch> m = routes.match(*RouteLocation::parse(u"/a/1"));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->compiled->order, 0);
  EXPECT_EQ(m->pathParameters.value("x"), QStringLiteral("1"));
}

TEST(RouteTableTest, InvalidPatternsAreLoggedAndNeverMatch) {
  // The capture must exist before the table, because patterns are compiled and reported while the
  // table is constructed.
  LogCapture logs;
  std::vector<RouteEntry> entries;
  // In turn: no leading slash, an empty parameter name, a repeated name, an empty segment and a
  // hyphen in a name. Each costs one log line and its route, and the valid route after them still
  // works.
  for (const char* bad : {"mail", "/a/:", "/a/:id/:id", "/a//b", "/a/:b-c"}) entries.push_back(named(bad));
  entries.push_back(named("/a/:id"));
  const RouteTable routes(entries);
  EXPECT_EQ(routes.routes().size(), 1u);
  EXPECT_EQ(logs.lines().size(), 5);
  EXPECT_TRUE(logs.contains(u"[Router] route \"/a/:id/:id\" ignored"));
  std::optional<RouteMatch> m = routes.match(*RouteLocation::parse(u"/a/7"));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->compiled->pattern.text(), QStringLiteral("/a/:id"));
}

TEST(RoutePatternTest, CompilesParameterNamesAndIgnoresATrailingSlash) {
  std::optional<RoutePattern> p = RoutePattern::compile(u"/race-day/:kind/:id/");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->segmentCount(), 3);
  EXPECT_EQ(p->parameterNames(), (QStringList{"kind", "id"}));
  QHash<QString, QString> params;
  EXPECT_TRUE(p->match({"race-day", "zrl", "r_1"}, &params));
  EXPECT_EQ(params.value("id"), QStringLiteral("r_1"));
  // Two segments against a three-segment pattern: a pattern has to cover the whole path, not just
  // a prefix.
  EXPECT_FALSE(p->match({"race-day", "zrl"}, &params));
  std::optional<RoutePattern> root = RoutePattern::compile(u"/");
  ASSERT_TRUE(root.has_value());
  // The root pattern has no segments and so matches an empty list. The parameter output may be
  // null when the caller does not want it.
  EXPECT_TRUE(root->match({}, nullptr));
}

}  // namespace
}  // namespace qor::routing
