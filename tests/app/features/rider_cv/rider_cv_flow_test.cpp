// The demo rider opens his teammate's CV from the teammate's name: the
// peloton's rider sheet for Ben Ivanova, "Full CV", and the CV page the
// app's router builds for the encoded id.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_route_def.h"
#include "app/core/routing/app_router.h"
#include "app/features/peloton/v2/rider_detail_sheet.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/rider_cv/rider_cv_screen_fixture.h"
#include "tests/app/features/signed_in_router.h"

#include <QAbstractButton>

namespace qor {
void installRiderCvFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

class RiderCvFlowTest : public RiderCvScreenTest {
 protected:
  void SetUp() override {
    RiderCvScreenTest::SetUp();
    FeatureRegistry::instance().clear();
    installRiderCvFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    RiderCvScreenTest::TearDown();
  }
  // The sheet the peloton opens on Ben's name, with his profile.
  static RiderDetailSheetInputs bensSheet() {
    PelotonRiderProfile p;
    p.id = kCvBen;
    p.displayName = QStringLiteral("Ben Ivanova");
    p.specialty = QStringLiteral("sprinter");
    p.teamId = QStringLiteral("30000000-0000-4000-8000-000000000001");
    p.teamName = QStringLiteral("Harbour Flyers");
    RiderDetailSheetInputs in;
    in.profile = p;
    in.displayName = p.displayName;
    in.riderId = kCvBen;
    return in;
  }
  RiderCvScreen* cvScreen() const {
    for (auto* s : window->findChildren<RiderCvScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
};

TEST_F(RiderCvFlowTest, TheDemoRiderOpensATeammatesCvFromTheRiderSheet) {
  signInAs("rider@demo.qorvane.test");
  useSignedInAppRouter(QStringLiteral("/"));
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  settle();

  RiderDetailSheetInputs in = bensSheet();
  RiderDetailSheet::show(view, std::move(in));
  clock.advance(std::chrono::milliseconds(400));
  // The sheet fills in from the local backend's answers, which come in real time.
  ASSERT_TRUE(waitFor([this] { return shown("rider-sheet-name") != nullptr; }));
  settle();
  EXPECT_EQ(textOf("rider-sheet-name"), "Ben Ivanova");
  auto* link = shown<QAbstractButton>(QStringLiteral("rider-full-cv"));
  ASSERT_NE(link, nullptr) << "the CV page is registered, so the sheet offers it";
  EXPECT_EQ(link->text(), "Full CV");
  link->click();
  clock.advance(std::chrono::milliseconds(400));
  settle();

  EXPECT_EQ(appRouter().currentLocation(),
            QStringLiteral("/rider/") + routing::RouteLocation::encodePathSegment(kCvBen) + QStringLiteral("/cv"));
  ASSERT_TRUE(waitFor([this] { return cvScreen() && cvScreen()->state() == QorScreen::State::content; }));
  settle();
  EXPECT_EQ(cvScreen()->riderId(), kCvBen);
  EXPECT_EQ(topLayer(), nullptr) << "the sheet closed before the page opened";
  EXPECT_EQ(textOf("cv-title"), "Ben Ivanova · CV");
  EXPECT_EQ(textOf("cv-name"), "Ben Ivanova");
}

}  // namespace
}  // namespace qor::test
