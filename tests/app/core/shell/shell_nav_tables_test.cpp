#include "app/core/shell/shell_nav_tables.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// A signed-in rider; capabilities loaded unless said otherwise.
TeamContext riderContext(bool onRoster, QSet<QString> caps = {}, bool staff = false) {
  TeamContext c;
  c.riderId = QStringLiteral("u1");
  if (onRoster) c.teamId = QStringLiteral("t1");
  c.capabilitiesLoaded = true;
  if (!caps.isEmpty()) c.capabilitiesByTeam.insert(QStringLiteral("t9"), caps);
  c.isTeamStaff = staff;
  return c;
}

ShellNavInputs inputs(std::optional<TeamContext> c, bool severalSquads = false) {
  ShellNavInputs in;
  in.context = std::move(c);
  in.severalSquads = severalSquads;
  return in;
}

QStringList titles(const QList<NavSection>& sections) {
  QStringList out;
  for (const auto& s : sections) {
    QStringList labels;
    for (const auto& i : s.items) labels << i.label;
    out << s.title + QStringLiteral(": ") + labels.join(QStringLiteral(", "));
  }
  return out;
}

TEST(ShellNavTables, BarRoutesByModeAndRole) {
  struct Case {
    const char* name;
    AppMode mode;
    std::optional<TeamContext> context;
    QStringList bar;
  };
  TeamContext unknown = riderContext(true);
  unknown.capabilitiesLoaded = false;
  const Case cases[] = {
      {"manager rider on a roster",
       AppMode::manager,
       riderContext(true),
       {"/", "/my-team", "/calendar", "/peloton", "/mail"}},
      {"manager rider without a team",
       AppMode::manager,
       riderContext(false),
       {"/", "/next-race", "/calendar", "/peloton", "/mail"}},
      {"league rider",
       AppMode::league,
       riderContext(true),
       {"/league", "/standings", "/contracts", "/career", "/mail"}},
      {"league management",
       AppMode::league,
       riderContext(true, {}, true),
       {"/league", "/standings", "/contracts", "/finances", "/mail"}},
      {"capabilities not loaded",
       AppMode::league,
       unknown,
       {"/league", "/standings", "/contracts", "/finances", "/mail"}},
      {"no context", AppMode::manager, std::nullopt, {"/", "/my-team", "/calendar", "/peloton", "/mail"}},
  };
  for (const Case& c : cases) EXPECT_EQ(barRoutesFor(c.mode, inputs(c.context)), c.bar) << c.name;
}

TEST(ShellNavTables, SectionsForARiderFollowRosterAndSquads) {
  EXPECT_EQ(titles(navSectionsFor(AppMode::manager, inputs(riderContext(true)))),
            (QStringList{"TEAM OPS: Stages, Race Tools, My Team", "INSIGHTS: Team stats, Performance, Data Hub"}));
  EXPECT_EQ(
      titles(navSectionsFor(AppMode::manager, inputs(riderContext(true), true))),
      (QStringList{"TEAM OPS: Stages, Race Tools, My Team, Club", "INSIGHTS: Team stats, Performance, Data Hub"}));
  EXPECT_EQ(titles(navSectionsFor(AppMode::manager, inputs(riderContext(false)))),
            (QStringList{"TEAM OPS: Stages, Race Tools", "INSIGHTS: Performance, Data Hub"}));
  // Management sees every section, but "Club" only with several squads.
  const QStringList management = titles(navSectionsFor(AppMode::manager, inputs(riderContext(true, {}, true))));
  EXPECT_EQ(management.size(), 3);
  EXPECT_FALSE(management[0].contains(QStringLiteral("Club")));
}

// The tables hold no way to "/join": a signed-in rider without a team sees
// the sections the rules give, in every mode and on every bar.
TEST(ShellNavTables, NoModeOffersTheJoinPage) {
  EXPECT_EQ(titles(navSectionsFor(AppMode::league, inputs(riderContext(false)))),
            (QStringList{"MARKET: Transfers", "CAREER: My Journey, My Career"}));
  TeamContext staffWithoutTeam = riderContext(false, {}, true);
  TeamContext viewing = riderContext(false);
  viewing.isLeagueAdmin = true;
  viewing = viewing.viewAs(QStringLiteral("t2"), QStringLiteral("Alpine Rouleurs"));
  const std::pair<const char*, ShellNavInputs> cases[] = {
      {"without a team", inputs(riderContext(false))},
      {"on a roster", inputs(riderContext(true))},
      {"no context yet", inputs(std::nullopt)},
      {"viewing as a team", inputs(viewing)},
      {"staff of no team", inputs(staffWithoutTeam)},
  };
  for (const auto& [name, in] : cases)
    for (AppMode mode : {AppMode::manager, AppMode::league, AppMode::admin}) {
      for (const NavSection& s : navSectionsFor(mode, in))
        for (const NavItem& i : s.items) EXPECT_NE(i.route, QStringLiteral("/join")) << name;
      for (const NavSection& s : modeMoreSectionsFor(mode, in))
        for (const NavItem& i : s.items) EXPECT_NE(i.route, QStringLiteral("/join")) << name;
      EXPECT_FALSE(barRoutesFor(mode, in).contains(QStringLiteral("/join"))) << name;
    }
  EXPECT_FALSE(navItemsByRoute().contains(QStringLiteral("/join")));
}

// Season management, the race builder and the support tickets are parts of
// the console: the admin's sidebar lists each place once and none of the
// pages they used to stand on.
TEST(ShellNavTables, TheAdminSidebarListsEachConsolePlaceOnce) {
  TeamContext staff = riderContext(false);
  staff.isLeagueAdmin = true;
  staff.isLeagueStaff = true;
  QStringList routes;
  QStringList labels;
  for (const NavSection& s : navSectionsFor(AppMode::admin, inputs(staff)))
    for (const NavItem& i : s.items) {
      routes << i.route;
      labels << i.label;
    }
  QStringList once = routes;
  once.removeDuplicates();
  EXPECT_EQ(once, routes);
  for (const char* gone : {"/admin/seasons", "/admin/race-builder", "/admin/tickets"})
    EXPECT_FALSE(routes.contains(QString::fromLatin1(gone))) << gone;
  for (const char* label : {"Season management", "Race builder", "Support tickets"})
    EXPECT_FALSE(labels.contains(QString::fromLatin1(label))) << label;
  // "PEOPLE & TEAMS" holds the console's three parts; the request queues and
  // the Zwift ID checks are opened from the console's queues.
  QStringList people;
  for (const NavSection& s : navSectionsFor(AppMode::admin, inputs(staff)))
    if (s.title == QStringLiteral("PEOPLE & TEAMS"))
      for (const NavItem& i : s.items) people << i.label;
  EXPECT_EQ(people, (QStringList{"People", "Teams", "Assist"}));
  for (const char* page : {"/admin/registration-requests", "/admin/league-requests", "/admin/zwift-checks"})
    EXPECT_FALSE(routes.contains(QString::fromLatin1(page))) << page;
  EXPECT_TRUE(routes.contains(QStringLiteral("/admin?tab=seasons")));
  EXPECT_TRUE(routes.contains(QStringLiteral("/admin?tab=moderation")));
}

TEST(ShellNavTables, CapabilityItemsShowForAnyTeamOrAnAdminViewingAsATeam) {
  const NavItem desk = navItemsByRoute().value(QStringLiteral("/ds"));
  const NavItem opposition = navItemsByRoute().value(QStringLiteral("/opposition"));
  EXPECT_TRUE(navItemVisibleFor(opposition, inputs(riderContext(true, {QStringLiteral("squad.plan")}))));
  EXPECT_FALSE(navItemVisibleFor(desk, inputs(riderContext(true, {QStringLiteral("squad.plan")}))));
  TeamContext notLoaded = riderContext(true);
  notLoaded.capabilitiesLoaded = false;
  EXPECT_TRUE(navItemVisibleFor(desk, inputs(notLoaded)));
  TeamContext admin = riderContext(true);
  admin.isLeagueAdmin = true;
  admin.viewAsTeamId = QStringLiteral("t2");
  EXPECT_TRUE(navItemVisibleFor(desk, inputs(admin)));
  EXPECT_TRUE(navItemVisibleFor(opposition, inputs(admin)));
}

TEST(ShellNavTables, TheMoreSheetLeavesOutBarRoutesAndEndsWithAccount) {
  const QList<NavSection> more = modeMoreSectionsFor(AppMode::manager, inputs(riderContext(false)));
  ASSERT_FALSE(more.isEmpty());
  for (const auto& s : more)
    for (const auto& i : s.items) EXPECT_NE(i.route, QStringLiteral("/next-race"));
  EXPECT_EQ(more.last().title, QStringLiteral("ACCOUNT"));
  EXPECT_EQ(more.last().items.value(0).label, QStringLiteral("Settings"));
}

TEST(ShellNavTables, ActiveRoutesTabsAndOfferedModes) {
  EXPECT_TRUE(routeActive("/", "/", "home"));
  EXPECT_FALSE(routeActive("/calendar", "/", "home"));
  EXPECT_TRUE(routeActive("/my-team/edit", "/my-team", "home"));
  EXPECT_TRUE(routeActive("/mail/new", "/mail", "home"));
  EXPECT_TRUE(routeActive("/join", "/join", "home"));
  EXPECT_FALSE(routeActive("/join-league", "/join", "home")) << "a route is active below itself, not beside";
  EXPECT_TRUE(routeActive("/admin", "/admin?tab=people", "people"));
  EXPECT_FALSE(routeActive("/admin", "/admin?tab=people", "teams"));

  EXPECT_EQ(shellTabsForRoute("/standings"), (QStringList{"Overview", "Jerseys", "Teams", "History"}));
  EXPECT_EQ(shellTabsForRoute("/peloton/rider/1").size(), 3);
  EXPECT_EQ(shellTabsForRoute("/next-race"), (QStringList{"Stages", "Race plan"}));
  EXPECT_TRUE(shellTabsForRoute("/mail").isEmpty());

  TeamContext staff = riderContext(true);
  staff.isLeagueStaff = true;
  ShellNavInputs in = inputs(staff);
  EXPECT_EQ(offeredModes(in).size(), 3);
  in.viewAsRider = true;
  EXPECT_EQ(offeredModes(in), (QList<AppMode>{AppMode::manager, AppMode::league}));
  EXPECT_EQ(offeredModes(inputs(std::nullopt)).size(), 2);
}

}  // namespace
}  // namespace qor
