// The app started again on a device that kept its session, as tools/run
// starts it: the whole app (its router, shell and pages) over its HTTP stack
// against the demo league, in a window of a laptop's size. The sidebar opens
// at its top, Home in view under the season bar.
#include "app/core/account/onboarding_status_service.h"
#include "app/core/economy/current_user_id.h"
#include "app/core/league/season_progress_loader.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/shell/app_shell.h"
#include "app/main/qor_app.h"
#include "lib/net/curl_http_client.h"
#include "tests/app/features/module_app_fixture.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

class ShellStartE2eTest : public ModuleAppTest {
 protected:
  // The app's window as the host starts it: the root view is built and
  // starts its reads in a window that is still hidden; the host shows the
  // window once the view is in place, first at `first` and then at the size
  // it restores.
  void startApp(QSize size, QSize first) {
    useAppRouter();
    run(testTrigger->start());
    window = std::make_unique<QWidget>();
    window->resize(first);
    layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    place(new QorApp);
    letPagesLoad();
    window->show();
    QApplication::setActiveWindow(window.get());
    settle();
    window->resize(size);
    settle();
  }
  // The app quits and starts again over what it stored (the session in the
  // credential store, the preferences); what it held in memory goes.
  void restartApp(QSize size, QSize first) {
    closeApp();
    SupabaseService::resetForTesting();
    pumpEvents();
    TeamContextService::instance().clear();
    LeagueCache::instance().clear();
    CurrentUserId::instance().resetForTesting();
    OnboardingStatusService::instance().clear();
    seasonProgressNotifier().setValue(SeasonProgress::unknown());
    MomentTrigger::setInstanceForTesting(nullptr);
    MomentLedger::setInstanceForTesting(nullptr);
    testTrigger = std::make_unique<MomentTrigger>();
    testLedger = std::make_unique<MomentLedger>();
    MomentLedger::setInstanceForTesting(testLedger.get());
    MomentTrigger::setInstanceForTesting(testTrigger.get());
    SupabaseService::Options options;
    options.projectUrl = backend.url();
    options.publishableKey = QStringLiteral("sb_publishable_test");
    options.secrets = &secrets;
    run(SupabaseService::initializeWith(std::move(options)));
    startApp(size, first);
  }
  // Lets the pages load: half a second of virtual time at a step, and after
  // each step the app runs until no read is on its way.
  void letPagesLoad() {
    for (int i = 0; i < 10; ++i) {
      clock.advance(500ms);
      pumpEvents();
      waitFor([] { return net::transfersInProgress() == 0; });
    }
  }
  static QRect rectIn(QWidget* w, QWidget* ancestor) { return {w->mapTo(ancestor, QPoint(0, 0)), w->size()}; }
};

TEST_F(ShellStartE2eTest, TheSidebarOpensAtItsTopWithHomeInView) {
  const QSize sizes[] = {{1280, 720}, {1280, 800}};
  for (const char* email : {"manager@demo.qorvane.test", "rider@demo.qorvane.test"}) {
    for (const QSize size : sizes) {
      for (const int firstHeight : {size.height(), 40}) {
        SCOPED_TRACE(testing::Message() << email << " " << size.width() << "x" << size.height() << ", first "
                                        << firstHeight << " px high");
        signInAs(email);
        restartApp(size, QSize(size.width(), firstHeight));
        ASSERT_TRUE(waitFor([&] { return shown("shell-side-/") != nullptr; })) << location().toStdString();
        letPagesLoad();
        EXPECT_EQ(location(), "/");
        auto* list = shown<QScrollArea>(QStringLiteral("shell-sidebar-list"));
        ASSERT_NE(list, nullptr);
        QWidget* home = shown("shell-side-/");
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(list->verticalScrollBar()->value(), 0) << "the list opens at its top";
        const QRect homeRect = rectIn(home, list->viewport());
        EXPECT_TRUE(list->viewport()->rect().contains(homeRect))
            << "Home is in view: " << homeRect.y() << " of " << list->viewport()->height();
        EXPECT_LE(homeRect.top(), 8) << "Home heads the list";
        closeApp();
        run(SupabaseService::client().auth().signOut());
      }
    }
  }
}

}  // namespace
}  // namespace qor::test
