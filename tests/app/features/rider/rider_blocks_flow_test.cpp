// The rider's own contract page in the demo league shows their attribute
// dossier and age; after their ratings changed, the next start of the app
// shows what changed as badges. A manager's view of the same page never
// reads or writes the device's memory of them.
#include "app/core/feature/feature_registry.h"
#include "app/core/feedback/rider_blocks_install.h"
#include "app/core/moments/device_memory.h"
#include "app/core/routing/app_router.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/rider_blocks/rider_block_hooks.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor {
void installRiderFeature(FeatureRegistry& registry);

namespace {

const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");

class RiderBlocksFlowTest : public test::ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    DeviceMemory::instance().resetForTesting();
    installRiderBlocks();
    FeatureRegistry::instance().clear();
    installRiderFeature(FeatureRegistry::instance());
    openWindow(QSize(900, 1400));
  }
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    RiderBlockHooks::instance() = RiderBlockHooks();
    DeviceMemory::instance().resetForTesting();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Tomas's contract page at its route, in a new window, once its dossier is in.
  void openContract() {
    closeWindow();
    setAppRouterForTesting(nullptr);
    openWindow(QSize(900, 1400));
    test::useSignedInAppRouter(QStringLiteral("/rider/") + kTomas + QStringLiteral("/contract"));
    place(new routing::RouterView(&appRouter(), window.get()));
    ASSERT_TRUE(waitFor([&] { return shown("dossier-radar") != nullptr && shown("rider-age-block") != nullptr; }));
    settle();
  }
  void raise(const char* key, int by) {
    QJsonArray rows = backend.table(QStringLiteral("rider_attributes"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject r = rows[i].toObject();
      if (r.value("rider_id").toString() != kTomas) continue;
      r.insert(QLatin1String(key), r.value(QLatin1String(key)).toInt() + by);
      rows[i] = r;
    }
    backend.setTable(QStringLiteral("rider_attributes"), rows);
  }
};

TEST_F(RiderBlocksFlowTest, TheRiderSeesTheirDossierAndAfterAChangeItsBadgeOnTheNextStart) {
  const QString memory = QStringLiteral("qor_moments_mem:attrs:") + kTomas;
  signInAs("manager@demo.qorvane.test");
  openContract();
  EXPECT_FALSE(prefs.contains(memory)) << "the manager's view of the rider compares nothing";

  signInAs("rider@demo.qorvane.test");
  openContract();
  ASSERT_TRUE(waitFor([&] { return prefs.contains(memory); }));
  EXPECT_FALSE(shown("attribute-changes")) << "the first look on this device has nothing to compare with";
  EXPECT_EQ(textOf("dossier-attributes-label"), "ATTRIBUTES");

  raise("recovery", 4);
  DeviceMemory::instance().resetForTesting();  // the app starts again
  openContract();
  ASSERT_TRUE(waitFor([&] { return shown("attribute-changes") != nullptr; }));
  auto* badge = shown<QorDelta>("attribute-change-recovery");
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->chipText(), "▲ +4 Recovery");
  EXPECT_EQ(allShown<QorDelta>("attribute-change-sprint").size(), 0);
  clock.advance(std::chrono::milliseconds(300));  // past the badges' pop-in
  grabAsShown(QStringLiteral("rider_contract_dossier_badges"));
}

}  // namespace
}  // namespace qor
