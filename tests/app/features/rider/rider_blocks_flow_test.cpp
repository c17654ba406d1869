// The rider's contract page in the demo league shows the attribute dossier
// and age. It shows no change badges, not even on the rider's own page after
// their ratings changed and the app started again, and neither the rider's
// view nor a manager's reads or writes the device's memory of them.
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

TEST_F(RiderBlocksFlowTest, TheContractPageShowsTheDossierWithoutChangeBadgesEvenToTheRiderThemself) {
  const QString memory = QStringLiteral("qor_moments_mem:attrs:") + kTomas;
  for (const char* viewer : {"manager@demo.qorvane.test", "rider@demo.qorvane.test"}) {
    SCOPED_TRACE(viewer);
    signInAs(viewer);
    openContract();
    EXPECT_EQ(textOf("dossier-attributes-label"), "ATTRIBUTES");
    EXPECT_FALSE(prefs.contains(memory)) << "the contract page compares nothing";
  }

  // Remembered on this device (as the career page leaves it), then changed:
  // the next start of the app still shows the contract page without a badge.
  prefs.setString(memory, QStringLiteral(R"({"recovery":1})"));
  raise("recovery", 4);
  DeviceMemory::instance().resetForTesting();  // the app starts again
  openContract();
  clock.advance(std::chrono::milliseconds(300));  // past any badge's pop-in
  settle();
  EXPECT_EQ(shown("attribute-changes"), nullptr);
  EXPECT_EQ(allShown<QorDelta>("attribute-change-recovery").size(), 0);
  EXPECT_EQ(prefs.getString(memory).value_or(QString()), QStringLiteral(R"({"recovery":1})"))
      << "the memory stays as it was";
  grabAsShown(QStringLiteral("rider_contract_dossier"));
}

}  // namespace
}  // namespace qor
