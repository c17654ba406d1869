#include "app/main/qor_app.h"
#include "app/core/account/onboarding_status_service.h"

#include "app/core/config/app_flags.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/feedback/qor_big_moment.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_user.h"
#include "app/core/moments/prompt_queue.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/l10n/generated/app_localizations.h"
#include "lib/base/prefs.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/routing/shell_context.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace qor {
namespace {

class QorAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setPrefsForTesting(&prefs);
    // The router opens on the mode's home: a test that went to a league page may have switched it.
    AppModeService::instance().mode().setValue(AppMode::manager);
    ScreenRegistry::instance().clear();
    DeepLinkService::instance().resetForTesting();
    AppRouterOptions options;
    options.inputs.signedIn = [this] { return signedIn; };
    options.inputs.status = [] { return OnboardingStatus::done; };
    options.inputs.loading = [] { return false; };
    options.inputs.home = [] { return QStringLiteral("/"); };
    options.noTransition = true;
    setAppRouterForTesting(makeAppRouter(std::move(options)));
  }
  void TearDown() override {
    app.reset();
    setAppRouterForTesting(nullptr);
    DeepLinkService::instance().resetForTesting();
    qorThemeModeNotifier().setValue(QorThemeMode::dark);
    setPrefsForTesting(nullptr);
  }

  QorApp& open(QSize size = {1200, 800}) {
    app = std::make_unique<QorApp>();
    app->resize(size);
    app->show();
    test::pumpEvents();
    return *app;
  }
  // The page on top, through the shell.
  QWidget* shown() {
    for (QWidget* p : app->findChildren<QWidget*>(QStringLiteral("unregistered-screen")))
      if (p->isVisible() && appRouter().isTopmost(p)) return p;
    return nullptr;
  }

  bool signedIn = true;
  MemoryPrefs prefs;
  std::unique_ptr<QorApp> app;
};

TEST_F(QorAppTest, ShowsTheRouterInsideTheAppWideLayersInEnglish) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QorApp& root = open();
  QLocale::setDefault(before);
  EXPECT_EQ(root.windowTitle(), "Qorvane Dizuro");
  EXPECT_EQ(root.locale().language(), QLocale::English);
  EXPECT_EQ(AppLocalizations::forLocale(QLocale(QLocale::German)).appTitle(), "Qorvane Dizuro");
  EXPECT_TRUE(AppLocalizations::isSupported(QLocale(QLocale::English, QLocale::UnitedKingdom)));
  EXPECT_FALSE(AppLocalizations::isSupported(QLocale(QLocale::French)));

  // From the outside in: auth-state listener, welcome moment, moment host, the router's view.
  routing::RouterView* view = root.routerView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->router(), &appRouter());
  QStringList chain;
  for (QWidget* w = view; w && w != &root; w = w->parentWidget()) chain.prepend(w->objectName());
  EXPECT_EQ(chain, (QStringList{"auth-state-listener", "welcome-moment", "moment-host", "qor-app-router"}));
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->property("screen").toString(), "HomeScreen");
}

TEST_F(QorAppTest, SignedOutItOpensOnTheSignInRoute) {
  signedIn = false;
  open();
  EXPECT_EQ(appRouter().currentLocation(), "/login");
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->property("screen").toString(), "LoginScreen");
  test::grabToPng(app.get(), QStringLiteral("qor_app_signed_out"));
}

TEST_F(QorAppTest, SwitchingTheThemeModeChangesThePaletteAtOnce) {
  open();
  qorThemeModeNotifier().setValue(QorThemeMode::dark);
  ASSERT_TRUE(QorColors::isDark());
  qorThemeModeNotifier().setValue(QorThemeMode::light);
  EXPECT_FALSE(QorColors::isDark()) << "same frame, no cross-fade";
  const QImage light = app->grab().toImage();
  qorThemeModeNotifier().setValue(QorThemeMode::dark);
  EXPECT_TRUE(QorColors::isDark());
  EXPECT_NE(app->grab().toImage().pixelColor(2, app->height() - 2), light.pixelColor(2, light.height() - 2));
}

TEST_F(QorAppTest, TheMailBranchKeepsItsPageAcrossAVisitToTheOtherBranch) {
  open();
  routing::Router& router = appRouter();
  router.go("/mail");
  QPointer<QWidget> mail = shown();
  ASSERT_NE(mail, nullptr);
  ASSERT_EQ(mail->property("screen").toString(), "MailScreen");

  router.go("/mail/new");
  QPointer<QWidget> compose = shown();
  ASSERT_NE(compose, nullptr);
  EXPECT_EQ(compose->property("screen").toString(), "MailComposeScreen");
  EXPECT_EQ(router.currentShell()->currentIndex(), 6);

  router.go("/mail");
  test::pumpEvents();
  EXPECT_EQ(shown(), mail.data()) << "the same page widget, with its state";
  EXPECT_TRUE(compose.isNull()) << "the other branch's page left the view";

  router.go("/mail/new");
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->property("screen").toString(), "MailComposeScreen");
  EXPECT_NE(shown(), compose.data());
  EXPECT_FALSE(mail.isNull());
  EXPECT_FALSE(mail->isVisible());
}

TEST_F(QorAppTest, AForwardedOpenLinkNavigatesAndARefusedRouteOpensHome) {
  open();
  test::run(DeepLinkService::instance().init());
  appRouter().go("/calendar");
  ProcessDeepLinkSource::instance().deliver(QStringLiteral("qor://open?route=%2Fstandings"));
  test::pumpEvents();
  EXPECT_EQ(appRouter().currentLocation(), "/standings");
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->property("screen").toString(), "StandingsScreen");

  ProcessDeepLinkSource::instance().deliver(QStringLiteral("qor://open?route=%2F%2Fevil.example%2Fmail"));
  EXPECT_EQ(appRouter().currentLocation(), "/");
  appRouter().go("/calendar");
  ProcessDeepLinkSource::instance().deliver(QStringLiteral("qor://open?route=%2Fsettings%2Fpassword"));
  EXPECT_EQ(appRouter().currentLocation(), "/") << "a route outside the allow-list opens home";
}

// The moment host inside the app: a fresh ledger and prompt queue, and a
// welcome overlay that has already played on this device.
class QorAppMomentTest : public QorAppTest {
 protected:
  void SetUp() override {
    QorAppTest::SetUp();
    prefs.setBool(QStringLiteral("logo_moment_welcome_shown"), true);
    setMomentUserForTesting(QStringLiteral("u1"));
    MomentLedger::setInstanceForTesting(&ledger);
    PromptQueue::setInstanceForTesting(&queue);
  }
  void TearDown() override {
    ledger.dismissCurrent();
    app.reset();
    MomentLedger::setInstanceForTesting(nullptr);
    PromptQueue::setInstanceForTesting(nullptr);
    setMomentUserForTesting(std::nullopt);
    QorAppTest::TearDown();
  }

  MomentLedger ledger;
  PromptQueue queue;
};

TEST_F(QorAppMomentTest, ABigMomentCoversThePageAndItsTaskOpensAboveThatPage) {
  open();
  appRouter().go("/mail");
  test::pumpEvents();
  QorBigMomentRequest request;
  request.spec = moment::welcome;
  request.onceKey = QStringLiteral("welcome:t1");
  request.title = QStringLiteral("Welcome to Harbour Flyers");
  request.taskLabel = QStringLiteral("See standings");
  request.taskRoute = QStringLiteral("/standings");
  request.awayLabel = request.title;
  startDetached(ledger.requestBig(request));
  test::pumpEvents();

  auto* card = app->findChild<QorBigMoment*>();
  ASSERT_NE(card, nullptr);
  QWidget* host = app->findChild<QWidget*>(QStringLiteral("moment-host"));
  EXPECT_EQ(card->parentWidget(), host);
  EXPECT_EQ(card->geometry(), host->rect()) << "an overlay over the whole page, inside the window";
  EXPECT_EQ(card->window(), app.get());

  QTest::mouseClick(card->findChild<QAbstractButton*>(QStringLiteral("big-moment-task")), Qt::LeftButton);
  test::pumpEvents();
  EXPECT_FALSE(ledger.current().has_value());
  EXPECT_EQ(appRouter().currentLocation(), "/standings");
  EXPECT_TRUE(appRouter().handleBack());
  test::pumpEvents();
  EXPECT_EQ(appRouter().currentLocation(), "/mail") << "Back returns to the page that was showing";
}

}  // namespace
}  // namespace qor
