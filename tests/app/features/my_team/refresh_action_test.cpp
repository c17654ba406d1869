// Screens that a phone refreshes by pulling the list down have a Refresh
// action on the desktop: the header's button asks the backend again (no key does).
#include "app/core/widgets/qor_screen.h"
#include "app/core/widgets/refresh_button.h"
#include "app/features/finances/screens/finances_screen.h"
#include "app/features/my_team/screens/my_team_screen.h"
#include "app/features/my_team/views/today_tab.h"
#include "app/features/roster/views/roster_tab.h"
#include "lib/base/async.h"
#include "app/features/sponsors/screens/sponsor_dashboard_screen.h"
#include "app/features/staff/screens/staff_screen.h"
#include "app/features/transfer_market/screens/contract_hub_screen.h"
#include "tests/app/features/home/home_card_host.h"
#include "tests/app/features/roster/roster_demo_fixture.h"
#include "tests/support/fake_backend/fake_transfers.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace qor::test {
namespace {

class RefreshActionTest : public RosterDemoTest {
 protected:
  void TearDown() override {
    host.reset();
    RosterDemoTest::TearDown();
  }
  qsizetype reads(const QString& path) const {
    qsizetype n = 0;
    for (const FakeRequest& r : backend.requests())
      if (r.path == path) ++n;
    return n;
  }
  // A key as the user presses it, with the focus somewhere inside the screen.
  void pressF5(QWidget* inside) {
    inside->setFocus();
    settle();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : inside, Qt::Key_F5);
    settle();
  }
  std::unique_ptr<HomeCardHost> host;
};

TEST_F(RefreshActionTest, TheButtonAsksTheBackendAgainAndF5IsNoRefreshKey) {
  const struct {
    const char* name;
    std::function<QWidget*()> make;
    int tab;  // of the My Team screen, or -1
    QString path;
  } cases[] = {
      {"my team, Today", [] { return new MyTeamScreen(); }, 0, "/rest/v1/rpc/fn_today_items_for_rider"},
      {"staff", [] { return new StaffScreen(); }, -1, "/rest/v1/rider_roles"},
      {"sponsors", [] { return new SponsorDashboardScreen(); }, -1, "/rest/v1/team_sponsors"},
      {"transfers", [] { return new ContractHubScreen(); }, -1, "/rest/v1/rpc/fn_transfer_hub"},
  };
  signInAsManager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host = std::make_unique<HomeCardHost>(c.make, 1280, 900);
    if (c.tab >= 0) {
      host->card<MyTeamScreen>()->setCurrentTab(c.tab);
      clock.advance(std::chrono::seconds(1));  // the page motion ends
    }
    ASSERT_TRUE(waitFor([&] { return reads(c.path) > 0; }));
    for (int i = 0; i < 10; ++i) settle();
    auto* button = host->shown<QorRefreshButton>("refresh-action");
    ASSERT_NE(button, nullptr);

    // A refresh that lands turns the wheel's tick on: the first one may join the opening load.
    const auto refreshed = [&](const std::function<void()>& ask) {
      clock.advance(std::chrono::seconds(2));  // the last tick goes
      settle();
      const qsizetype before = reads(c.path);
      ask();
      return waitFor([&] { return reads(c.path) > before && button->isBadgeShown(); });
    };
    const auto click = [&] { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); };
    click();
    ASSERT_TRUE(waitFor([&] { return button->isBadgeShown(); }));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Refresh"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Refresh"));
    EXPECT_TRUE(refreshed(click));
    clock.advance(std::chrono::seconds(2));
    settle();
    const qsizetype before = reads(c.path);
    pressF5(button);
    for (int i = 0; i < 5; ++i) settle();
    EXPECT_EQ(reads(c.path), before) << "F5 reads nothing";
    host.reset();
    settle();
  }
}

// My Team's Refresh is Today's: it reads Today while Today is shown, never
// the roster, and on the Roster tab it reads nothing.
TEST_F(RefreshActionTest, MyTeamsRefreshReloadsTodayAndNoRoster) {
  const QString today = QStringLiteral("/rest/v1/rpc/fn_today_items_for_rider");
  const QString roster = QStringLiteral("/rest/v1/team_riders");
  signInAsManager();
  host = std::make_unique<HomeCardHost>([] { return new MyTeamScreen(); }, 1280, 900);
  ASSERT_TRUE(waitFor([&] { return reads(today) > 0; }));
  const struct {
    const char* name;
    int tab;
    qsizetype todayReads;
  } cases[] = {{"on Today", 0, 1}, {"on Roster", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host->card<MyTeamScreen>()->setCurrentTab(c.tab);
    clock.advance(std::chrono::seconds(2));  // the page motion and the last tick end
    for (int i = 0; i < 10; ++i) settle();
    ASSERT_TRUE(waitFor([&] { return !replyOnItsWay(); }));
    const qsizetype todayBefore = reads(today);
    const qsizetype rosterBefore = reads(roster);
    auto* button = host->shown<QorRefreshButton>("refresh-action");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    if (c.todayReads > 0) {
      ASSERT_TRUE(waitFor([&] { return reads(today) > todayBefore; }));
    }
    ASSERT_TRUE(waitFor([&] { return !replyOnItsWay(); }));
    for (int i = 0; i < 10; ++i) settle();
    EXPECT_EQ(reads(today), todayBefore + c.todayReads);
    EXPECT_EQ(reads(roster), rosterBefore) << "Refresh reloads no roster";
  }
}

// A refresh or a silent reload shows the answer in the page's one scroll
// area at the place the reader had scrolled to, never back at the top.
TEST_F(RefreshActionTest, AReloadKeepsThePlaceTheReaderScrolledTo) {
  enum class Ask { button, silentReload, rosterReload };
  const struct {
    const char* name;
    std::function<QWidget*()> make;
    int tab;  // of the My Team screen, or -1
    QString path;
    Ask ask;
  } cases[] = {
      {"my team, Today", [] { return new MyTeamScreen(); }, 0, "/rest/v1/rpc/fn_today_items_for_rider", Ask::button},
      {"my team, Roster", [] { return new MyTeamScreen(); }, 1, "/rest/v1/team_riders", Ask::rosterReload},
      {"staff", [] { return new StaffScreen(); }, -1, "/rest/v1/rider_roles", Ask::button},
      {"transfers, Offers", [] { return new ContractHubScreen(3); }, -1, "/rest/v1/rpc/fn_transfer_hub", Ask::button},
      {"finances", [] { return new FinancesScreen(); }, -1, "/rest/v1/credit_ledger", Ask::silentReload},
  };
  installFakeTransfers(backend);
  signInAsManager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host = std::make_unique<HomeCardHost>(c.make, 1280, 360);
    if (c.tab >= 0) {
      host->card<MyTeamScreen>()->setCurrentTab(c.tab);
      clock.advance(std::chrono::seconds(1));  // the page motion ends
    }
    ASSERT_TRUE(waitFor([&] { return reads(c.path) > 0; }));
    for (int i = 0; i < 10; ++i) settle();
    clock.advance(std::chrono::seconds(2));
    settle();
    // The page's scroll area: the shown one that scrolls furthest, once the answer overflows the window.
    QScrollArea* area = nullptr;
    const auto overflowing = [&] {
      area = nullptr;
      for (auto* a : host->window->findChildren<QScrollArea*>())
        if (a->isVisible() && (!area || a->verticalScrollBar()->maximum() > area->verticalScrollBar()->maximum()))
          area = a;
      return area && area->verticalScrollBar()->maximum() > 100;
    };
    ASSERT_TRUE(waitFor(overflowing)) << "the page overflows a short window";
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();
    const QWidget* before = area->widget();
    const qsizetype asked = reads(c.path);
    if (c.ask == Ask::button) {
      auto* button = host->shown<QorRefreshButton>("refresh-action");
      ASSERT_NE(button, nullptr);
      QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    } else if (c.ask == Ask::rosterReload) {
      // The roster reloads by its own triggers, not by the Refresh of Today.
      startDetached(host->card<MyTeamScreen>()->rosterTab()->load(true));
    } else {
      host->card<QorScreen>()->reload({.force = true, .silent = true});
    }
    QPointer<QScrollArea> kept(area);
    ASSERT_TRUE(waitFor([&] { return reads(c.path) > asked && (!kept || kept->widget() != before); }));
    for (int i = 0; i < 10; ++i) settle();
    EXPECT_TRUE(kept && kept->isVisible()) << "the same scroll area shows the answer";
    if (kept) {
      EXPECT_EQ(bar->value(), place);
    }
    host.reset();
    settle();
  }
}

// Today's failed refresh keeps the items and names the desktop's way to try again.
TEST_F(RefreshActionTest, AFailedRefreshOfTodaySaysToPressRefresh) {
  signInAsManager();
  backend.setTable("today_items", QJsonArray{QJsonObject{{"rider_id", kManager},
                                                         {"item_key", "a"},
                                                         {"tier", "awareness"},
                                                         {"icon_key", "i"},
                                                         {"title", "a"},
                                                         {"cta_label", "Open"},
                                                         {"cta_route", "/my-team"}}});
  host = std::make_unique<HomeCardHost>([] { return new MyTeamScreen(); }, 1280, 900);
  ASSERT_TRUE(waitFor([&] { return host->card<MyTeamScreen>()->todayTab()->items().size() == 1; }));
  settle();
  backend.failWith("/rest/v1/rpc/fn_today_items_for_rider", 500, R"({"code":"XX000","message":"down"})", 1);
  auto* refresh = host->shown<QorRefreshButton>("refresh-action");
  QTest::mouseClick(refresh, Qt::LeftButton, {}, refresh->rect().center());
  ASSERT_TRUE(waitFor([&] { return host->shown<QLabel>("snack-bar") != nullptr; }));
  EXPECT_EQ(host->shown<QLabel>("snack-bar")->text(), "Could not refresh Today. Press Refresh to try again.");
  EXPECT_EQ(host->card<MyTeamScreen>()->todayTab()->items().size(), 1);
}

}  // namespace
}  // namespace qor::test
