/*
 * Checks how a screen registry turns a request into a page: by the builder registered for the
 * screen, through a gate if the request names one, or else by the caller's placeholder. The pages
 * carry an object name that tells which of these made them. build() hands back a raw widget
 * without a parent, so each test takes it into a unique_ptr, and reset() deletes the previous
 * page.
 */
#include "app/core/feature/screen_registry.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace qor {
namespace {

// Without a location the route itself is used, which suits routes that have no parameters. A
// pattern such as "/rider/:id/cv" needs the real path beside it, here "/rider/7/cv".
ScreenRequest request(const char* route, const char* screen, const char* gate = "", const char* location = nullptr) {
  ScreenRequest r;
  r.route = QString::fromLatin1(route);
  r.screen = QString::fromLatin1(screen);
  r.gate = QString::fromLatin1(gate);
  r.state.location = QString::fromUtf8(location ? location : route);
  return r;
}

// The caller's page for a request whose screen is missing.
QWidget* placeholder(const ScreenRequest& r) {
  auto* w = new QWidget;
  w->setObjectName("fallback");
  // Keeps the requested screen on the page, so a test can see that the fallback was given the
  // request too.
  w->setProperty("screen", r.screen);
  return w;
}

class ScreenRegistryTest : public ::testing::Test {
 protected:
  void TearDown() override { registry.clear(); }
  ScreenRegistry registry;
};

TEST_F(ScreenRegistryTest, AnUnregisteredScreenGetsTheCallersFallback) {
  std::unique_ptr<QWidget> page(
      registry.build(request("/rider/:id/cv", "RiderCvScreen", "", "/rider/7/cv"), placeholder));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->objectName(), "fallback");
  EXPECT_EQ(page->property("screen").toString(), "RiderCvScreen");
}

TEST_F(ScreenRegistryTest, ARegisteredScreenIsBuiltWithTheRequest) {
  QString seen;
  registry.registerScreen("StandingsScreen", [&](const ScreenRequest& r) {
    seen = r.route;
    auto* w = new QWidget;
    w->setObjectName("standings");
    return w;
  });
  EXPECT_TRUE(registry.hasScreen("StandingsScreen"));
  std::unique_ptr<QWidget> page(registry.build(request("/standings", "StandingsScreen"), placeholder));
  EXPECT_EQ(page->objectName(), "standings");
  EXPECT_EQ(seen, "/standings");
  // A builder that gives nothing falls back to the caller's page.
  registry.registerScreen("StandingsScreen", [](const ScreenRequest&) -> QWidget* { return nullptr; });
  // Registering the same name again replaced the first builder; had that one stayed, this page
  // would be "standings".
  page.reset(registry.build(request("/standings", "StandingsScreen"), placeholder));
  EXPECT_EQ(page->objectName(), "fallback");
}

TEST_F(ScreenRegistryTest, AGatedScreenIsNeverShownWithoutItsGate) {
  int childBuilds = 0;
  registry.registerScreen("FinancesScreen", [&](const ScreenRequest&) {
    ++childBuilds;
    auto* w = new QWidget;
    w->setObjectName("finances");
    return w;
  });
  // The screen has a builder but its gate is not registered yet. The registry must then refuse
  // rather than skip the gate, and the count of 0 proves that the page was not even built and
  // thrown away.
  std::unique_ptr<QWidget> page(registry.build(request("/finances", "FinancesScreen", "LeagueTeamGate"), placeholder));
  EXPECT_EQ(page->objectName(), "fallback");
  EXPECT_EQ(childBuilds, 0);

  // The gate decides whether the child is built.
  bool allow = false;
  // Captures allow by reference, so changing the flag later changes the answer of this same gate.
  // The child is built only when child() is called, which keeps childBuilds at 0 while the gate
  // refuses.
  registry.registerGate("LeagueTeamGate", [&](const ScreenRequest& r, ScreenRegistry::ChildBuilder child) {
    if (allow) return child();
    auto* entry = new QWidget;
    entry->setObjectName("league-entry:" + r.screen);
    return entry;
  });
  page.reset(registry.build(request("/finances", "FinancesScreen", "LeagueTeamGate"), placeholder));
  EXPECT_EQ(page->objectName(), "league-entry:FinancesScreen");
  EXPECT_EQ(childBuilds, 0);
  allow = true;
  page.reset(registry.build(request("/finances", "FinancesScreen", "LeagueTeamGate"), placeholder));
  EXPECT_EQ(page->objectName(), "finances");
  EXPECT_EQ(childBuilds, 1);
  // A gate alone gives the fallback of the missing screen.
  page.reset(registry.build(request("/scouting", "ScoutingScreen", "LeagueTeamGate"), placeholder));
  // The flag is still true here, so it is the missing ScoutingScreen builder that leads to the
  // fallback, not a refusal by the gate.
  EXPECT_EQ(page->objectName(), "fallback");
}

}  // namespace
}  // namespace qor
