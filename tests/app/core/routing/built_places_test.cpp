#include "app/core/feature/built_places.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/routing/app_route_def.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The app's routes say which places are built: a location whose route's
// screen (and gate) is registered. The navigation tables ask the same rule.
class BuiltPlacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScreenRegistry::instance().clear();
    installBuiltPlaces();
    for (const char* screen : {"HomeScreen", "MyTeamScreen", "InfirmaryScreen", "TeamSiteScreen", "FinancesScreen",
                               "AdminRequestQueueScreen", "StandingsScreen", "LeagueHomeScreen", "MailScreen"})
      ScreenRegistry::instance().registerScreen(QString::fromLatin1(screen),
                                                [](const ScreenRequest&) { return new QWidget; });
  }
  void TearDown() override {
    BuiltPlaces::setReader({});
    ScreenRegistry::instance().clear();
  }
};

TEST_F(BuiltPlacesTest, ALocationIsOfferedOnlyWhenItsRoutesScreenAndGateAreRegistered) {
  const struct {
    const char* location;
    bool offered;
  } cases[] = {
      {"/my-team/infirmary", true},
      {"/my-team/advisor", false},          // its screen is not registered
      {"/my-team/watchlist/t%2F1", false},  // a route with a parameter
      {"/admin?tab=people", false},         // the console, by any tab
      {"/admin/registration-requests", true},
      {"/team", true},          // a retired path, read as where it leads
      {"/gallery", false},      // its own page, whose screen is not registered here
      {"/finances", false},  // its gate is not registered
      {"/no-such-page", false},
      {"not a location", false},
  };
  for (const auto& c : cases) EXPECT_EQ(BuiltPlaces::offered(QString::fromLatin1(c.location)), c.offered) << c.location;
  ScreenRegistry::instance().registerGate(
      QStringLiteral("LeagueTeamGate"),
      [](const ScreenRequest&, ScreenRegistry::ChildBuilder child) { return child(); });
  EXPECT_TRUE(BuiltPlaces::offered(QStringLiteral("/finances")));
}

TEST_F(BuiltPlacesTest, TheNavigationOffersOnlyBuiltPagesAndDropsEmptySections) {
  TeamContext staff;
  staff.riderId = QStringLiteral("u1");
  staff.teamId = QStringLiteral("t1");
  staff.capabilitiesLoaded = true;
  staff.isTeamStaff = true;
  staff.isLeagueStaff = true;
  ShellNavInputs in;
  in.context = staff;
  EXPECT_EQ(barRoutesFor(AppMode::manager, in), (QStringList{"/", "/my-team", "/mail"}));
  EXPECT_EQ(barRoutesFor(AppMode::admin, in), QStringList{"/mail"});
  QStringList shown;
  for (AppMode mode : {AppMode::manager, AppMode::league, AppMode::admin}) {
    for (const NavItem& i : topItemsFor(mode))
      if (navItemVisibleFor(i, in)) shown << i.label;
    for (const NavSection& s : navSectionsFor(mode, in)) {
      QStringList labels;
      for (const NavItem& i : s.items) labels << i.label;
      shown << s.title + QStringLiteral(": ") + labels.join(QStringLiteral(", "));
    }
  }
  EXPECT_EQ(shown, (QStringList{"Home", "Mail", "TEAM OPS: My Team", "PUBLIC: Team Site", "Home", "Standings", "Mail",
                                "Mail", "PEOPLE & TEAMS: Registration requests"}));
  // The admin's home is the console.
  EXPECT_EQ(homeRouteOf(AppMode::admin), QStringLiteral("/admin"));
  ScreenRegistry::instance().registerScreen(QStringLiteral("AdminScreen"),
                                            [](const ScreenRequest&) { return new QWidget; });
  EXPECT_EQ(homeRouteOf(AppMode::admin), QStringLiteral("/admin"));
  EXPECT_EQ(barRoutesFor(AppMode::admin, in).size(), 5);
}

}  // namespace
}  // namespace qor
