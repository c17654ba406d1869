// Registering, confirming by link and signing in, end to end through the
// router's redirect rule against the fake backend.
#include "app/core/constants/legal_links.h"
#include "app/core/invites/pending_invite_store.h"
#include "app/core/account/onboarding_status_service.h"
#include "app/core/moments/prompt_queue.h"
#include "app/features/auth/screens/login_screen.h"
#include "app/features/auth/screens/register_screen.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/auth/auth_e2e_fixture.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

namespace qor {
namespace {

const QString kEmail = QStringLiteral("ann@riders.test");
// Spaces at both ends, so that trimming the password anywhere on the way to the backend would show
// up in the request body.
const QString kPassword = QStringLiteral("  spaced pw  ");

class SignInE2eTest : public test::AuthE2eTest {
 protected:
  // Takes the prompt slot under `key` once it is free, notes the turn and
  // gives the slot back.
  static QCoro::Task<> takeTurn(QString key, std::shared_ptr<bool> turn) {
    // Suspends until the slot is free. An empty result means the turn was not granted, and then
    // there is nothing to give back. Key and flag are taken by value, so they live in the
    // coroutine frame while it waits.
    std::optional<PromptQueue::Release> release = co_await PromptQueue::instance().acquire(key);
    *turn = release.has_value();
    if (release) (*release)();
  }
};

TEST_F(SignInE2eTest, SigningInWithTheKeyboardAloneLeadsHomeOnceTheOnboardingStatusIsKnown) {
  addRider(kEmail, kPassword);
  ASSERT_EQ(location(), "/login");
  // Focus starts in the first field and Tab follows the visual order.
  QLineEdit* email = field(QStringLiteral("login-email"));
  ASSERT_NE(email, nullptr);
  EXPECT_TRUE(email->hasFocus());
  // The spaces around the address are typed on purpose; the request body further down must not
  // contain them.
  QTest::keyClicks(email, QStringLiteral("  ") + kEmail + QStringLiteral(" "));
  QTest::keyClick(email, Qt::Key_Return);  // does nothing: no move, no sign-in
  settle();
  EXPECT_TRUE(email->hasFocus());
  QLineEdit* password = field(QStringLiteral("login-password"));
  // Nothing has been sent to the token endpoint, so Enter in the address field did not submit the
  // form.
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/auth/v1/token")).isEmpty());
  // The way to registration reads its lead and, in bold, its action.
  auto* create = shown<QPushButton>(QStringLiteral("login-register"));
  ASSERT_NE(create, nullptr);
  // The button's own text is empty, so assistive technology depends on the accessible name for
  // both parts of the label.
  EXPECT_EQ(create->accessibleName(), QStringLiteral("New rider? Create account"));
  EXPECT_TRUE(create->text().isEmpty());
  password->setFocus(Qt::TabFocusReason);
  // The five stops after the password field, in order; a widget added to the page between them
  // changes this list.
  EXPECT_EQ(tabOrder(5),
            (QStringList{"login-password-toggle", "login-submit", "login-forgot", "login-register", "auth-beta-more"}));
  password->setFocus();
  QTest::keyClicks(password, kPassword);
  // Enter in the last field submits, so the button is never needed.
  QTest::keyClick(password, Qt::Key_Return);

  ASSERT_TRUE(waitForLocation(QStringLiteral("/")));
  const QJsonObject body = lastBody(QStringLiteral("token"));
  EXPECT_EQ(body.value("email").toString(), kEmail) << "the address is trimmed";
  EXPECT_EQ(body.value("password").toString(), kPassword) << "the password is sent as typed";
  EXPECT_EQ(body.value("gotrue_meta_security").toObject().value("captcha_token").toString(), "amber-windmill");
  // The rider was added as onboarded, so the status is "done" and the way leads to "/"; the tests
  // with a rider who is not onboarded end at "/onboarding" instead.
  EXPECT_EQ(OnboardingStatusService::instance().status(), OnboardingStatus::done);
  // A lower bound, since the count is shared by the whole process and tests that ran earlier may
  // have raised it too.
  EXPECT_EQ(signInRevision().value() >= 1, true);
}

TEST_F(SignInE2eTest, AFailedSignInShowsTheTranslatedErrorBesideTheFormAndKeepsWhatWasTyped) {
  addRider(kEmail, QStringLiteral("right-password"));
  type(QStringLiteral("login-email"), kEmail);
  type(QStringLiteral("login-password"), QStringLiteral("wrong-password"));
  click(QStringLiteral("login-submit"));
  ASSERT_TRUE(waitFor([&] { return !errorText(QStringLiteral("login-error")).isEmpty(); }));
  EXPECT_EQ(errorText(QStringLiteral("login-error")), "Wrong email or password.");
  EXPECT_TRUE(announced.contains("Wrong email or password."));
  EXPECT_EQ(field(QStringLiteral("login-email"))->text(), kEmail);
  EXPECT_EQ(field(QStringLiteral("login-password"))->text(), "wrong-password");
  // The button must be usable again after the failure, or the rider could not try a second time.
  EXPECT_TRUE(shown<QPushButton>(QStringLiteral("login-submit"))->isEnabled());
  EXPECT_EQ(location(), "/login");

  // The token is kept: the next attempt needs no new captcha.
  field(QStringLiteral("login-password"))->clear();
  type(QStringLiteral("login-password"), QStringLiteral("right-password"));
  press(QStringLiteral("login-password"));
  EXPECT_TRUE(waitForLocation(QStringLiteral("/")));
}

TEST_F(SignInE2eTest, NoConnectionGivesTheConnectionText) {
  addRider(kEmail, kPassword);
  // The connection is cut before any reply arrives, so there is no status or body to translate and
  // the page falls back on the connection text.
  backend.dropBeforeHeaders(QStringLiteral("/auth/v1/token"));
  type(QStringLiteral("login-email"), kEmail);
  type(QStringLiteral("login-password"), kPassword);
  press(QStringLiteral("login-password"));
  ASSERT_TRUE(waitFor([&] { return !errorText(QStringLiteral("login-error")).isEmpty(); }));
  EXPECT_EQ(errorText(QStringLiteral("login-error")), "Can't reach the server. Check your connection and try again.");
  EXPECT_EQ(field(QStringLiteral("login-password"))->text(), kPassword);
}

TEST_F(SignInE2eTest, ASignedInRiderWaitsOnTheSignInPageWhileTheOnboardingStatusLoads) {
  addRider(kEmail, kPassword, /*onboarded=*/false);
  // Holds back one reply of the riders table, which the onboarding status is read from. That
  // freezes the moment between a successful sign-in and a known status.
  backend.stallReplies(QStringLiteral("/rest/v1/riders"), 1);
  type(QStringLiteral("login-email"), kEmail);
  type(QStringLiteral("login-password"), kPassword);
  press(QStringLiteral("login-password"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // Signed in already, yet still on the sign-in page: being authenticated alone must not trigger
  // the redirect, as home or onboarding cannot be chosen yet.
  EXPECT_TRUE(SupabaseService::isAuthenticated());
  EXPECT_EQ(location(), "/login") << "no home before the status is known";
  backend.releaseStalled();
  EXPECT_TRUE(waitForLocation(QStringLiteral("/onboarding")));
}

// A suspended account (its rider row carries a league admin's ban) signs in
// as any other: sign-in reads nothing of the ban and holds no prompt of its
// own over onboarding, so the start prompts (the consent sheet) take their
// turn at once. Where it acts, the backend's refusal tells it why.
TEST_F(SignInE2eTest, ASuspendedAccountSignsInAsAnyOtherWithNoNoticeOfItsOwn) {
  struct Case {
    const char* email;
    bool suspended;
  };
  // Both accounts go through identical steps and checks; the ordinary one is the control that
  // shows the suspended one gets the same treatment.
  for (const Case c : {Case{"viggo@riders.test", true}, Case{"ann@riders.test", false}}) {
    SCOPED_TRACE(c.email);
    const QString email = QString::fromLatin1(c.email);
    const QString id = backend.addUser(email, kPassword);
    // setTable replaces the whole table, so the present rows are read first and the new one is
    // appended; otherwise the second round would lose the first rider.
    QJsonArray rows = backend.table(QStringLiteral("riders"));
    rows.append(QJsonObject{{"id", id},
                            {"onboarding_completed", false},
                            {"banned_at", c.suspended ? QJsonValue("2026-12-20T09:30:00Z") : QJsonValue()}});
    backend.setTable(QStringLiteral("riders"), rows);
    type(QStringLiteral("login-email"), email);
    type(QStringLiteral("login-password"), kPassword);
    press(QStringLiteral("login-password"));
    ASSERT_TRUE(waitForLocation(QStringLiteral("/onboarding")));
    // Moves the fake clock on a second and lets events run, so that a notice shown with a short
    // delay would be there for the next check.
    clock.advance(std::chrono::seconds(1));
    settle();
    EXPECT_EQ(shown(QStringLiteral("auth-suspended-dialog")), nullptr);
    EXPECT_FALSE(PromptQueue::instance().current().value().has_value()) << "no prompt holds the slot";
    // Shared with the detached task, which may outlive this round of the loop; a plain local could
    // be gone when the task writes to it.
    auto consentTurn = std::make_shared<bool>(false);
    startDetached(takeTurn(QStringLiteral("consent"), consentTurn));
    // The turn comes without any dialog being closed first, so nothing else was holding or waiting
    // for the slot.
    EXPECT_TRUE(waitFor([&] { return *consentTurn; }));
    EXPECT_EQ(location(), "/onboarding");
    // Signed out again for the next account.
    test::run(SupabaseService::client().auth().signOut(), &clock);
    // The next round types into the sign-in form, so it has to be back on screen before the loop
    // goes on.
    ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
  }
}

TEST_F(SignInE2eTest, SignInBeforeTheCaptchaHasDeliveredAsksForTheVerification) {
  // A page built and pressed in the same turn, before its first frame.
  LoginScreen screen(std::nullopt);
  // No event has run since the constructor, so the captcha has had no chance to deliver its token.
  EXPECT_FALSE(screen.hasCaptchaToken());
  screen.login();
  EXPECT_TRUE(announced.contains("Please complete the verification"));
  // Once events run, the token arrives without any further action, and a second press would get
  // past this check.
  settle();
  EXPECT_TRUE(screen.hasCaptchaToken());
}

class RegisterE2eTest : public test::AuthE2eTest {
 protected:
  // Makes the fixture open the app on the registration page instead of the sign-in page.
  QString initialLocation() const override { return QStringLiteral("/register"); }
  // Leaves the consent box alone, so a test has to call accept() itself to get past the first
  // check.
  void fillForm(const QString& email, const QString& password, const QString& confirm) {
    type(QStringLiteral("register-email"), email);
    type(QStringLiteral("register-password"), password);
    type(QStringLiteral("register-confirm"), confirm);
  }
  void accept() { shown<QCheckBox>(QStringLiteral("register-consent"))->setChecked(true); }
};

TEST_F(RegisterE2eTest, RegisteringWithConsentThenConfirmingByLinkEndsInOnboarding) {
  // Without automatic confirmation a sign-up yields no session, which is why the way leads to the
  // "e-mail sent" page and not to onboarding.
  backend.auth().setAutoConfirm(false);
  ASSERT_EQ(location(), "/register");
  EXPECT_TRUE(field(QStringLiteral("register-email"))->hasFocus());
  // The ten stops after the address field. The two legal links come right after the consent box
  // they belong to, and before the submit button.
  EXPECT_EQ(tabOrder(10), (QStringList{"register-password-input", "register-password-toggle", "register-confirm-input",
                                       "register-invite-code-input", "register-consent", "register-privacy-link",
                                       "register-terms-link", "register-submit", "auth-beta-more", "register-login"}));
  field(QStringLiteral("register-email"))->setFocus();
  fillForm(QStringLiteral(" new@riders.test "), QStringLiteral("long-enough"), QStringLiteral("long-enough"));
  accept();
  press(QStringLiteral("register-confirm"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/auth/verify-email-sent")));
  EXPECT_EQ(shown<QLabel>(QStringLiteral("verify-email"))->text(), "new@riders.test");
  const QJsonObject body = lastBody(QStringLiteral("signup"));
  EXPECT_EQ(body.value("email").toString(), "new@riders.test");
  // The consent travels with the sign-up as user data, so it is recorded in the same request that
  // creates the account.
  EXPECT_EQ(body.value("data").toObject(), signUpConsentMetadata());
  EXPECT_EQ(body.value("gotrue_meta_security").toObject().value("captcha_token").toString(), "amber-windmill");

  // Not confirmed yet: the page says so.
  click(QStringLiteral("verify-recheck"));
  ASSERT_TRUE(
      waitFor([&] { return shown<QLabel>(QStringLiteral("verify-info")) || shown<QLabel>("verify-error-text"); }));

  // The confirmation link arrives as a deep link and is exchanged once, on the callback page.
  ASSERT_FALSE(backend.auth().sentEmails().isEmpty());
  const test::FakeEmail mail = backend.auth().sentEmails().last();
  // The rider row has to exist before the link is opened: the sign-in that follows reads the
  // onboarding status, and false is what sends it to onboarding.
  addRiderRow(backend.auth().userByEmail(QStringLiteral("new@riders.test"))->id, false);
  const int signIns = signInRevision().value();
  DeepLinkService::instance().route(QStringLiteral("qor://auth/callback?code=") + mail.authCode);
  ASSERT_TRUE(waitForLocation(QStringLiteral("/onboarding")));
  // The token endpoint serves other kinds of grant as well, so only the pkce requests are counted;
  // a second one would try to spend the same code twice.
  int exchanges = 0;
  for (const auto& r : backend.requestsTo(QStringLiteral("/auth/v1/token")))
    if (r.queryValue(u"grant_type") == u"pkce") ++exchanges;
  EXPECT_EQ(exchanges, 1);
  EXPECT_EQ(signInRevision().value(), signIns + 1) << "a fresh sign-in after a known signed-out state";
}

// The fixture's backend is left at its default here, where a sign-up brings its session along and
// no mail has to be confirmed.
TEST_F(RegisterE2eTest, ASignUpWithASessionGoesStraightToOnboarding) {
  fillForm(QStringLiteral("quick@riders.test"), QStringLiteral("long-enough"), QStringLiteral("long-enough"));
  accept();
  click(QStringLiteral("register-submit"));
  EXPECT_TRUE(waitForLocation(QStringLiteral("/onboarding")));
}

// The first row breaks all three rules at once, no consent, different passwords and a short one,
// and only the consent text appears: that check comes first. The second differs by one trailing
// space, which shows that passwords are compared untrimmed. The third has seven characters, one
// too few.
TEST_F(RegisterE2eTest, TheFormsOwnChecksComeInOrderAndKeepEverythingTyped) {
  struct Case {
    bool consent;
    const char* password;
    const char* confirm;
    const char* error;
  };
  const Case cases[] = {
      {false, "short", "other", "You must accept the privacy policy"},
      {true, "long-enough", "long-enough ", "Passwords do not match"},
      {true, "1234567", "1234567", "Password must be at least 8 characters"},
  };
  auto* screen = shown<RegisterScreen>(QStringLiteral("register-screen"));
  ASSERT_NE(screen, nullptr);
  for (const Case& c : cases) {
    field(QStringLiteral("register-password"))->setText(QString::fromUtf8(c.password));
    field(QStringLiteral("register-confirm"))->setText(QString::fromUtf8(c.confirm));
    shown<QCheckBox>(QStringLiteral("register-consent"))->setChecked(c.consent);
    // Called directly rather than through the button; the error is read straight afterwards, so
    // these checks must answer in the same turn.
    screen->registerRider();
    EXPECT_EQ(errorText(QStringLiteral("register-error")), QString::fromUtf8(c.error));
    EXPECT_EQ(field(QStringLiteral("register-password"))->text(), QString::fromUtf8(c.password));
  }
  // None of the rows reached the backend: the form's own checks come before any request.
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/auth/v1/signup")).isEmpty());
}

// The invite code is the league's code field: capitals with letter spacing
// 2 through the code formatter, the code line for eight characters that are
// no code, no button, and Enter does nothing.
TEST_F(RegisterE2eTest, TheInviteCodeIsTheLeaguesCodeField) {
  QLineEdit* code = field(QStringLiteral("register-invite-code"));
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->font().letterSpacing(), 2);
  EXPECT_EQ(shown(QStringLiteral("join-code-submit")), nullptr);
  // "abcd-2345" loses its hyphen and becomes ABCD2345, a valid code. Nine times "u" is cut to
  // eight characters, and as U is not accepted in a code the error shows. "ab" is no code either,
  // but it is still incomplete, so no error appears yet.
  const struct {
    const char* typed;
    const char* shown;
    bool error;
  } cases[] = {{"abcd-2345", "ABCD2345", false}, {"uuuuuuuuu", "UUUUUUUU", true}, {"ab", "AB", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    code->clear();
    type(QStringLiteral("register-invite-code"), QString::fromLatin1(c.typed));
    EXPECT_EQ(code->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(shown(QStringLiteral("register-invite-code-error")) != nullptr, c.error);
  }
  // Unlike the password fields, Enter here must not submit the form, so no sign-up request may
  // follow.
  press(QStringLiteral("register-invite-code"));
  settle();
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/auth/v1/signup")).isEmpty());
  EXPECT_EQ(location(), "/register");
}

TEST_F(RegisterE2eTest, ARefusedSignUpIsTranslatedAndBringsANewCaptcha) {
  // The address is registered beforehand, so the form's own checks pass and the refusal comes from
  // the backend.
  backend.addUser(QStringLiteral("taken@riders.test"), QStringLiteral("long-enough"));
  fillForm(QStringLiteral("taken@riders.test"), QStringLiteral("long-enough"), QStringLiteral("long-enough"));
  type(QStringLiteral("register-invite-code"), QStringLiteral("abcd-2345"));
  accept();
  auto* screen = shown<RegisterScreen>(QStringLiteral("register-screen"));
  // The captcha widget's name ends in its generation; the first one is 0.
  ASSERT_NE(window->findChild<QWidget*>(QStringLiteral("captcha-0")), nullptr);
  click(QStringLiteral("register-submit"));
  ASSERT_TRUE(waitFor([&] { return !errorText(QStringLiteral("register-error")).isEmpty(); }));
  EXPECT_EQ(errorText(QStringLiteral("register-error")), "An account with this email already exists. Try signing in.");
  // The refusal raises the generation from 0 to 1 and drops the token at once. The new widget and
  // its token arrive only after events have run, hence the settle before the next checks.
  EXPECT_EQ(screen->captchaGeneration(), 1);
  EXPECT_FALSE(screen->hasCaptchaToken());
  settle();
  EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("captcha-1")), nullptr);
  EXPECT_TRUE(screen->hasCaptchaToken());
  EXPECT_EQ(field(QStringLiteral("register-email"))->text(), "taken@riders.test");
  // The invite typed here waits for onboarding even though the sign-up failed.
  EXPECT_EQ(test::run(SharedPrefsPendingInviteStore::read(), &clock), QStringLiteral("ABCD2345"));
}

}  // namespace
}  // namespace qor
