// Felix Eriksen signs in to the demo league and finds his pending move from
// squad B to A on his home, through the app's router and real pages, and
// accepts it there.
#include "app/features/team_stats/my_squad/my_squad_card.h"
#include "app/core/account/account_install.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/features/home/services/race_start_reminders.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace qor {
void installHomeFeature(FeatureRegistry& registry);
void installTeamStatsFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

const QString kFelixMove = QStringLiteral("7b000000-0000-4000-8000-000000000002");

class MySquadHomeFlowTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installHomeFeature(FeatureRegistry::instance());
    installTeamStatsFeature(FeatureRegistry::instance());
    RaceStartReminders::instance().reset();
    loadDemoLeague();
    openWindow({1280, 1000});
  }
  void TearDown() override {
    backend.releaseStalled();
    closeWindow();
    setAppRouterForTesting(nullptr);
    RaceStartReminders::instance().reset();
    FeatureRegistry::instance().clear();
    setPlatformReduceMotionForTesting(std::nullopt);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
};

// The squad card is the career screen's (the home holds no squad card).
TEST_F(MySquadHomeFlowTest, FelixAcceptsHisMoveFromHisSquadCard) {
  signInAs("felix.eriksen@demo.qorvane.test");
  place(new MySquadCard);
  settle();
  const QString accept = QStringLiteral("my-move-accept-") + kFelixMove;
  ASSERT_TRUE(waitFor([&] { return enabled(accept); })) << "the squad card";
  QWidget* card = shown("career-my-squad");
  ASSERT_NE(card, nullptr);
  for (QWidget* w = card; w; w = w->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->ensureWidgetVisible(card, 0, 100);
  settle();
  grabAsShown(QStringLiteral("my_squad_home_felix_1280"));
  click(accept);
  ASSERT_TRUE(waitFor([&] { return shown("my-move-done") != nullptr; }));
  EXPECT_EQ(snackText(), QStringLiteral("Done: you race for Harbour Flyers A. Change it on WTRL too."));
  EXPECT_EQ(shown(QStringLiteral("my-move-") + kFelixMove), nullptr);
}

}  // namespace
}  // namespace qor::test
