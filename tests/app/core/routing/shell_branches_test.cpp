/*
 * Checks how a flat list of routes is sorted into shell branches: one kept branch for each main
 * path that is present, in a fixed order, then one last branch for the routes left over. The first
 * two tests read the app's real table through appShellRoute, and the others feed short
 * hand-written lists to buildShellRoute. Two small helpers turn paths into routes and a branch
 * back into paths, so that contents and order are compared as plain strings.
 */
#include "app/core/routing/shell_branches.h"
#include "app/core/routing/shell_route_table.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

std::vector<routing::Route> routesOf(const QStringList& paths) {
  std::vector<routing::Route> routes;
  for (const QString& p : paths) {
    routing::Route r;
    r.path = p;
    routes.push_back(r);
  }
  return routes;
}

QStringList pathsOf(const routing::ShellBranch& branch) {
  QStringList out;
  for (const routing::Route& r : branch.routes) out << r.path;
  return out;
}

TEST(ShellBranches, TheAppTableGivesSixKeptMainBranchesAndOneRebuiltOtherBranch) {
  const routing::ShellRoute shell = appShellRoute();
  // Stops the test here on a wrong count, because the indexes 0 to 6 are read below without a
  // check.
  ASSERT_EQ(shell.branches.size(), 7u);
  const QStringList mains = {"/", "/league", "/standings", "/calendar", "/peloton", "/mail"};
  for (int i = 0; i < 6; ++i) {
    const routing::ShellBranch& b = shell.branches[size_t(i)];
    EXPECT_EQ(b.initialLocation, mains[i]);
    EXPECT_EQ(pathsOf(b), QStringList{mains[i]});
    EXPECT_TRUE(b.keepAlive);
    EXPECT_TRUE(isMainBranch(b));
  }
  const routing::ShellBranch& other = shell.branches[6];
  EXPECT_EQ(other.initialLocation, "/next-race");
  EXPECT_FALSE(other.keepAlive);
  EXPECT_FALSE(isMainBranch(other));
  // The table's 82 routes less the six main ones leave 76.
  ASSERT_EQ(other.routes.size(), 76u);  // "/admin/seasons/build" among them
  EXPECT_EQ(other.routes.front().path, "/next-race");
  // Table order is kept, and "/mail/new" and every "/my-team/…" path are in it.
  EXPECT_EQ(pathsOf(other).mid(0, 5), (QStringList{"/next-race", "/hall-of-fame", "/season", "/rules", "/mail/new"}));
  EXPECT_TRUE(pathsOf(other).contains("/my-team/sponsors"));
  EXPECT_TRUE(pathsOf(other).contains("/my-team/look/:teamId"));
  EXPECT_FALSE(pathsOf(other).contains("/notifications"));
  EXPECT_TRUE(shell.builder);
  EXPECT_FALSE(shell.container);  // the router's own container keeps and drops branches as marked
}

TEST(ShellBranches, MainBranchIndexTakesOnlyExactMainPaths) {
  const routing::ShellRoute shell = appShellRoute();
  EXPECT_EQ(mainBranchIndex(shell, "/"), 0);
  EXPECT_EQ(mainBranchIndex(shell, "/league"), 1);
  EXPECT_EQ(mainBranchIndex(shell, "/mail"), 5);
  // A query, a trailing slash, a deeper path or another case each break the match. "/next-race" is
  // a real shell path, but it lives in the other branch, so it gives -1 and not 6.
  for (const char* l : {"/league?tab=1", "/mail/new", "/next-race", "/league/", "", "/Mail"})
    EXPECT_EQ(mainBranchIndex(shell, l), -1) << l;
}

TEST(ShellBranches, AMissingMainPathMovesLaterIndexesDown) {
  // An index counts the branches that exist, not the fixed list of main paths: without "/league",
  // "/standings" moves from 2 to 1 and "/mail" from 5 to 4.
  const routing::ShellRoute shell =
      buildShellRoute({}, routesOf({"/", "/standings", "/calendar", "/peloton", "/mail", "/staff"}));
  ASSERT_EQ(shell.branches.size(), 6u);
  EXPECT_EQ(shell.branches[1].initialLocation, "/standings");
  EXPECT_EQ(mainBranchIndex(shell, "/standings"), 1);
  EXPECT_EQ(mainBranchIndex(shell, "/mail"), 4);
  EXPECT_EQ(mainBranchIndex(shell, "/league"), -1);
  EXPECT_EQ(shell.branches[5].initialLocation, "/staff");
}

TEST(ShellBranches, TheOtherBranchOpensAtItsFirstPathWithoutParameters) {
  // "/mail" is taken out as a main branch, and "/zrl/:id" and "/race/:id" can't be opened without
  // a value, which leaves "/club".
  routing::ShellRoute shell = buildShellRoute({}, routesOf({"/zrl/:id", "/mail", "/race/:id", "/club", "/staff"}));
  ASSERT_EQ(shell.branches.size(), 2u);
  EXPECT_EQ(shell.branches[0].initialLocation, "/mail");
  EXPECT_EQ(pathsOf(shell.branches[1]), (QStringList{"/zrl/:id", "/race/:id", "/club", "/staff"}));
  EXPECT_EQ(shell.branches[1].initialLocation, "/club");

  // With parameters only: the first path, each parameter written as "_".
  shell = buildShellRoute({}, routesOf({"/zrl/:id", "/race-day/:kind/:race_id2"}));
  ASSERT_EQ(shell.branches.size(), 1u);
  EXPECT_EQ(shell.branches[0].initialLocation, "/zrl/_");
  // The whole name is replaced, underscore and digit included: ":race_id2" becomes "_" with no "2"
  // left behind.
  shell = buildShellRoute({}, routesOf({"/race-day/:kind/:race_id2"}));
  EXPECT_EQ(shell.branches[0].initialLocation, "/race-day/_/_");
}

TEST(ShellBranches, OnlyTheFirstRouteOfAMainPathGetsTheBranchAndNoOtherBranchWithoutLeftovers) {
  // The input order is reversed on purpose: main branches follow their own fixed order, not the
  // table's.
  routing::ShellRoute shell = buildShellRoute({}, routesOf({"/mail", "/"}));
  ASSERT_EQ(shell.branches.size(), 2u);  // no empty "other" branch
  EXPECT_EQ(shell.branches[0].initialLocation, "/");
  EXPECT_EQ(shell.branches[1].initialLocation, "/mail");

  // The second "/" counts as a leftover and forms the other branch, which then opens at "/" as
  // well.
  shell = buildShellRoute({}, routesOf({"/", "/"}));
  ASSERT_EQ(shell.branches.size(), 2u);
  EXPECT_EQ(pathsOf(shell.branches[1]), QStringList{"/"});
  // A branch is main by where it opens.
  EXPECT_TRUE(isMainBranch(shell.branches[1]));
  EXPECT_TRUE(shell.branches[1].keepAlive);

  EXPECT_TRUE(buildShellRoute({}, {}).branches.empty());
}

}  // namespace
}  // namespace qor
