/*
 * Resets a forgotten password in two steps on one page: an e-mail address that gets a code, then
 * the code with a new password. send() checks the address and the captcha token and starts
 * runSend(), which on success opens the second step; reset() checks the code and passwords and
 * starts runReset(), which on success leaves for the login page. Both coroutines run detached and
 * test their QPointer before touching the page. codeStep_ tells which step is showing and so where
 * errors go, while token_ carries the captcha result from either step's field to the next send.
 */
#include "app/features/auth/screens/forgot_password_screen.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/auth/services/auth_error_translator.h"
#include "app/features/auth/services/password_recovery.h"
#include "app/features/auth/views/auth_error_line.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "app/features/auth/views/auth_icon.h"
#include "app/features/auth/views/auth_page_frame.h"
#include "app/features/auth/views/auth_steps.h"
#include "app/features/auth/views/glass_field.h"
#include "app/features/auth/views/turnstile_field.h"
#include "lib/backend/auth_client.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {
// These labels are used twice: to create a button and, for the first two, to tell setBusy() which
// text belongs to it.
const QString kSend = QStringLiteral("Send reset code");
const QString kReset = QStringLiteral("Reset password");
const QString kResend = QStringLiteral("Resend code");
// Where the reset e-mail's link leads: the reset page of this app.
const QString kResetRedirect = QStringLiteral("qor://auth/reset-password");
}  // namespace

ForgotPasswordScreen::ForgotPasswordScreen(std::shared_ptr<PasswordRecovery> recovery, QWidget* parent)
    : QWidget(parent), recovery_(std::move(recovery)) {
  setObjectName(QStringLiteral("forgot-password-screen"));
  steps_ = new AuthSteps;
  // The e-mail form must be added first: it is the starting page, and showCodeStep() opens the
  // reset form as index 1.
  steps_->addPage(emailForm());
  steps_->addPage(resetForm());
  // The road photo under the flat veil, the plain wordmark, a plain column.
  auto* frame = new AuthPageFrame(AuthPageFrame::Page::plain);
  frame->setContent(steps_);
  ui::Column{frame}.into(this);
}

ForgotPasswordScreen::~ForgotPasswordScreen() {
  // Whatever is still being set up is signed out when it completes.
  startDetached(recovery_->abandon());
}

QWidget* ForgotPasswordScreen::emailForm() {
  auto* form = new QWidget;
  form->setObjectName(QStringLiteral("forgot-email-step"));
  email_ = new GlassField(QStringLiteral("Email"), QStringLiteral("forgot-email"), {.email = true});
  emailError_ = new AuthErrorLine(QStringLiteral("forgot-email-error"));
  send_ = authkit::mainButton(kSend, QStringLiteral("forgot-send"));
  auto* back = authkit::button(QStringLiteral("Back to sign in"), QStringLiteral("forgot-back"), QorButtonKind::text);
  // The field reports through this callback only. token_ stays empty until then, and send()
  // refuses to start without it.
  auto* captcha = new TurnstileField(QStringLiteral("forgot-captcha"), [this](QString token) { token_ = token; });
  connect(email_, &GlassField::submitted, this, [this] { send(); });
  connect(send_, &QPushButton::clicked, this, [this] { send(); });
  connect(back, &QPushButton::clicked, this, [this] { authkit::go(this, QStringLiteral("/login")); });
  using namespace ui;
  Column{gap(16),
         authkit::title(QStringLiteral("Forgot password")),
         authkit::subtitle(QStringLiteral("Enter your email and we'll send you a reset code.")),
         email_,
         emailError_,
         captcha,
         send_,
         align(back, Qt::AlignHCenter)}
      .into(form);
  authkit::chainTabOrder({email_->edit(), send_, back});
  return form;
}

QWidget* ForgotPasswordScreen::resetForm() {
  auto* form = new QWidget;
  form->setObjectName(QStringLiteral("forgot-code-step"));
  sentTo_ = authkit::subtitle(QString());
  // Up to 8 digits can be typed and reset() asks for at least 6, so codes of 6, 7 and 8 digits
  // pass.
  code_ = new GlassField(QStringLiteral("Code from email"), QStringLiteral("forgot-code"),
                         {.digitsOnly = true, .maxLength = 8});
  password_ = new GlassField(QStringLiteral("New password"), QStringLiteral("forgot-new-password"), {.password = true});
  confirm_ = new GlassField(QStringLiteral("Confirm password"), QStringLiteral("forgot-confirm"), {.password = true});
  // One toggle serves both password fields: the first field's toggle calls setObscured(), which
  // changes the two together. The second one is hidden and left out of the tab order below.
  if (confirm_->toggle()) confirm_->toggle()->hide();
  codeError_ = new AuthErrorLine(QStringLiteral("forgot-code-error"));
  resetButton_ = authkit::mainButton(kReset, QStringLiteral("forgot-reset"));
  resend_ = authkit::button(kResend, QStringLiteral("forgot-resend"), QorButtonKind::text);
  auto* back =
      authkit::button(QStringLiteral("Back to sign in"), QStringLiteral("forgot-code-back"), QorButtonKind::text);
  // An empty holder with a layout. renewCaptcha() puts a field in it when a code has been sent, so
  // no second captcha runs while the first step is showing.
  codeCaptcha_ = new QWidget;
  new QVBoxLayout(codeCaptcha_);
  codeCaptcha_->layout()->setContentsMargins(0, 0, 0, 0);
  // Enter walks through the fields, from code to password to confirmation, and submits only from
  // the last.
  connect(code_, &GlassField::submitted, this, [this] { password_->setFocus(Qt::TabFocusReason); });
  connect(password_, &GlassField::submitted, this, [this] { confirm_->setFocus(Qt::TabFocusReason); });
  connect(confirm_, &GlassField::submitted, this, [this] {
    if (!resetting_) reset();
  });
  connect(password_, &GlassField::toggleRequested, this, [this] { setObscured(!password_->isObscured()); });
  connect(resetButton_, &QPushButton::clicked, this, [this] { reset(); });
  // Resending is the same send() as in the first step. It reads the address from email_, which
  // still holds it although that form is hidden.
  connect(resend_, &QPushButton::clicked, this, [this] { send(); });
  connect(back, &QPushButton::clicked, this, [this] { authkit::go(this, QStringLiteral("/login")); });
  using namespace ui;
  Column{gap(16),
         new AuthIcon(kIconOpenedMail, 44, [] { return QorColors::jerseyYellow(); }),
         authkit::title(QStringLiteral("Enter your code")),
         sentTo_,
         code_,
         password_,
         confirm_,
         codeError_,
         resetButton_,
         codeCaptcha_,
         align(resend_, Qt::AlignHCenter),
         align(back, Qt::AlignHCenter)}
      .into(form);
  authkit::chainTabOrder(
      {code_->edit(), password_->edit(), password_->toggle(), confirm_->edit(), resetButton_, resend_, back});
  return form;
}

void ForgotPasswordScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first showing moves the focus to the e-mail field; a later one leaves it where the
  // rider had it.
  if (focused_) return;
  focused_ = true;
  authkit::focusOnArrival(email_->edit());
}

// The line is chosen by the step on show, not by the action: a failed resend appears under the
// code form, though send() also serves the e-mail form.
void ForgotPasswordScreen::setError(const QString& text) {
  (codeStep_ ? codeError_ : emailError_)->setError(text);
}

void ForgotPasswordScreen::send() {
  // Both the send button and Enter in the e-mail field lead here, so the flag keeps a second
  // request from starting beside the first.
  if (sending_) return;
  const QString email = email_->text().trimmed();
  // Only a rough check that spares a pointless request: "rider" is refused, "rider@example" goes
  // through and is left to the server to judge.
  if (email.isEmpty() || !email.contains(QLatin1Char('@'))) {
    setError(QStringLiteral("Enter a valid email address"));
    return;
  }
  if (!token_) {
    setError(QStringLiteral("Please complete the verification"));
    return;
  }
  setSending(true);
  setError(QString());
  // The address and token are passed as copies, so what is typed during the wait does not change
  // the request.
  startDetached(runSend(this, email, *token_));
}

QCoro::Task<> ForgotPasswordScreen::runSend(QPointer<ForgotPasswordScreen> self, QString email, QString token) {
  QString failure;
  try {
    co_await SupabaseService::client().auth().resetPasswordForEmail(email, kResetRedirect, token);
  } catch (const std::exception& e) {
    failure = AuthErrorTranslator::translate(e);
  } catch (...) {
    failure = AuthErrorTranslator::genericText();
  }
  // The page may have been closed during the request; from here on every line uses it.
  if (!self) co_return;
  self->setSending(false);
  if (!failure.isEmpty()) {
    self->setError(failure);
    co_return;
  }
  // The token went with this request. It is dropped before showCodeStep() adds a new captcha
  // field, whose callback fills it again for a resend.
  self->token_.reset();
  self->showCodeStep();
}

void ForgotPasswordScreen::showCodeStep() {
  // A fresh captcha field hands over the next token after its first frame.
  renewCaptcha(codeCaptcha_, QStringLiteral("forgot-code-captcha"));
  sentTo_->setText(QStringLiteral("We sent a code to ") + email_->text().trimmed() +
                   QStringLiteral(". Enter it below with your new password."));
  // After a resend the step is already open. The captcha and the address line have been renewed
  // above, while the page and the focus stay as they are.
  if (codeStep_) return;
  codeStep_ = true;
  steps_->setCurrentIndex(1);
  code_->edit()->setFocus(Qt::OtherFocusReason);
}

void ForgotPasswordScreen::renewCaptcha(QWidget* holder, const QString& name) {
  // Only direct children are searched, which is where the layout puts the fields. On the first
  // call there are none. The old field is deleted from the event loop, so it can exist for a
  // moment beside the new one.
  for (QWidget* old : holder->findChildren<TurnstileField*>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
  holder->layout()->addWidget(new TurnstileField(name, [this](QString token) { token_ = token; }));
}

// The checks run in the order of the fields and stop at the first failure, so one message shows at
// a time. The code is trimmed but the password is not: spaces in it count towards the 8 characters
// and must match in the confirmation.
void ForgotPasswordScreen::reset() {
  if (resetting_) return;
  const QString email = email_->text().trimmed();
  const QString code = code_->text().trimmed();
  const QString password = password_->text();
  if (code.size() < 6) {
    setError(QStringLiteral("Enter the code from your email"));
    return;
  }
  if (password.size() < 8) {
    setError(QStringLiteral("Password must be at least 8 characters"));
    return;
  }
  if (password != confirm_->text()) {
    setError(QStringLiteral("Passwords do not match"));
    return;
  }
  setResetting(true);
  setError(QString());
  // The coroutine gets its own share of the recovery object, which keeps it alive if the page
  // closes halfway. The page's destructor then calls abandon() on that same object.
  startDetached(runReset(this, recovery_, email, code, password));
}

QCoro::Task<> ForgotPasswordScreen::runReset(QPointer<ForgotPasswordScreen> self,
                                             std::shared_ptr<PasswordRecovery> recovery, QString email, QString code,
                                             QString password) {
  auto step = recovery->reset(code, email, password);
  // The result is empty on success and otherwise holds the text to show. It is awaited before the
  // page is tested, so storing the password does not depend on the page still being open.
  const std::optional<QString> failure = co_await storeNewPassword(recovery, std::move(step));
  if (!self) co_return;
  // The button is released on both paths. After a failure the rider stays on this step with the
  // fields still filled and can try again.
  self->setResetting(false);
  if (!failure)
    authkit::go(self, QStringLiteral("/login"), std::any(QStringLiteral("password-reset")));
  else
    self->setError(*failure);
}

// Both buttons start send(), so both are blocked. Only the first shows the busy state; the resend
// link is just disabled.
void ForgotPasswordScreen::setSending(bool on) {
  sending_ = on;
  authkit::setBusy(send_, on, kSend);
  resend_->setEnabled(!on);
}

void ForgotPasswordScreen::setResetting(bool on) {
  resetting_ = on;
  authkit::setBusy(resetButton_, on, kReset);
}

void ForgotPasswordScreen::setObscured(bool obscured) {
  password_->setObscured(obscured);
  confirm_->setObscured(obscured);
}

}  // namespace qor
