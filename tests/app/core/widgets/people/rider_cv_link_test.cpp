// The "Full CV" link that closes its layer before it opens the CV.
#include "app/core/widgets/people/rider_cv_link.h"
#include "app/core/widgets/people/person_menu_routes.h"
#include "tests/app/core/routing/app_routing_test_support.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <functional>

namespace qor {
namespace {

class RiderCvLinkTest : public test::AppRouterFixture {
 protected:
  void SetUp() override {
    AppRouterFixture::SetUp();
    ScreenRegistry::instance().registerScreen(QStringLiteral("RiderCvScreen"), [](const ScreenRequest&) {
      auto* page = new QWidget;
      page->setObjectName(QStringLiteral("cv-page"));
      return page;
    });
    makeRouter();
  }
};

// The sheet that holds the link closes with an animation, so its link can be
// tapped again while it goes: whether the closer hands the push on at once
// (as the rider sheet does) or once the sheet is gone, one tap opens one CV.
TEST_F(RiderCvLinkTest, TapsWhileItsLayerClosesOpenTheCvOnce) {
  const struct {
    const char* name;
    bool pushAtOnce;
  } cases[] = {{"the push runs during the close", true}, {"the push runs after the close", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    router->go(QStringLiteral("/"));
    test::RouterWindow window(router.get());
    int closes = 0;
    std::function<void()> held;
    QWidget* link = makeRiderCvLink(
        QStringLiteral("r 1"),
        [&closes, &held, at = c.pushAtOnce](std::function<void()> push) {
          ++closes;
          if (at)
            push();
          else
            held = std::move(push);
        },
        window.top.get());
    ASSERT_NE(link, nullptr);
    auto* button = qobject_cast<QAbstractButton*>(link);
    ASSERT_NE(button, nullptr);
    button->click();
    button->click();
    if (held) held();
    button->click();
    test::pumpEvents();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(router->currentLocation(), riderCvRoute(QStringLiteral("r 1")));
    // One CV page over the start: one pop leads back, and nothing is left to pop.
    EXPECT_TRUE(test::run(router->pop()));
    test::pumpEvents();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
    EXPECT_FALSE(router->canPop());
    delete link;
  }
}

}  // namespace
}  // namespace qor
