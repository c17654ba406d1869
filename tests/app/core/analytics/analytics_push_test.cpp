#include "app/core/analytics/posthog_service.h"
#include "app/core/analytics/push_service.h"

#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

namespace qor {
namespace {

TEST(AnalyticsTest, IdentifiersAreHashedToTwelveHexDigits) {
  EXPECT_EQ(PostHogService::hashId(QString()), QString());
  // SHA-256("team-1") begins with these twelve digits.
  EXPECT_EQ(PostHogService::hashId(QStringLiteral("team-1")), QStringLiteral("7e2a2d5f9a30"));
  EXPECT_EQ(PostHogService::hashId(QStringLiteral("ä")).size(), 12);
}

TEST(AnalyticsTest, NothingIsLoggedOrSentAndPermissionIsGranted) {
  LogCapture logs;
  test::run(PostHogService::initialize());
  test::run(PostHogService::initialize());
  EXPECT_TRUE(PostHogService::isInitialized());
  test::run(PostHogService::teamCreated(8, QStringLiteral("t")));
  test::run(PostHogService::divisionChanged(QStringLiteral("d")));
  test::run(PostHogService::adminSeedAction());
  PostHogService::screenViewed(QStringLiteral("standings"));
  EXPECT_TRUE(test::run(PushService::instance().requestPermissionNow()));
  test::run(PushService::instance().showLocalToast({QStringLiteral("t"), QStringLiteral("b"), {}}));
  EXPECT_TRUE(logs.lines().isEmpty());
}

}  // namespace
}  // namespace qor
