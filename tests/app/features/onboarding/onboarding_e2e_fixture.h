#pragma once

#include "app/core/navigation/app_mode.h"
#include "app/features/onboarding/screens/onboarding_screen.h"
#include "app/features/onboarding/views/onboarding_pager.h"
#include "app/features/onboarding/views/onboarding_step_indicator.h"
#include "tests/app/features/auth/auth_e2e_fixture.h"
#include "tests/support/fake_backend/fake_onboarding.h"

#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/qt_printers.h"

namespace qor {
void installOnboardingFeature(FeatureRegistry& registry);
}

namespace qor::test {

// Onboarding end to end: the sign-in pages and the onboarding screen under
// the router's redirect rule, against a fake backend that makes a rider row
// for every new account and runs the onboarding procedures on it.
class OnboardingE2eTest : public AuthE2eTest {
 protected:
  static constexpr const char* kEmail = "new@riders.test";
  static constexpr const char* kPassword = "long-enough";

  void SetUp() override {
    setPlatformReduceMotionForTesting(reduceMotion());
    installFakeOnboarding(backend);
    installFakeRiderSignUps(backend);
    // A new rider's app opens in the manager mode, whose home is "/" (an earlier test may have switched).
    AppModeService::instance().mode().setValue(AppMode::manager);
    AuthE2eTest::SetUp();
    backend.setTable(QStringLiteral("rider_attribute_recompute_queue"), {});
    installOnboardingFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    AuthE2eTest::TearDown();
    setPlatformReduceMotionForTesting(std::nullopt);
  }
  virtual std::optional<bool> reduceMotion() const { return true; }

  // A new account signs in on the sign-in page and is sent to onboarding.
  QString signInFresh() {
    const QString id = backend.addUser(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword));
    type(QStringLiteral("login-email"), QString::fromLatin1(kEmail));
    type(QStringLiteral("login-password"), QString::fromLatin1(kPassword));
    press(QStringLiteral("login-password"));
    EXPECT_TRUE(waitForLocation(QStringLiteral("/onboarding")));
    EXPECT_TRUE(waitFor([&] { return screen() != nullptr; }));
    return id;
  }
  OnboardingScreen* screen() const { return shown<OnboardingScreen>(QStringLiteral("onboarding-screen")); }
  int step() const { return screen() ? screen()->step() : -1; }
  // The page shown and settled, its focus placed.
  bool waitForStep(int s) {
    const bool there = waitFor([&] { return step() == s && !screen()->pager()->isSliding(); });
    settle();
    return there;
  }

  // The name page, with `name` typed and Enter pressed.
  void passName(const QString& name) {
    ASSERT_TRUE(waitForStep(OnboardingScreen::riderName));
    QLineEdit* edit = field(QStringLiteral("rider-name-field"));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  void toNamePage() {
    signInFresh();
    click(QStringLiteral("onboarding-welcome-next"));
  }
  void toZwiftPage(const QString& name = QStringLiteral("Ann Climb")) {
    toNamePage();
    passName(name);
    ASSERT_TRUE(waitForStep(OnboardingScreen::specialty));
    click(QStringLiteral("specialty-skip"));
    ASSERT_TRUE(waitForStep(OnboardingScreen::zwiftLink));
  }
  QJsonObject riderRow(const QString& id) const { return backend.rowById(QStringLiteral("riders"), id); }
  QJsonObject lastRpcArgs(const QString& name) const {
    const auto calls = rpcRequests(name);
    return calls.isEmpty() ? QJsonObject() : calls.last().json().toObject();
  }
  QString shownError(const QString& name) const { return errorText(name); }
};

}  // namespace qor::test
