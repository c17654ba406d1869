// Recovering a password by the e-mailed code and by the e-mailed link, end
// to end through the router's redirect rule against the fake backend.
#include "app/core/config/app_flags.h"
#include "app/core/moments/views/welcome_moment.h"
#include "app/features/auth/screens/reset_password_screen.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/auth/auth_e2e_fixture.h"

#include <chrono>

namespace qor {
namespace {

using namespace std::chrono_literals;

const QString kEmail = QStringLiteral("ann@riders.test");
const QString kOld = QStringLiteral("old-password");
const QString kNew = QStringLiteral("new-password");

class RecoveryE2eTest : public test::AuthE2eTest {
 protected:
  // Searches from the newest mail backwards, so a second request yields its own code and not the
  // first one's. With no recovery mail it returns an empty FakeEmail.
  test::FakeEmail lastRecoveryEmail() {
    for (qsizetype i = backend.auth().sentEmails().size() - 1; i >= 0; --i)
      if (backend.auth().sentEmails()[i].type == u"recovery") return backend.auth().sentEmails()[i];
    return {};
  }
  // Any exception counts as "no", whatever its cause. A success leaves the rider signed in, so a
  // test that goes on from there as signed out must sign out first.
  bool signsInWith(const QString& password) {
    try {
      test::run(SupabaseService::client().auth().signInWithPassword(kEmail, password), &clock);
      return true;
    } catch (...) {
      return false;
    }
  }
  bool bannerShown() { return shown(QStringLiteral("login-password-reset-banner")) != nullptr; }
};

TEST_F(RecoveryE2eTest, ByCodeFromTheSignInPageBackToItWithTheBanner) {
  addRider(kEmail, kOld);
  EXPECT_FALSE(bannerShown());
  click(QStringLiteral("login-forgot"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/auth/forgot-password")));
  settle();
  EXPECT_EQ(focusName(), "forgot-email-input");

  // "nobody" has no domain, so the page's own check stops it and the form stays on the address
  // step.
  type(QStringLiteral("forgot-email"), QStringLiteral("nobody"));
  press(QStringLiteral("forgot-email"));
  EXPECT_EQ(errorText(QStringLiteral("forgot-email-error")), "Enter a valid email address");
  field(QStringLiteral("forgot-email"))->setText(kEmail);
  press(QStringLiteral("forgot-email"));
  // The code field appears only once the request has been answered, hence the wait before the body
  // and the mail are read.
  ASSERT_TRUE(waitFor([&] { return field(QStringLiteral("forgot-code")) != nullptr; }));
  const QJsonObject body = lastBody(QStringLiteral("recover"));
  EXPECT_EQ(body.value("gotrue_meta_security").toObject().value("captcha_token").toString(), "amber-windmill");
  EXPECT_EQ(lastRecoveryEmail().redirectTo, "qor://auth/reset-password");
  EXPECT_EQ(focusName(), "forgot-code-input");

  // The code field takes digits only, at most eight.
  type(QStringLiteral("forgot-code"), QStringLiteral("12ab345"));
  // The two letters are dropped and the digits on both sides of them join: "12ab345" becomes
  // "12345".
  EXPECT_EQ(field(QStringLiteral("forgot-code"))->text(), "12345");
  press(QStringLiteral("forgot-code"));
  type(QStringLiteral("forgot-new-password"), kNew);
  type(QStringLiteral("forgot-confirm"), kNew);
  press(QStringLiteral("forgot-confirm"));
  // Both passwords are valid and equal here, so the five-digit code is what the form objects to.
  EXPECT_EQ(errorText(QStringLiteral("forgot-code-error")), "Enter the code from your email");

  // setText replaces the earlier digits. Six digits get past the form's own check, so this refusal
  // comes from the backend and carries a different text from the one above.
  field(QStringLiteral("forgot-code"))->setText(QStringLiteral("999999"));
  press(QStringLiteral("forgot-confirm"));
  ASSERT_TRUE(waitFor([&] { return !errorText(QStringLiteral("forgot-code-error")).isEmpty(); }));
  EXPECT_EQ(errorText(QStringLiteral("forgot-code-error")), "This link has expired. Request a new one.");
  EXPECT_EQ(field(QStringLiteral("forgot-new-password"))->text(), kNew) << "nothing typed is lost";

  // The revision counts for the whole process, so the check below compares with the value from
  // before the recovery and not with a fixed number.
  const int signIns = signInRevision().value();
  field(QStringLiteral("forgot-code"))->setText(lastRecoveryEmail().token);
  press(QStringLiteral("forgot-confirm"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
  settle();
  EXPECT_TRUE(bannerShown());
  EXPECT_FALSE(SupabaseService::client().auth().currentSession()) << "the recovery session was ended";
  EXPECT_EQ(signInRevision().value(), signIns) << "a recovery session is not a fresh sign-in";
  // The old password is tried first, while nobody is signed in; its refusal together with the new
  // one's success shows that the password was really replaced.
  EXPECT_FALSE(signsInWith(kOld));
  EXPECT_TRUE(signsInWith(kNew));
}

TEST_F(RecoveryE2eTest, ByLinkTheResetPageSetsThePasswordAndASecondOpeningIsRefused) {
  addRider(kEmail, kOld);
  test::run(SupabaseService::client().auth().resetPasswordForEmail(kEmail, QStringLiteral("qor://auth/reset-password")),
            &clock);
  // The link carries the mail's authCode, whereas the code form above takes the mail's token: one
  // mail serves both ways in.
  const QString link = QStringLiteral("qor://auth/reset-password?code=") + lastRecoveryEmail().authCode;
  const int signIns = signInRevision().value();
  DeepLinkService::instance().route(link);
  ASSERT_TRUE(waitForLocation(QStringLiteral("/auth/reset-password")));
  ASSERT_TRUE(waitFor([&] { return field(QStringLiteral("reset-new-password")) != nullptr; }));
  // The session is open although no new password has been set. A signed-in rider would normally be
  // led away from the auth pages, which is why the path is checked as well.
  EXPECT_TRUE(SupabaseService::isAuthenticated()) << "the recovery session is open";
  EXPECT_EQ(path(), "/auth/reset-password") << "the reset page is never redirected away";
  EXPECT_TRUE(field(QStringLiteral("reset-new-password"))->hasFocus());
  // Counted before any password sign-in, which uses the same endpoint, so the single request is
  // the link's exchange.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/auth/v1/token")).size(), 1) << "the link's code is exchanged once";

  // Five characters in both fields: they match, so the length rule alone refuses them.
  type(QStringLiteral("reset-new-password"), QStringLiteral("short"));
  type(QStringLiteral("reset-confirm"), QStringLiteral("short"));
  press(QStringLiteral("reset-confirm"));
  EXPECT_EQ(errorText(QStringLiteral("reset-error")), "Password must be at least 8 characters");
  EXPECT_TRUE(announced.contains("Password must be at least 8 characters"));
  field(QStringLiteral("reset-new-password"))->setText(kNew);
  field(QStringLiteral("reset-confirm"))->setText(kNew);
  press(QStringLiteral("reset-confirm"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
  settle();
  EXPECT_TRUE(bannerShown());
  EXPECT_FALSE(SupabaseService::isAuthenticated());
  EXPECT_EQ(signInRevision().value(), signIns);
  EXPECT_TRUE(signsInWith(kNew));
  // The sign-in just above left a session open; the second opening of the link is to start signed
  // out.
  test::run(SupabaseService::client().auth().signOut(), &clock);

  clock.advance(3s);  // past the deep links' repeat filter
  // The same code again, already spent by the first opening, so the page shows its failure panel
  // instead of the password fields.
  DeepLinkService::instance().route(link);
  ASSERT_TRUE(waitForLocation(QStringLiteral("/auth/reset-password")));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("reset-link-failed")) != nullptr; }));
  EXPECT_EQ(shown<QLabel>(QStringLiteral("reset-link-message"))->text(),
            "Reset link is invalid or expired. Request a new one.");
}

// On an installation that has not greeted anyone yet, the recovery session
// opened by the link is no sign-in to welcome: the overlay stays away from
// the reset page, and greets the first real sign-in after it.
TEST_F(RecoveryE2eTest, NoWelcomeOverTheResetPageTheNextSignInIsGreeted) {
  // A copy of the overrides, which debugOverrides() hands out by reference; it is written back at
  // the end so that later tests see the flags as they were.
  const QHash<AppFlag, bool> flags = AppFlags::debugOverrides();
  AppFlags::debugOverrides()[AppFlag::logoIntro] = true;
  // Motion is forced on, so the result does not hang on the setting of the machine that runs the
  // test.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  auto welcome = std::make_unique<WelcomeMoment>();
  welcome->resize(800, 600);
  welcome->show();
  settle();
  // Built before the link is opened, so it lives through the whole recovery and could react to
  // each revision that rises on the way.
  ASSERT_EQ(welcome->phase(), WelcomeMoment::Phase::idle) << "signed out at start";

  addRider(kEmail, kOld);
  test::run(SupabaseService::client().auth().resetPasswordForEmail(kEmail, QStringLiteral("qor://auth/reset-password")),
            &clock);
  DeepLinkService::instance().route(QStringLiteral("qor://auth/reset-password?code=") + lastRecoveryEmail().authCode);
  ASSERT_TRUE(waitFor([&] { return field(QStringLiteral("reset-new-password")) != nullptr; }));
  settle();
  EXPECT_TRUE(SupabaseService::isAuthenticated()) << "the recovery session is open";
  // isAuthenticated cannot tell a recovery from a real sign-in; this flag can, and it is what
  // keeps the overlay away.
  EXPECT_TRUE(recoverySessionOpen().value());
  EXPECT_EQ(welcome->phase(), WelcomeMoment::Phase::idle);
  EXPECT_EQ(welcome->overlay(), nullptr) << "no welcome over the reset page";

  type(QStringLiteral("reset-new-password"), kNew);
  type(QStringLiteral("reset-confirm"), kNew);
  press(QStringLiteral("reset-confirm"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
  // The flag is already down when the sign-in page is reached, so the next session counts as a
  // real one.
  EXPECT_FALSE(recoverySessionOpen().value());
  EXPECT_EQ(welcome->overlay(), nullptr);

  EXPECT_TRUE(signsInWith(kNew));
  // Polled, because the overlay may start in a later turn of the event loop than the sign-in
  // itself.
  EXPECT_TRUE(waitFor([&] { return welcome->phase() == WelcomeMoment::Phase::playing; }))
      << "the first real sign-in is greeted";
  // Destroyed while its flag and motion settings still hold; they are put back afterwards.
  welcome.reset();
  setPlatformReduceMotionForTesting(std::nullopt);
  AppFlags::debugOverrides() = flags;
}

TEST_F(RecoveryE2eTest, AResetLinkWithoutACodeSaysSoAndOffersANewLink) {
  // The page is opened directly, with no code in its location.
  appRouter().go(QStringLiteral("/auth/reset-password"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("reset-link-failed")) != nullptr; }));
  EXPECT_EQ(shown<QLabel>(QStringLiteral("reset-link-message"))->text(),
            "Reset link is missing its code. Request a new one.");
  // The missing code is noticed on the page itself, so no exchange is tried; the text also differs
  // from the one for a spent link.
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/auth/v1/token")).isEmpty());
  click(QStringLiteral("reset-request-new"));
  EXPECT_TRUE(waitForLocation(QStringLiteral("/auth/forgot-password")));
}

// The parameter is there but its value is empty, which counts the same as a link without a code.
TEST_F(RecoveryE2eTest, ACallbackLinkWithAnEmptyCodeFailsWithoutAskingTheBackend) {
  DeepLinkService::instance().route(QStringLiteral("qor://auth/callback?code="));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("auth-callback-failure")) != nullptr; }));
  EXPECT_EQ(shown<QLabel>(QStringLiteral("auth-callback-failure-text"))->text(), "Missing verification code in link");
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/auth/v1/token")).isEmpty());
  click(QStringLiteral("auth-callback-back"));
  EXPECT_TRUE(waitForLocation(QStringLiteral("/login")));
}

}  // namespace
}  // namespace qor
