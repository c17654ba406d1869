// The demo rider opens "My Career" through the app's router against the
// local backend and copies the career CSV.
#include "tests/app/features/career/career_screen_fixture.h"

#include "app/core/routing/app_router.h"
#include "app/core/widgets/tap_target.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"

#include "app/features/rider_cv/screens/rider_cv_screen.h"

#include <QTest>

namespace qor {
// Reaches the career page through the signed-in app router and a RouterView, then follows two taps
// from there: the export, whose text is read back from the test clipboard, and the tile that leads
// to the rider's own CV. Both tests sign in, open the window and set up the router before they
// create the view, which is built on appRouter(). The function declared here registers the CV
// feature for the second test.
void installRiderCvFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

class CareerFlowTest : public CareerScreenTest {
 protected:
  void TearDown() override {
    // The window holds a view built on the app router, so it is closed before that router is taken
    // away.
    closeWindow();
    setAppRouterForTesting(nullptr);
    CareerScreenTest::TearDown();
  }
};

TEST_F(CareerFlowTest, TheDemoRiderOpensTheCareerPageAndCopiesTheCsv) {
  signInAs(kCareerRider);
  openWindow({1280, 2400});
  useSignedInAppRouter(QStringLiteral("/career"));
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  CareerScreen* screen = nullptr;
  // The screen is looked up anew on each try because the router creates it. Waiting for its reads
  // as well keeps the export from running on half the data.
  ASSERT_TRUE(waitFor([&] {
    screen = window->findChild<CareerScreen*>();
    return screen && !screen->isLoading() && !screen->readsRunning();
  }));
  settle();
  EXPECT_EQ(textOf("career-name"), "Tomas Reyes");

  auto* exportAction = shown<TapTarget>("career-export");
  ASSERT_NE(exportAction, nullptr);
  QTest::mouseClick(exportAction, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return clip.writes() == 1; }));
  settle();
  EXPECT_EQ(lastSnack(), "Career CSV copied to clipboard");
  const QStringList lines = clip.text().split(u'\n');
  EXPECT_EQ(lines.at(0), QStringLiteral("# Qorvane Dizuro \u2014 Career export"));
  EXPECT_EQ(lines.at(2), "# Rider: Tomas Reyes");
  const qsizetype contracts = lines.indexOf("team,salary_credits,status,signed_at");
  ASSERT_GE(contracts, 0);
  EXPECT_TRUE(lines.at(contracts + 1).startsWith("Harbour Flyers,"));
  EXPECT_TRUE(lines.at(contracts + 2).startsWith("Coastline Velo,2500,released,"));
  const qsizetype races = lines.indexOf("race,position,when");
  ASSERT_GE(races, 0);
  EXPECT_EQ(lines.mid(races + 1).filter(QStringLiteral("Thursday Open · Richmond,3,")).size(), 1);
  const qsizetype credits = lines.indexOf("amount,reason,when");
  ASSERT_GE(credits, 0);
  // With the column line at index k, four rows fill k + 1 to k + 4 and the empty rest is k + 5.
  // The size is then k + 6, and k + 6 - k - 2 gives 4.
  EXPECT_EQ(lines.size() - credits - 2, 4);  // four ledger lines, then the final line feed's empty rest
  EXPECT_TRUE(lines.mid(credits + 1).filter(QStringLiteral("120,prize_payout,")).size() == 1);
}

TEST_F(CareerFlowTest, MyCvOpensTheRidersOwnCv) {
  signInAs(kCareerRider);
  const auto openCareer = [&] {
    closeWindow();
    openWindow({900, 2400});
    useSignedInAppRouter(QStringLiteral("/career"));
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    EXPECT_TRUE(waitFor([&] { return window->findChild<CareerScreen*>() != nullptr; }));
    settle();
  };
  // Registered before openCareer() sets up the router, so that the CV's route is there when the
  // tile is tapped.
  installRiderCvFeature(FeatureRegistry::instance());
  openCareer();
  auto* tile = shown<TapTarget>("career-my-cv");
  ASSERT_NE(tile, nullptr);
  QTest::mouseClick(tile, Qt::LeftButton);
  RiderCvScreen* cv = nullptr;
  ASSERT_TRUE(waitFor([&] {
    cv = window->findChild<RiderCvScreen*>();
    return cv != nullptr && cv->isVisible();
  }));
  // The expected path is built from the screen's own id, and an empty id could match as well. The
  // next check rules that out.
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/rider/") + cv->riderId() + QStringLiteral("/cv"));
  EXPECT_FALSE(cv->riderId().isEmpty());
}

}  // namespace
}  // namespace qor::test
