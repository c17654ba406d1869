#include "app/core/widgets/qor_page.h"

#include "app/core/services/connection_status.h"
#include "app/core/widgets/connection_banner.h"
#include "app/core/widgets/splash_screen.h"
#include "app/core/widgets/tap_target.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace qor {
namespace {

TEST(QorPageFrame, GuttersByWindowClassAndTheCentredMaximumWidth) {
  struct Case {
    int width;
    int gutter;
  };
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
  EXPECT_EQ(page->child()->geometry(), QRect(200, 0, 1200, 400)) << "centred, at the top, no gutter";
}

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
  QTest::mouseClick(&small, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(taps, 1) << "the corner of the area reacts";
  EXPECT_EQ(small.accessibleName(), QStringLiteral("Close"));

  auto* wide = new QWidget;
  wide->setFixedSize(60, 30);
  TapTarget label(wide, {}, QString(), QStringLiteral("Label"));
  EXPECT_EQ(label.sizeHint(), QSize(60, 44));
  EXPECT_FALSE(label.isTappable());
  EXPECT_TRUE(label.toolTip().isEmpty());
  EXPECT_EQ(label.accessibleName(), QStringLiteral("Label")) << "the semantic label wins";

  TapTarget* disabled = TapTarget::icon(0xe5cd, {}, QStringLiteral("Close"));
  EXPECT_FALSE(disabled->isEnabled());
  delete disabled;
}

TEST(ConnectionBannerView, TakesNoSpaceOnlineAndOffersRetryOffline) {
  ConnectionStatus status;
  ConnectionStatus::setInstanceForTesting(&status);
  {
    QWidget host;
    auto* banner = new ConnectionBanner(&host);
    host.resize(400, 200);
    host.show();
    EXPECT_FALSE(banner->isVisible());
    status.offline().setValue(true);
    EXPECT_TRUE(banner->isVisible());
    auto* retry = banner->findChild<QPushButton*>("connection-banner-retry");
    ASSERT_NE(retry, nullptr);
    EXPECT_GE(retry->minimumHeight(), 44);
    status.offline().setValue(false);
    EXPECT_FALSE(banner->isVisible());
  }
  ConnectionStatus::setInstanceForTesting(nullptr);
}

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
