/*
 * Collects the sign-up form, checks it locally and creates the account through the auth client.
 * registerRider() reports the first broken rule and contacts the backend only when none is left.
 * The detached coroutine runSignUp then either leaves the page, with the route depending on
 * whether the answer holds a session, or shows the failure and replaces the captcha. token_,
 * captchaGeneration_ and the captcha slot change together in that replacement, so each retry after
 * a failure needs a newly delivered token.
 */
#include "app/features/auth/screens/register_screen.h"

#include "app/core/constants/legal_links.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/widgets/legal_link.h"
#include "app/features/auth/services/auth_error_translator.h"
#include "app/features/auth/views/auth_error_line.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "app/features/auth/views/auth_page_frame.h"
#include "app/features/auth/views/beta_notice_line.h"
#include "app/features/auth/views/glass_field.h"
#include "app/core/invites/views/join_with_code_field.h"
#include "app/features/auth/views/legal_consent_checkbox.h"
#include "app/features/auth/views/turnstile_field.h"
#include "lib/backend/auth_client.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {
const QString kCreate = QStringLiteral("Create Account");
}

RegisterScreen::RegisterScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("register-screen"));
  email_ = new GlassField(QStringLiteral("Email"), QStringLiteral("register-email"),
                          {.email = true, .icon = GlassField::kIconEmail});
  password_ = new GlassField(QStringLiteral("Password"), QStringLiteral("register-password"),
                             {.password = true, .icon = GlassField::kIconLock});
  confirm_ = new GlassField(QStringLiteral("Confirm Password"), QStringLiteral("register-confirm"),
                            {.password = true, .icon = GlassField::kIconLock});
  // The password field's toggle governs both fields through setObscured(), so a second one here
  // would be redundant. The test covers a field that has no toggle.
  if (confirm_->toggle()) confirm_->toggle()->hide();
  // The league's invite-code field, without an open action: it keeps every
  // complete code as the pending invite that onboarding later uses.
  invite_ = new JoinWithCodeField({}, QStringLiteral("Invite code (optional)"));
  invite_->setViewKey(QStringLiteral("register-invite-code"));
  consent_ = new LegalConsentCheckbox;
  error_ = new AuthErrorLine(QStringLiteral("register-error"));
  submit_ = authkit::mainButton(kCreate, QStringLiteral("register-submit"));
  auto* signIn =
      authkit::leadLinkButton(QStringLiteral("Already a rider? "), QStringLiteral("Sign in"), QStringLiteral("register-login"));
  // The captcha gets a holder with its own layout, so that renewCaptcha() can swap the field
  // without touching the rest of the form. The slot must exist before the first renewCaptcha()
  // call below.
  auto* captchaHolder = new QWidget;
  captchaSlot_ = new QVBoxLayout(captchaHolder);
  captchaSlot_->setContentsMargins(0, 0, 0, 0);
  renewCaptcha();

  // Enter runs the sign-up in the confirmation; in the other fields it does nothing.
  connect(confirm_, &GlassField::submitted, this, [this] { registerRider(); });
  // The new state is derived from the password field alone and then applied to both, which keeps
  // them in step.
  connect(password_, &GlassField::toggleRequested, this, [this] { setObscured(!password_->isObscured()); });
  connect(submit_, &QPushButton::clicked, this, [this] { registerRider(); });
  connect(signIn, &QPushButton::clicked, this, [this] { authkit::go(this, QStringLiteral("/login")); });

  auto* beta = new BetaNoticeLine;
  auto* form = new QWidget;
  using namespace ui;
  Column{gap(16),
         Column{gap(4), authkit::title(kCreate), authkit::subtitle(QStringLiteral("Join Qorvane Dizuro"))},
         email_,
         password_,
         confirm_,
         invite_,
         consent_,
         error_,
         captchaHolder,
         submit_,
         beta,
         align(signIn, Qt::AlignHCenter)}
      .into(form);
  // The road photo under the gradient veil, the plain wordmark, the form in the glass card.
  auto* frame = new AuthPageFrame(AuthPageFrame::Page::registration);
  frame->setContent(form);
  Column{frame}.into(this);
  authkit::chainTabOrder({email_->edit(), password_->edit(), password_->toggle(), confirm_->edit(), invite_->input(),
                          consent_->checkBox(), consent_->privacyLink(), consent_->termsLink(), submit_,
                          beta->moreButton(), signIn});
}

// Only the first show moves the focus; later shows leave it where the rider put it.
void RegisterScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (focused_) return;
  focused_ = true;
  authkit::focusOnArrival(email_->edit());
}

void RegisterScreen::setObscured(bool obscured) {
  password_->setObscured(obscured);
  confirm_->setObscured(obscured);
}

// On the first call captcha_ is still null and there is nothing to remove. Later the old field is
// deleted through the event loop, not on the spot, while its successor joins the same slot. The
// key comes from the counter: "captcha-0" at first, "captcha-1" after one failed sign-up.
void RegisterScreen::renewCaptcha() {
  if (captcha_) captcha_->deleteLater();
  captcha_ = new TurnstileField(QStringLiteral("captcha-%1").arg(captchaGeneration_),
                                [this](QString token) { token_ = token; });
  captchaSlot_->addWidget(captcha_);
}

// The order of the checks decides which message appears. With consent given, "abc" against "abd"
// reports the mismatch, while "abc" entered twice reports the length. Seven characters fail and
// eight pass, counted in QString's UTF-16 units. The token is tested last, so dereferencing it
// further down is valid.
void RegisterScreen::registerRider() {
  if (busy_) return;
  const QString password = password_->text();
  QString problem;
  if (!consent_->isAccepted())
    problem = QStringLiteral("You must accept the privacy policy");
  else if (password != confirm_->text())
    problem = QStringLiteral("Passwords do not match");
  else if (password.size() < 8)
    problem = QStringLiteral("Password must be at least 8 characters");
  else if (!token_)
    problem = QStringLiteral("Please complete the verification");
  if (!problem.isEmpty()) {
    error_->setError(problem);
    return;
  }
  setBusy(true);
  error_->setError(QString());
  startDetached(runSignUp(this, email_->text().trimmed(), password, *token_));
}

// Parameters are taken by value because the coroutine goes on after registerRider() has returned.
// The answer stays empty exactly when signUp threw, so it alone separates success from failure
// afterwards.
QCoro::Task<> RegisterScreen::runSignUp(QPointer<RegisterScreen> self, QString email, QString password, QString token) {
  backend::AuthClient::SignUpParams params;
  params.email = email;
  params.password = password;
  params.captchaToken = token;
  params.data = signUpConsentMetadata();
  std::optional<backend::AuthResponse> answer;
  QString failure;
  try {
    answer = co_await SupabaseService::client().auth().signUp(params);
  } catch (const std::exception& e) {
    failure = AuthErrorTranslator::translate(e);
  } catch (...) {
    failure = AuthErrorTranslator::genericText();
  }
  // Leaving the page does not cancel the request, so its result may arrive with no page left to
  // update.
  if (!self) co_return;
  self->setBusy(false);
  if (answer) {
    // The address travels with the route to the e-mail-sent page, because without a session the
    // rider still has to confirm it.
    if (answer->session)
      authkit::go(self, QStringLiteral("/onboarding"));
    else
      authkit::go(self, QStringLiteral("/auth/verify-email-sent"), std::any(email));
    co_return;
  }
  self->error_->setError(failure);
  // A used captcha token is spent: a new field under a new key brings a fresh one.
  self->token_.reset();
  // The counter has to rise before renewCaptcha() reads it, or the new field would carry the old
  // key. With token_ emptied, registerRider() asks for the verification again until the new field
  // delivers.
  ++self->captchaGeneration_;
  self->renewCaptcha();
}

// Guards against a second sign-up while one is running: registerRider() returns early as long as
// busy_ is set, even when called by Enter.
void RegisterScreen::setBusy(bool busy) {
  busy_ = busy;
  authkit::setBusy(submit_, busy, kCreate);
}

}  // namespace qor
