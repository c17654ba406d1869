// The fifth onboarding step through the router, against the demo league:
// "Skip for now" and a link both go on to the Discord step.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/features/intervals/views/intervals_connect_card.h"
#include "tests/app/features/auth/auth_e2e_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace qor {
// Declared by hand for the call in SetUp, so the signature has to stay equal to the definition or
// the test program stops linking.
void installIntervalsFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

class IntervalsOnboardingFlowTest : public AuthE2eTest {
 protected:
  // The base goes first. The demo league has to be loaded before toStep signs in, because the
  // accounts it uses come with that data.
  void SetUp() override {
    AuthE2eTest::SetUp();
    backend.useStandaloneDefaults();
    ASSERT_TRUE(loadFakeDemoLeague(backend).ok);
    installIntervalsFeature(FeatureRegistry::instance());
  }
  // Signs in, routes to the step and waits until the card has left its loading phase. EXPECT is
  // used because ASSERT cannot stand in a function that returns a value, so a null card can come
  // back and callers check for it.
  IntervalsConnectCard* toStep(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
    settle();
    appRouter().go(QStringLiteral("/onboarding/intervals"));
    settle();
    EXPECT_TRUE(waitFor([&] {
      auto* card = shown<IntervalsConnectCard>(QStringLiteral("onboarding-intervals-card"));
      return card && card->phase() != IntervalsConnectCard::Phase::loading;
    }));
    settle();
    return shown<IntervalsConnectCard>(QStringLiteral("onboarding-intervals-card"));
  }
  // Adds link and sharing requests together, so zero means that neither was sent.
  int linkCalls() const {
    int n = backend.requestsTo(QStringLiteral("/functions/v1/intervals-link")).size();
    n += backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_intervals_set_sharing")).size();
    return n;
  }
};

TEST_F(IntervalsOnboardingFlowTest, SkipGoesOnWithoutACall) {
  IntervalsConnectCard* card = toStep("newcomer@demo.qorvane.test");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(path(), QStringLiteral("/onboarding/intervals"));
  // Loading the card may already have sent requests for its status; the loop below starts at this
  // index and judges just what follows the skip.
  const int before = backend.requests().size();
  shown<QAbstractButton>(QStringLiteral("iv-skip-btn"))->click();
  ASSERT_TRUE(waitForLocation(QStringLiteral("/onboarding/discord")));
  EXPECT_EQ(linkCalls(), 0);
  for (qsizetype i = before; i < backend.requests().size(); ++i)
    EXPECT_FALSE(backend.requests()[i].path.contains(QStringLiteral("intervals")));
}

TEST_F(IntervalsOnboardingFlowTest, ALinkGoesOnToTheDiscordStep) {
  IntervalsConnectCard* card = toStep("newcomer@demo.qorvane.test");
  ASSERT_NE(card, nullptr);
  shown<QCheckBox>(QStringLiteral("iv-consent-connect"))->click();
  settle();
  shown<QLineEdit>(QStringLiteral("iv-key-field"))->setText(QStringLiteral("demo-intervals-key"));
  shown<QAbstractButton>(QStringLiteral("iv-connect-btn"))->click();
  ASSERT_TRUE(waitForLocation(QStringLiteral("/onboarding/discord")));
  // Exactly one request: a click that submitted twice would fail here.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/functions/v1/intervals-link")).size(), 1);
}

}  // namespace
}  // namespace qor::test
