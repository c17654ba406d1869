/*
 * Sets up the app shell in a router window for the tests, with time, reads and background services
 * under the test's control. SetUp swaps shared instances and hooks for the fixture's own, open()
 * builds router and window and returns the shell, and settle() runs the steps that wait for a
 * frame. The helpers then find or click visible widgets by object name. Much of the state is
 * global, so whatever SetUp or a test changes has to be put back in TearDown.
 */
#pragma once

#include "app/core/shell/admin_tabs.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/backend/connection_status.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/league/system_announcements_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/shell/app_shell.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/shell/league_credits_balance.h"
#include "app/core/shell/shell_services.h"
#include "app/core/shell/shell_view_as.h"
#include "app/core/shell/team_sponsor_badge.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/routing/app_routing_test_support.h"

#include <gtest/gtest.h>

#include <QTest>

namespace qor {

// The shell screen tests' fixture: the app router in a window of a chosen width, on virtual time, with the
// shell's background services off and the team context set by the test.
class AppShellTest : public test::AppRouterFixture {
 protected:
  void SetUp() override {
    AppRouterFixture::SetUp();
    clock.install();
    // Has to be off before open() builds a shell.
    AppShell::setStartServicesForTesting(false);
    ConnectionStatus::setInstanceForTesting(&status);
    SystemAnnouncementsService::setInstanceForTesting(&announcements);
    AppModeService::instance().mode().setValue(AppMode::manager);
    appShellTab().setValue({});
    adminShownTab().setValue(QStringLiteral("home"));
    // Still by default: the living backdrop would tick through every advance
    // of the clock. Tests of motion turn it back on.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    // The view-as and sponsor reads answer from the test, not a backend.
    ViewAsTeamPicker::resetForTesting();
    ViewAsTeamPicker::setFetchForTesting(
        []() -> QCoro::Task<QList<ViewAsTeamPicker::Team>> { co_return QList<ViewAsTeamPicker::Team>{}; });
    // No balance and no sponsor by default; a test that needs one sets its own read before it
    // opens the shell.
    LeagueCreditsBalance::setReadForTesting([]() -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; });
    TeamSponsorBadge::resetForTesting();
    TeamSponsorBadge::setFetchForTesting(
        [](QString) -> QCoro::Task<std::optional<TeamSponsorBadge::Sponsor>> { co_return std::nullopt; });
  }
  // The window goes first, before the router it points to and before the notifiers its widgets may
  // listen to. The instances must be set back to nullptr here, since status and announcements are
  // members and end with the fixture. The clock is also a member and is taken out last.
  void TearDown() override {
    window.reset();
    AppRouterFixture::TearDown();
    TeamContextService::instance().contextNotifier().setValue(std::nullopt);
    TeamContextService::instance().profileIncomplete().setValue(false);
    LeagueSettingsService::instance().settings().setValue(LeagueSettings{});
    SystemAnnouncementsService::setInstanceForTesting(nullptr);
    ConnectionStatus::setInstanceForTesting(nullptr);
    AppModeService::instance().mode().setValue(AppMode::manager);
    AppShell::setStartServicesForTesting(true);
    adminShownTab().setValue(QStringLiteral("home"));
    viewAsRider().setValue(false);
    appShellTab().setValue({});
    ShellMailBadge::instance().detach();
    ShellHooks::instance() = {};
    ViewAsTeamPicker::setFetchForTesting({});
    ViewAsTeamPicker::resetForTesting();
    TeamSponsorBadge::setFetchForTesting({});
    TeamSponsorBadge::resetForTesting();
    LeagueCreditsBalance::setReadForTesting({});
    setPlatformReduceMotionForTesting(std::nullopt);
    setClockForTesting(nullptr);
  }

  // A rider with loaded capabilities and, by default, team "t1". Without onRoster the teamId stays
  // unset. It only builds the value; the test has to put it into the context notifier.
  static TeamContext context(bool leagueStaff = false, bool onRoster = true) {
    TeamContext c;
    c.riderId = QStringLiteral("u1");
    if (onRoster) c.teamId = QStringLiteral("t1");
    c.displayName = QStringLiteral("Ana Ruiz");
    c.capabilitiesLoaded = true;
    c.isLeagueStaff = leagueStaff;
    return c;
  }

  // Returns nullptr when the page at the location has no shell. The events have settled by then,
  // so the first layout is done.
  AppShell* open(int width, const QString& location = QStringLiteral("/"), int height = 700) {
    makeRouter(location);
    window = std::make_unique<test::RouterWindow>(router.get(), QSize(width, height));
    settle();
    return window->top->findChild<AppShell*>();
  }
  // Runs the after-frame steps.
  void settle() {
    // A step that runs after a frame can queue another, so events and clock take turns, and the
    // last pump handles what the third tick set off. One call moves the clock by 3 ms, which a
    // test of exact times has to count in.
    for (int i = 0; i < 3; ++i) {
      test::pumpEvents();
      clock.advance(std::chrono::milliseconds(1));
    }
    test::pumpEvents();
  }
  // Several widgets can share a name, so the first visible one is taken; nullptr means none is
  // visible.
  QWidget* find(const QString& name) const {
    for (QWidget* w : window->top->findChildren<QWidget*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  // Names come back without the prefix, in the order of the widget tree and not by place on
  // screen.
  QStringList visibleNames(const QString& prefix) const {
    QStringList names;
    for (QWidget* w : window->top->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(prefix)) names << w->objectName().mid(prefix.size());
    return names;
  }
  // A missing widget fails the test but leaves only this helper, so the caller's next lines still
  // run.
  void click(const QString& name) {
    QWidget* w = find(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
  }

  VirtualClock clock;
  ConnectionStatus status;
  SystemAnnouncementsService announcements;
  std::unique_ptr<test::RouterWindow> window;
};

}  // namespace qor
