#include "app/core/feature/screen_registry.h"
#include "app/core/routing/placeholder_page.h"
#include "app/core/widgets/qor_state_text.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

ScreenRequest request(const char* route, const char* screen, const char* gate = "", const char* location = nullptr) {
  ScreenRequest r;
  r.route = QString::fromLatin1(route);
  r.screen = QString::fromLatin1(screen);
  r.gate = QString::fromLatin1(gate);
  r.state.location = QString::fromUtf8(location ? location : route);
  return r;
}

QWidget* placeholder(const ScreenRequest& r) {
  return new PlaceholderPage(r);
}

class ScreenRegistryTest : public ::testing::Test {
 protected:
  void TearDown() override { registry.clear(); }
  ScreenRegistry registry;
};

TEST_F(ScreenRegistryTest, AnUnregisteredScreenShowsAPlaceholderSayingInWordsThatItIsNotBuilt) {
  std::unique_ptr<QWidget> page(
      registry.build(request("/rider/:id/cv", "RiderCvScreen", "", "/rider/7/cv"), placeholder));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->objectName(), "placeholder-page");
  auto* label = page->findChild<QorStateText*>("placeholder-page-text");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "This page is not built yet.\nIt will open here once it is part of the app.");
  auto* placeholder = qobject_cast<PlaceholderPage*>(page.get());
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->screenName(), "RiderCvScreen");
  EXPECT_EQ(placeholder->routePath(), "/rider/:id/cv");
}

TEST_F(ScreenRegistryTest, APlaceholderNamesANavigationPlaceByItsLabelAndShowsNothingOfTheLocation) {
  std::unique_ptr<QWidget> people(
      registry.build(request("/admin", "AdminScreen", "", "/admin?tab=people"), placeholder));
  EXPECT_EQ(static_cast<PlaceholderPage*>(people.get())->text(),
            "People is not built yet.\nIt will open here once it is part of the app.");
  std::unique_ptr<QWidget> mail(
      registry.build(request("/mail", "MailScreen", "", "/mail?thread=<b>x</b>"), placeholder));
  EXPECT_FALSE(static_cast<PlaceholderPage*>(mail.get())->text().contains("thread"));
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
  // A builder that gives nothing falls back to the placeholder.
  registry.registerScreen("StandingsScreen", [](const ScreenRequest&) -> QWidget* { return nullptr; });
  page.reset(registry.build(request("/standings", "StandingsScreen"), placeholder));
  EXPECT_EQ(page->objectName(), "placeholder-page");
}

TEST_F(ScreenRegistryTest, AGatedScreenIsNeverShownWithoutItsGate) {
  int childBuilds = 0;
  registry.registerScreen("FinancesScreen", [&](const ScreenRequest&) {
    ++childBuilds;
    auto* w = new QWidget;
    w->setObjectName("finances");
    return w;
  });
  std::unique_ptr<QWidget> page(registry.build(request("/finances", "FinancesScreen", "LeagueTeamGate"), placeholder));
  EXPECT_EQ(page->objectName(), "placeholder-page");
  EXPECT_EQ(PlaceholderPage::screenTitle(request("/finances", "FinancesScreen", "LeagueTeamGate")),
            "FinancesScreen inside LeagueTeamGate");
  EXPECT_EQ(childBuilds, 0);

  // The gate decides whether the child is built.
  bool allow = false;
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
  // A gate alone shows the placeholder of the missing screen.
  page.reset(registry.build(request("/scouting", "ScoutingScreen", "LeagueTeamGate"), placeholder));
  EXPECT_EQ(page->objectName(), "placeholder-page");
}

}  // namespace
}  // namespace qor
