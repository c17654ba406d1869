#include "app/core/widgets/disclosure/qor_learn_more.h"
#include "app/core/shell/app_shell.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QPushButton>
#include <QTest>

namespace qor {
namespace {

class LearnMoreTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    window.resize(800, 700);
    window.show();
  }
  void TearDown() override {
    setPlatformReduceMotionForTesting(std::nullopt);
    test::ThemeStateTest::TearDown();
  }
  static QorExplainer qualification() {
    return {QStringLiteral("Qualification points"),
            QStringLiteral("Points your club earns in weekday opens."),
            {QStringLiteral("They add up over the season.")},
            {QStringLiteral("Win: 10"), QStringLiteral("Podium: 5")},
            QStringLiteral("Open the rules"),
            QStringLiteral("/rules?topic=qualification")};
  }
  QWidget window;
};

TEST_F(LearnMoreTest, BodyShowsWhatTheExplainerHolds) {
  QorLearnMoreBody full(qualification());
  EXPECT_EQ(test::find<QorStateText>(&full, QStringLiteral("learn-more-lead"))->text(),
            QStringLiteral("Points your club earns in weekday opens."));
  EXPECT_EQ(full.findChildren<QorStateText*>(QStringLiteral("learn-more-paragraph")).size(), 1);
  EXPECT_NE(test::find(&full, QStringLiteral("learn-more-bullets")), nullptr);
  ASSERT_NE(test::find<QPushButton>(&full, QStringLiteral("learn-more-action")), nullptr);
  EXPECT_EQ(test::find<QPushButton>(&full, QStringLiteral("learn-more-action"))->text(),
            QStringLiteral("Open the rules"));

  QorExplainer noRoute = qualification();
  noRoute.route.clear();
  QorLearnMoreBody labelOnly(noRoute);
  EXPECT_EQ(test::find(&labelOnly, QStringLiteral("learn-more-action")), nullptr);
  QorExplainer noLabel = qualification();
  noLabel.actionLabel.clear();
  QorLearnMoreBody routeOnly(noLabel);
  EXPECT_EQ(test::find(&routeOnly, QStringLiteral("learn-more-action")), nullptr);

  QorLearnMoreBody lean({QStringLiteral("T"), QStringLiteral("Lead")});
  EXPECT_EQ(test::find(&lean, QStringLiteral("learn-more-paragraph")), nullptr);
  EXPECT_EQ(test::find(&lean, QStringLiteral("learn-more-bullets")), nullptr);
}

TEST_F(LearnMoreTest, TheActionClosesTheSheetEvenWithoutARouter) {
  auto* link = new QorLearnMoreLink(qualification(), QStringLiteral("Qualification"), &window);
  link->show();
  EXPECT_EQ(link->accessibleName(), QStringLiteral("Qualification: Qualification points"));
  QTest::mouseClick(link, Qt::LeftButton);
  QorModal* sheet = QorModal::topmost(&window);
  ASSERT_NE(sheet, nullptr);
  auto* action = test::find<QPushButton>(sheet, QStringLiteral("learn-more-action"));
  ASSERT_NE(action, nullptr);
  QTest::mouseClick(action, Qt::LeftButton);
  test::pumpEvents();
  EXPECT_EQ(QorModal::topmost(&window), nullptr);
}

TEST_F(LearnMoreTest, InfoDotAndLegend) {
  QorInfoDot dot(qualification());
  EXPECT_EQ(dot.toolTip(), QStringLiteral("Points your club earns in weekday opens."));
  EXPECT_EQ(dot.accessibleName(), QStringLiteral("About Qualification points"));
  EXPECT_GE(dot.width(), 44);

  QorLegendBody empty(QorLegendButton::legendTitle(), {});
  EXPECT_EQ(test::find<QorStateText>(&empty, QStringLiteral("legend-title"))->text(),
            QStringLiteral("What the short labels mean"));
  EXPECT_EQ(test::find(&empty, QStringLiteral("legend-row")), nullptr);
  EXPECT_EQ(test::find(&empty, QStringLiteral("legend-footnote")), nullptr);

  auto* button = new QorLegendButton({{QStringLiteral("Zwift Dizuro Score"), QStringLiteral("ZRS")}},
                                     QStringLiteral("Figures from the last 90 days."), QString(), &window);
  button->show();
  EXPECT_EQ(button->toolTip(), QStringLiteral("What do these mean?"));
  QTest::mouseClick(button, Qt::LeftButton);
  QorModal* sheet = QorModal::topmost(&window);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->findChildren<QWidget*>(QStringLiteral("legend-row")).size(), 1);
  EXPECT_EQ(test::find<QorStateText>(sheet, QStringLiteral("legend-footnote"))->text(),
            QStringLiteral("Figures from the last 90 days."));
  sheet->close();
}

// A router in the window: the sheet's action opens its page although the
// sheet lies outside the router's view.
class LearnMoreRouterTest : public test::AppRouterFixture {
 protected:
  void SetUp() override {
    AppRouterFixture::SetUp();
    AppShell::setStartServicesForTesting(false);
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
  }
  void TearDown() override {
    routed.reset();
    AppShell::setStartServicesForTesting(true);
    setPlatformReduceMotionForTesting(std::nullopt);
    AppRouterFixture::TearDown();
  }
  std::unique_ptr<test::RouterWindow> routed;
};

TEST_F(LearnMoreRouterTest, TheSheetsActionOpensItsPage) {
  makeRouter(QStringLiteral("/calendar"));
  routed = std::make_unique<test::RouterWindow>(router.get(), QSize(1280, 800));
  QWidget* page = test::shownPage(*router, routed->top.get());
  ASSERT_NE(page, nullptr);
  auto* link = new QorLearnMoreLink(
      {QStringLiteral("Qualification points"), QStringLiteral("Points."), {}, {}, QStringLiteral("Open the rules"),
       QStringLiteral("/rules?topic=qualification")},
      QStringLiteral("Qualification"), page);
  link->show();
  QTest::mouseClick(link, Qt::LeftButton);
  QorModal* sheet = QorModal::topmost(routed->top.get());
  ASSERT_NE(sheet, nullptr);
  QTest::mouseClick(test::find<QPushButton>(sheet, QStringLiteral("learn-more-action")), Qt::LeftButton);
  test::pumpEvents();
  EXPECT_EQ(QorModal::topmost(routed->top.get()), nullptr);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rules?topic=qualification"));
}

}  // namespace
}  // namespace qor
