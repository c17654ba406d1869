/*
 * Checks the widgets that tell the user about loading, emptiness, lost connection and refreshing.
 * The fixture puts its own ConnectionStatus in place of the global one, so a test goes offline or
 * online by setting a value, and the widgets are expected to follow without being rebuilt. Errors
 * are handed over as exception pointers, and the kind of error decides between a failure text and
 * waiting for the connection. Refreshes are coroutines that the tests finish by hand, with a
 * virtual clock timing the badge.
 */
#include "app/core/errors/error_texts.h"
#include "app/core/backend/connection_status.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/offline_aware.h"
#include "app/core/shell/profile_load_banner.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/refresh_button.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/net/net_errors.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <deque>

namespace qor {
namespace {

using namespace std::chrono_literals;

class StatusViewsTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    clock.install();
    ConnectionStatus::setInstanceForTesting(&status);
  }
  void TearDown() override {
    // The status is a member of the fixture, so the global pointer must be taken back before it is
    // destroyed.
    ConnectionStatus::setInstanceForTesting(nullptr);
    setPlatformReduceMotionForTesting(std::nullopt);
    test::ThemeStateTest::TearDown();
  }
  // Wrapped in an exception pointer, the error can be passed to a widget as a value without being
  // thrown here.
  static std::exception_ptr connectionError() {
    return std::make_exception_ptr(
        net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("refused")));
  }
  VirtualClock clock;
  ConnectionStatus status;
};

TEST_F(StatusViewsTest, LoadErrorViewTexts) {
  const auto timeout = std::make_exception_ptr(TimeoutError());
  EXPECT_EQ(loadFailedText(timeout, QStringLiteral("the divisions")),
            QStringLiteral("Could not load the divisions. ") + friendlyErrorText(timeout));
  // A connection error gives the waiting text alone: neither what was being loaded nor a reason is
  // named.
  EXPECT_EQ(loadFailedText(connectionError(), QStringLiteral("the divisions")),
            QStringLiteral("Waiting for connection…"));
  for (bool compact : {false, true}) {
    SCOPED_TRACE(compact);
    // Counted anew for each layout, so one click must give exactly 1 in both.
    int retries = 0;
    LoadErrorView view(
        timeout, QStringLiteral("the divisions"), [&] { ++retries; }, compact);
    view.resize(compact ? 400 : 600, compact ? 60 : 300);
    view.show();
    test::pumpEvents();
    auto* text = test::find<QorStateText>(&view, QStringLiteral("load-error-text"));
    auto* retry = test::find<QPushButton>(&view, QStringLiteral("load-error-retry"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(text->text(), loadFailedText(timeout, QStringLiteral("the divisions")));
    EXPECT_EQ(retry->text(), QStringLiteral("Retry"));
    // The button keeps a height of at least 44 even in the compact view, which is only 60 high.
    EXPECT_GE(retry->height(), 44);
    EXPECT_EQ(text->color(), compact ? QorColors::textMuted() : QorColors::textSecondary());
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_EQ(retries, 1);
  }
}

TEST_F(StatusViewsTest, EmptyStateParts) {
  QorEmptyState plain({.message = QStringLiteral("No riders yet")});
  EXPECT_EQ(plain.messageText()->text(), QStringLiteral("No riders yet"));
  // Parts that were not given are not created at all, while the icon is there without being asked
  // for.
  EXPECT_EQ(test::find(&plain, QStringLiteral("empty-state-title")), nullptr);
  EXPECT_EQ(test::find(&plain, QStringLiteral("empty-state-actions")), nullptr);
  EXPECT_NE(test::find(&plain, QStringLiteral("empty-state-icon")), nullptr);

  int retries = 0;
  QorEmptyState full({.title = QStringLiteral("Nothing here"),
                      .message = QStringLiteral("No riders yet"),
                      .messageKey = QStringLiteral("roster-empty"),
                      .actions = {new QPushButton(QStringLiteral("Invite"))},
                      .onRetry = [&] { ++retries; },
                      .retryKey = QStringLiteral("roster-retry"),
                      .compact = true});
  full.resize(400, 300);
  full.show();
  // The given key takes the place of a default object name, so a screen can find its own message.
  EXPECT_NE(test::find(&full, QStringLiteral("roster-empty")), nullptr);
  auto* retry = test::find<QPushButton>(&full, QStringLiteral("roster-retry"));
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->text(), QStringLiteral("Retry"));
  QTest::mouseClick(retry, Qt::LeftButton);
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(test::find<QorStateText>(&full, QStringLiteral("empty-state-title"))->text(),
            QStringLiteral("Nothing here"));
}

TEST_F(StatusViewsTest, OfflineAwareFollowsTheConnection) {
  OfflineAware plain(new QLabel(QStringLiteral("content")));
  EXPECT_TRUE(plain.isShowingChild());
  status.offline().setValue(true);
  EXPECT_FALSE(plain.isShowingChild());
  EXPECT_NE(test::find(&plain, QStringLiteral("waiting-for-connection")), nullptr);
  status.offline().setValue(false);
  EXPECT_TRUE(plain.isShowingChild()) << "back online shows the child again";

  // The status is online again by now, so only the error passed in can keep the child hidden.
  OfflineAware failed(new QLabel(QStringLiteral("content")), connectionError(), true);
  EXPECT_FALSE(failed.isShowingChild()) << "its own connection error keeps it waiting";
  // A timeout is not a connection error, so the child stays visible and can show the failure
  // itself.
  OfflineAware other(new QLabel(QStringLiteral("content")), std::make_exception_ptr(TimeoutError()));
  EXPECT_TRUE(other.isShowingChild());
}

TEST_F(StatusViewsTest, ProfileBannerKeepsQuietWhileOffline) {
  // The service and the banner's inner block are ordered on purpose: the banner is destroyed
  // first, then the global pointer is cleared, and the service goes last.
  TeamContextService service(TeamContextService::Sources{});
  TeamContextService::setInstanceForTesting(&service);
  {
    ProfileLoadBanner banner;
    EXPECT_FALSE(banner.isShown());
    // Offline is set before the profile turns incomplete. The other way round the banner would be
    // due for a moment.
    status.offline().setValue(true);
    service.profileIncomplete().setValue(true);
    EXPECT_FALSE(banner.isShown()) << "offline: the banner stays hidden";
    // Coming back online is enough to show the banner, as the profile is still marked incomplete.
    status.offline().setValue(false);
    ASSERT_TRUE(banner.isShown());
    EXPECT_NE(test::find(&banner, QStringLiteral("profile-load-banner")), nullptr);
    auto* retry = test::find<QPushButton>(&banner, QStringLiteral("profile-load-retry"));
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(), QStringLiteral("Retry"));
    service.profileIncomplete().setValue(false);
    EXPECT_FALSE(banner.isShown());
    // A hidden banner also gives up its height, so it leaves no gap above the page.
    EXPECT_EQ(banner.height(), 0);
  }
  TeamContextService::setInstanceForTesting(nullptr);
}

TEST_F(StatusViewsTest, RefreshBadgeOnlyForTheLatestTap) {
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  // Holds one completer per tap, in tap order, so the test can finish the refreshes one at a time.
  // It is declared before the button because the refresh refers to it.
  std::deque<Completer<>> pending;
  QorRefreshButton button(QorRefreshButton::AsyncRefresh([&]() -> QCoro::Task<> {
    Completer<> done;
    // The queue gets a copy. Completing that copy resumes the coroutine waiting on this one, so
    // the two must share their state.
    pending.push_back(done);
    co_await done;
  }));
  button.show();
  button.trigger();
  EXPECT_TRUE(button.isTurning());
  button.trigger();
  // The second tap starts a refresh of its own although the first is still running.
  ASSERT_EQ(pending.size(), 2u);
  pending[0].complete();
  test::pumpEvents();
  EXPECT_FALSE(button.isBadgeShown()) << "an older tap never shows the badge";
  pending[1].complete();
  test::pumpEvents();
  EXPECT_TRUE(button.isBadgeShown());
  // 1199 ms and 2 ms put the checks on either side of 1200 ms, the time the badge stays.
  clock.advance(1199ms);
  EXPECT_TRUE(button.isBadgeShown());
  clock.advance(2ms);
  EXPECT_FALSE(button.isBadgeShown());
}

TEST_F(StatusViewsTest, RefreshWithReducedMotionAndFailures) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  int syncCalls = 0;
  QorRefreshButton sync(QorRefreshButton::SyncRefresh([&] { ++syncCalls; }));
  sync.show();
  sync.trigger();
  EXPECT_EQ(syncCalls, 1);
  EXPECT_FALSE(sync.isTurning()) << "the wheel stands still with motion reduced";
  EXPECT_FALSE(sync.isBadgeShown()) << "nothing asynchronous, no badge";

  QorRefreshButton ok(QorRefreshButton::AsyncRefresh([]() -> QCoro::Task<> { co_return; }));
  ok.show();
  ok.trigger();
  test::pumpEvents();
  EXPECT_TRUE(ok.isBadgeShown()) << "the badge shows with motion reduced";
  clock.advance(1201ms);
  EXPECT_FALSE(ok.isBadgeShown());

  QorRefreshButton failing(QorRefreshButton::AsyncRefresh([]() -> QCoro::Task<> {
    throw TimeoutError();
    // Never reached, but the keyword makes the lambda a coroutine. The exception then ends up in
    // the task, where without it the call itself would throw.
    co_return;
  }));
  failing.show();
  failing.trigger();
  test::pumpEvents();
  EXPECT_FALSE(failing.isBadgeShown());

  // Without a refresh callback the wheel is drawn at half the muted colour's opacity. The
  // tolerance leaves room for rounding of the alpha value.
  QorRefreshButton none;
  EXPECT_EQ(none.toolTip(), QStringLiteral("Refresh"));
  EXPECT_NEAR(none.wheelColor().alphaF(), QorColors::textMuted().alphaF() * 0.5, 0.01);
}

}  // namespace
}  // namespace qor
