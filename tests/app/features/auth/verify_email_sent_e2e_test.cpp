// The page after a sign-up that waits for its confirmation.
#include "app/features/auth/screens/verify_email_sent_screen.h"
#include "tests/app/features/auth/auth_e2e_fixture.h"

#include <QLabel>

namespace qor {
namespace {

const QString kEmail = QStringLiteral("new@riders.test");

class VerifyEmailSentE2eTest : public test::AuthE2eTest {
 protected:
  QString initialLocation() const override { return QStringLiteral("/register"); }
  // Hands the address over as the route's extra data. The ASSERT leaves only this helper when it
  // fails, so the calling test runs on.
  void openFor(const QString& email) {
    appRouter().go(QStringLiteral("/auth/verify-email-sent"), std::any(email));
    ASSERT_TRUE(waitForLocation(QStringLiteral("/auth/verify-email-sent")));
  }
  // Empty while the label is not shown, so a waitFor can poll it without a null check.
  QString info() const {
    auto* label = shown<QLabel>(QStringLiteral("verify-info"));
    return label ? label->text() : QString();
  }
};

TEST_F(VerifyEmailSentE2eTest, PressingResendTwiceSendsOneRequest) {
  backend.auth().setAutoConfirm(false);
  test::run(SupabaseService::client().auth().signUp({kEmail, QStringLiteral("long-enough")}), &clock);
  openFor(kEmail);
  backend.clearRequests();
  auto* screen = shown<VerifyEmailSentScreen>(QStringLiteral("verify-email-sent-screen"));
  ASSERT_NE(screen, nullptr);
  // Both calls run before the event loop turns, so the second comes while the first request is
  // still open. They go to the method directly because a second click would land on a button that
  // is already disabled.
  screen->resend();
  screen->resend();
  EXPECT_FALSE(shown<QPushButton>(QStringLiteral("verify-resend"))->isEnabled());
  ASSERT_TRUE(waitFor([&] { return !info().isEmpty(); }));
  EXPECT_EQ(info(), "Verification email resent.");
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/auth/v1/resend")).size(), 1);
  EXPECT_EQ(lastBody(QStringLiteral("resend")).value("email").toString(), kEmail);
}

TEST_F(VerifyEmailSentE2eTest, WithoutAnAddressTheResendIsRefusedAndSaidSo) {
  openFor(QString());
  backend.failWith(QStringLiteral("/auth/v1/resend"), 422,
                   QByteArrayLiteral(R"({"code":"validation_failed","msg":"missing email"})"));
  click(QStringLiteral("verify-resend"));
  ASSERT_TRUE(waitFor([&] { return !errorText(QStringLiteral("verify-error")).isEmpty(); }));
  // The page's own words show, not the msg of the backend's reply.
  EXPECT_EQ(errorText(QStringLiteral("verify-error")), "Could not resend. Try again in a minute.");
}

TEST_F(VerifyEmailSentE2eTest, ACheckWithoutASessionFailsAndStartingOverWorksOffline) {
  // No sign-up ran here, so the check finds no session.
  openFor(kEmail);
  click(QStringLiteral("verify-recheck"));
  ASSERT_TRUE(waitFor([&] { return !errorText(QStringLiteral("verify-error")).isEmpty(); }));
  EXPECT_EQ(errorText(QStringLiteral("verify-error")), "Check failed. Try again.");
  // The sign-out request breaks off without an answer; the page must reach /register all the same.
  backend.dropBeforeHeaders(QStringLiteral("/auth/v1/logout"));
  click(QStringLiteral("verify-start-over"));
  EXPECT_TRUE(waitForLocation(QStringLiteral("/register")));
}

}  // namespace
}  // namespace qor
