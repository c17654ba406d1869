/*
 * Checks the geometry and state of the app's page frame, tap target, connection banner and splash
 * screen. Most cases build real widgets, give them a size, show them and compare the resulting
 * rectangles with worked numbers. The page frame is tested on its own and inside a scroll area,
 * where its height has to follow its content. The banner is driven through a replaced connection
 * status that must outlive it.
 */
#include "app/core/widgets/qor_page.h"

#include "app/core/backend/connection_status.h"
#include "app/core/shell/connection_banner.h"
#include "app/core/shell/splash_screen.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/see_through_scroll.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <QTest>

namespace qor {
namespace {

TEST(QorPageFrame, GuttersByWindowClassAndTheCentredMaximumWidth) {
  struct Case {
    int width;
    int gutter;
  };
  // The widths sit on both sides of each step: 599 still has 16 and 600 has 24, 1023 still has 24
  // and 1024 has 32.
  for (const Case c : {Case{599, 16}, Case{600, 24}, Case{1023, 24}, Case{1024, 32}}) {
    QWidget window;
    window.resize(c.width, 400);
    auto* page = new QorPage(new QWidget, QorPage::kDefaultMaxWidth, true, &window);
    page->resize(c.width, 400);
    window.show();
    EXPECT_EQ(QorPage::gutterOf(page), c.gutter) << c.width;
    EXPECT_EQ(page->child()->geometry().left(), c.gutter) << c.width;
  }
  QWidget wide;
  wide.resize(1600, 400);
  auto* page = new QorPage(new QWidget, 1200, false, &wide);
  page->resize(1600, 400);
  wide.show();
  // The left edge is half of what the maximum width leaves over: (1600 - 1200) / 2 = 200.
  EXPECT_EQ(page->child()->geometry(), QRect(200, 0, 1200, 400)) << "centred, at the top, no gutter";
}

// A child that grows after it is shown (a section that loads later), and
// one whose height follows its width, inside the page's scroll area.
TEST(QorPageFrame, FollowsTheHeightOfItsChildInAScrollArea) {
  QWidget window;
  window.resize(640, 300);
  auto* column = new QWidget;
  auto* rows = new QVBoxLayout(column);
  auto* first = new QWidget;
  first->setFixedHeight(100);
  rows->addWidget(first);
  auto* page = new QorPage(column, 1200, true);
  auto* area = ui::seeThroughScroll(page, &window);
  area->resize(640, 300);
  window.show();
  test::pumpEvents();
  EXPECT_EQ(page->height(), 300) << "the viewport, while the child is short";

  auto* later = new QWidget;
  later->setFixedHeight(400);
  rows->addWidget(later);
  later->show();
  test::pumpEvents();
  // The two fixed rows need 100 + 400 = 500 before the layout's margins and spacing, so the check
  // is a lower bound.
  EXPECT_GE(page->height(), 500) << "the frame grows with what arrived";
  EXPECT_EQ(column->height(), page->height());
  EXPECT_GE(later->geometry().top(), first->geometry().bottom()) << "nothing is squeezed over another";

  // Height for width: the child's height at the content width (the gutters taken off).
  struct Tall : QWidget {
    bool hasHeightForWidth() const override { return true; }
    // The height shrinks as the width grows, so a wrong content width shows up in the result. The
    // lower limit of 1 keeps a width of zero from dividing by zero.
    int heightForWidth(int w) const override { return 60000 / std::max(1, w); }
    QSize sizeHint() const override { return {100, 10}; }
  };
  QorPage frame(new Tall, 1200, true);
  frame.resize(600, 10);
  EXPECT_TRUE(frame.hasHeightForWidth());
  // With a gutter of 24, for example, the child gets 600 - 48 = 552 and answers 108; without
  // taking the gutters off it would be 100.
  EXPECT_EQ(frame.heightForWidth(600), 60000 / (600 - 2 * QorPage::gutterOf(&frame)));
  // The asked width is cut to 1200 before the gutters come off, so a gutter of 24 leaves 1152 and
  // gives 52.
  EXPECT_EQ(frame.heightForWidth(2000), 60000 / (1200 - 2 * QorPage::gutterOf(&frame))) << "at most the maximum width";
}

// A tap target is at least 44 by 44 around its child. A 16 pixel icon is centred at (44 - 16) / 2
// = 14, while a child of 60 by 30 keeps its width and grows only in height.
TEST(TapTargetArea, SmallChildrenGetTheFullTargetAndLabelsFollowTheRules) {
  auto* icon = new QWidget;
  icon->setFixedSize(16, 16);
  int taps = 0;
  TapTarget small(
      icon, [&] { ++taps; }, QStringLiteral("Close"));
  small.resize(small.sizeHint());
  small.show();
  EXPECT_EQ(small.size(), QSize(44, 44));
  EXPECT_EQ(icon->geometry(), QRect(14, 14, 16, 16)) << "centred";
  // The point (2, 2) lies outside the icon, which starts at 14, so the tap must be taken by the
  // area around it.
  QTest::mouseClick(&small, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(taps, 1) << "the corner of the area reacts";
  EXPECT_EQ(small.accessibleName(), QStringLiteral("Close"));

  auto* wide = new QWidget;
  wide->setFixedSize(60, 30);
  // An empty callback makes the target a plain label. The semantic label gives it an accessible
  // name but no tooltip.
  TapTarget label(wide, {}, QString(), QStringLiteral("Label"));
  EXPECT_EQ(label.sizeHint(), QSize(60, 44));
  EXPECT_FALSE(label.isTappable());
  EXPECT_TRUE(label.toolTip().isEmpty());
  EXPECT_EQ(label.accessibleName(), QStringLiteral("Label")) << "the semantic label wins";

  // The icon form without a callback is disabled. It has no parent here, so the test deletes it.
  TapTarget* disabled = TapTarget::icon(0xe5cd, {}, QStringLiteral("Close"));
  EXPECT_FALSE(disabled->isEnabled());
  delete disabled;
}

TEST(ConnectionBannerView, TakesNoSpaceOnlineAndOffersRetryOffline) {
  ConnectionStatus status;
  ConnectionStatus::setInstanceForTesting(&status);
  {
    // The inner scope destroys the banner before the status instance is reset and the local status
    // goes away.
    QWidget host;
    auto* banner = new ConnectionBanner(&host);
    host.resize(400, 200);
    host.show();
    EXPECT_FALSE(banner->isVisible());
    status.offline().setValue(true);
    // Read straight after the value changes, with no events pumped, so the banner has to react
    // within the call.
    EXPECT_TRUE(banner->isVisible());
    auto* retry = banner->findChild<QPushButton*>("connection-banner-retry");
    ASSERT_NE(retry, nullptr);
    EXPECT_GE(retry->minimumHeight(), 44);
    status.offline().setValue(false);
    EXPECT_FALSE(banner->isVisible());
  }
  ConnectionStatus::setInstanceForTesting(nullptr);
}

// The fit is the room divided by the wordmark's width, capped at 1: 400 over 200 would be 2 and
// stays 1, while 100 over 200 gives 0.5.
TEST(SplashScreenView, TheWordmarkScalesDownButNeverUp) {
  EXPECT_DOUBLE_EQ(SplashScreen::wordmarkFit(200, 400), 1.0);
  EXPECT_DOUBLE_EQ(SplashScreen::wordmarkFit(200, 100), 0.5);
  SplashScreen splash(QStringLiteral("Verifying your link\u2026"));
  EXPECT_EQ(splash.message(), QStringLiteral("Verifying your link\u2026"));
  EXPECT_GE(splash.pulse(), 0.0);
  EXPECT_LE(splash.pulse(), 1.0);
}

}  // namespace
}  // namespace qor
