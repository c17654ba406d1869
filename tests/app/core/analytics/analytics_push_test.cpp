/*
 * Checks that identifiers are hashed to a short fixed length and that the analytics and push
 * facades accept calls without a visible effect. A log capture and a moment ledger, both in place
 * before the first call, are the witnesses.
 */
#include "app/core/analytics/posthog_service.h"
#include "app/core/analytics/push_service.h"
#include "app/core/moments/moment_ledger.h"

#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

namespace qor {
namespace {

TEST(AnalyticsTest, IdentifiersAreHashedToTwelveHexDigits) {
  // An empty id stays empty instead of becoming the hash of empty text.
  EXPECT_EQ(PostHogService::hashId(QString()), QString());
  // SHA-256("team-1") begins with these twelve digits.
  EXPECT_EQ(PostHogService::hashId(QStringLiteral("team-1")), QStringLiteral("7e2a2d5f9a30"));
  // One character but two bytes in UTF-8; the length of the result does not change with it.
  EXPECT_EQ(PostHogService::hashId(QStringLiteral("ä")).size(), 12);
}

// Neither facade shows, logs or sends anything: the local toast shows
// nothing in the window and files nothing for later, wherever the item leads.
TEST(AnalyticsTest, NothingIsLoggedOrSentOrShownAndPermissionIsGranted) {
  LogCapture logs;
  MomentLedger ledger;
  MomentLedger::setInstanceForTesting(&ledger);
  ledger.setHostReady(true);
  test::run(PostHogService::initialize());
  // A second initialisation is allowed and changes nothing.
  test::run(PostHogService::initialize());
  EXPECT_TRUE(PostHogService::isInitialized());
  test::run(PostHogService::teamCreated(8, QStringLiteral("t")));
  test::run(PostHogService::divisionChanged(QStringLiteral("d")));
  test::run(PostHogService::adminSeedAction());
  PostHogService::screenViewed(QStringLiteral("standings"));
  EXPECT_TRUE(test::run(PushService::instance().requestPermissionNow()));
  for (const char* route : {"", "/mail", "https://evil.example/x"})
    test::run(PushService::instance().showLocalToast({QStringLiteral("t"), QStringLiteral("b"), QString::fromLatin1(route)}));
  EXPECT_FALSE(ledger.toast().value().has_value());
  // With the host not ready, the second place to look is the list kept for later.
  ledger.setHostReady(false);
  test::run(PushService::instance().showLocalToast({QStringLiteral("t"), QStringLiteral("b"), {}}));
  EXPECT_TRUE(ledger.away().value().isEmpty());
  // The ledger is a local variable, so the global pointer is reset before it goes.
  MomentLedger::setInstanceForTesting(nullptr);
  EXPECT_TRUE(logs.lines().isEmpty());
}

}  // namespace
}  // namespace qor
