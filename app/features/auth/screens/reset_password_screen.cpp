/*
 * Walks a rider through three views: checking the link, entering a new password, and a dead end
 * that offers a new link. The first show queues exchange(), whose outcome picks the form or the
 * failure view. save() validates the form and hands over to runSave, which ends at the login page
 * or in the failure view. Both coroutines share ownership of the recovery object and reach the
 * page through a QPointer, so they can finish after it is gone. The destructor abandons the
 * recovery in every case.
 */
#include "app/features/auth/screens/reset_password_screen.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/auth/services/auth_error_translator.h"
#include "app/features/auth/services/password_recovery.h"
#include "app/features/auth/views/auth_error_line.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "app/features/auth/views/auth_icon.h"
#include "app/features/auth/views/auth_page_frame.h"
#include "app/features/auth/views/auth_steps.h"
#include "app/features/auth/views/glass_field.h"
#include "lib/base/unhandled.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>

namespace qor {

namespace {
const QString kUpdate = QStringLiteral("Update password");
// The page's own spinner while its link is checked (buttons show a small one).
constexpr int kVerifyingSpinner = 46;
}  // namespace

ResetPasswordScreen::ResetPasswordScreen(std::optional<QString> code, std::shared_ptr<PasswordRecovery> recovery,
                                         QWidget* parent)
    : QWidget(parent), code_(std::move(code)), recovery_(std::move(recovery)) {
  setObjectName(QStringLiteral("reset-password-screen"));
  using namespace ui;

  auto* verifying = new QWidget;
  verifying->setObjectName(QStringLiteral("reset-verifying"));
  Column{gap(16), align(new QorSpinner(kVerifyingSpinner), Qt::AlignHCenter),
         authkit::label(
             QStringLiteral("Verifying reset link…"), [] { return QorType::bodyStyle(QorColors::textSecondary()); },
             Qt::AlignHCenter)}
      .into(verifying);

  auto* form = new QWidget;
  form->setObjectName(QStringLiteral("reset-form"));
  password_ = new GlassField(QStringLiteral("New password"), QStringLiteral("reset-new-password"), {.password = true});
  confirm_ = new GlassField(QStringLiteral("Confirm password"), QStringLiteral("reset-confirm"), {.password = true});
  // One toggle serves both password fields; setObscured() applies its state to each.
  if (confirm_->toggle()) confirm_->toggle()->hide();
  formError_ = new AuthErrorLine(QStringLiteral("reset-error"));
  update_ = authkit::mainButton(kUpdate, QStringLiteral("reset-update"));
  // Enter in the first field moves on to the confirmation, and Enter there saves.
  connect(password_, &GlassField::submitted, this, [this] { confirm_->setFocus(Qt::TabFocusReason); });
  connect(confirm_, &GlassField::submitted, this, [this] { save(); });
  connect(password_, &GlassField::toggleRequested, this, [this] { setObscured(!password_->isObscured()); });
  connect(update_, &QPushButton::clicked, this, [this] { save(); });
  Column{gap(16), authkit::title(QStringLiteral("Set a new password")), password_, confirm_, formError_, update_}.into(
      form);
  authkit::chainTabOrder({password_->edit(), password_->toggle(), confirm_->edit(), update_});

  auto* failed = new QWidget;
  failed->setObjectName(QStringLiteral("reset-link-failed"));
  linkMessage_ = authkit::label(
      QString(), [] { return QorType::bodyStyle(); }, Qt::AlignHCenter, QStringLiteral("reset-link-message"));
  requestNew_ = authkit::mainButton(QStringLiteral("Request a new reset link"), QStringLiteral("reset-request-new"));
  auto* back = authkit::button(QStringLiteral("Back to sign in"), QStringLiteral("reset-back"), QorButtonKind::text);
  connect(requestNew_, &QPushButton::clicked, this,
          [this] { authkit::go(this, QStringLiteral("/auth/forgot-password")); });
  connect(back, &QPushButton::clicked, this, [this] { authkit::go(this, QStringLiteral("/login")); });
  Column{gap(16), new AuthIcon(kIconError, 48, [] { return QorColors::legible(QorColors::error()); }), linkMessage_,
         requestNew_, align(back, Qt::AlignHCenter)}
      .into(failed);

  // Pages are added in the order of the View enum, since showView() uses the enum value as the
  // index: verifying is 0, form is 1, linkFailed is 2. Reordering one without the other would show
  // the wrong view.
  views_ = new AuthSteps;
  views_->addPage(verifying);
  views_->addPage(form);
  views_->addPage(failed);
  // The road photo under the flat veil, the plain wordmark, a plain column.
  auto* frame = new AuthPageFrame(AuthPageFrame::Page::plain);
  frame->setContent(views_);
  Column{frame}.into(this);
}

// Runs however the page is left, whether after success, after failure or midway. A destructor
// cannot await, so the task is started detached.
ResetPasswordScreen::~ResetPasswordScreen() {
  startDetached(recovery_->abandon());
}

void ResetPasswordScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  // The queued call runs once control is back in the event loop, so the verifying view is not held
  // up by the exchange. Qt drops the call if the page is destroyed first.
  QMetaObject::invokeMethod(this, &ResetPasswordScreen::exchange, Qt::QueuedConnection);
}

// The index changes before the focus, so that the focus goes to a widget on the view now showing.
// The verifying view has nothing to focus.
void ResetPasswordScreen::showView(View view) {
  view_ = view;
  views_->setCurrentIndex(static_cast<int>(view));
  if (view == View::form) password_->edit()->setFocus(Qt::OtherFocusReason);
  if (view == View::linkFailed) requestNew_->setFocus(Qt::OtherFocusReason);
}

// A missing code and an empty one are treated alike and fail without a request. The test also
// makes the dereference below valid.
void ResetPasswordScreen::exchange() {
  if (!code_ || code_->isEmpty()) {
    exchangeFail(QStringLiteral("Reset link is missing its code. Request a new one."));
    return;
  }
  startDetached(runExchange(this, recovery_, *code_));
}

QCoro::Task<> ResetPasswordScreen::runExchange(QPointer<ResetPasswordScreen> self,
                                               std::shared_ptr<PasswordRecovery> recovery, QString code) {
  // Stays false unless exchangeLink returns normally. Any exception therefore leads to the same
  // message, whatever its cause.
  bool open = false;
  try {
    co_await recovery->exchangeLink(code);
    open = true;
  } catch (...) {
  }
  if (!self) co_return;
  if (open)
    self->showView(View::form);
  else
    self->exchangeFail(QStringLiteral("Reset link is invalid or expired. Request a new one."));
}

// Serves a failed exchange as well as a failed save. The announcement reads the label back, so
// spoken and visible text agree even when the fallback was used.
void ResetPasswordScreen::exchangeFail(const QString& text) {
  linkMessage_->setText(text.isEmpty() ? QStringLiteral("Reset link error") : text);
  showView(View::linkFailed);
  announce(this, linkMessage_->text(), AnnouncePoliteness::assertive);
}

// The view test matters because save() is public and could be called before the link is verified
// or after it failed. Length is checked before equality here, so "abc" against "abd" reports the
// length.
void ResetPasswordScreen::save() {
  if (saving_ || view_ != View::form) return;
  const QString password = password_->text();
  if (password.size() < 8) {
    formError_->setError(QStringLiteral("Password must be at least 8 characters"));
    return;
  }
  if (password != confirm_->text()) {
    formError_->setError(QStringLiteral("Passwords do not match"));
    return;
  }
  setSaving(true);
  formError_->setError(QString());
  startDetached(runSave(this, recovery_, password));
}

// An empty optional from storeNewPassword means the password was stored; otherwise it holds the
// text to show. The coroutine's own shared pointer keeps the recovery object alive across the
// await.
QCoro::Task<> ResetPasswordScreen::runSave(QPointer<ResetPasswordScreen> self,
                                           std::shared_ptr<PasswordRecovery> recovery, QString password) {
  auto step = recovery->setNewPassword(password);
  const std::optional<QString> failure = co_await storeNewPassword(recovery, std::move(step));
  if (!self) co_return;
  self->setSaving(false);
  if (!failure) {
    // The "password-reset" argument is the notice value for which LoginScreen shows its
    // password-updated banner.
    authkit::go(self, QStringLiteral("/login"), std::any(QStringLiteral("password-reset")));
  } else {
    // The recovery session has ended with the failure: only a new link helps.
    self->exchangeFail(*failure + QStringLiteral(" Request a new reset link to try again."));
  }
}

// Keeps the flag tested by save() and the button's busy state together.
void ResetPasswordScreen::setSaving(bool on) {
  saving_ = on;
  authkit::setBusy(update_, on, kUpdate);
}

void ResetPasswordScreen::setObscured(bool obscured) {
  password_->setObscured(obscured);
  confirm_->setObscured(obscured);
}

}  // namespace qor
