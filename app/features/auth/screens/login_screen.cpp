/*
 * Builds the sign-in form and runs one sign-in attempt at a time. The captcha field's callback
 * stores its token in token_, and login() refuses to start until one is there. login() then copies
 * the inputs into the detached coroutine runLogin, which talks to the auth client and comes back
 * to the page through a QPointer. The busy flag spans that whole trip, and failures end up as text
 * in the error line. A password-updated banner and an expired-session message can already be
 * showing when the page opens.
 */
#include "app/features/auth/screens/login_screen.h"

#include "app/core/backend/auth_revision.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/features/auth/services/auth_error_translator.h"
#include "app/features/auth/views/auth_error_line.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "app/features/auth/views/auth_page_frame.h"
#include "app/features/auth/views/beta_notice_line.h"
#include "app/features/auth/views/glass_field.h"
#include "app/features/auth/views/turnstile_field.h"
#include "lib/backend/auth_client.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

const QString kSignIn = QStringLiteral("Sign In");

// The green band that confirms a changed password.
class PasswordResetBanner : public QWidget {
 public:
  // The text is painted rather than held in a label, so the accessible name is what gives
  // assistive tools the wording.
  PasswordResetBanner() {
    setObjectName(QStringLiteral("login-password-reset-banner"));
    setAccessibleName(text());
    setMinimumHeight(QorSize::tapTarget);
  }
  static QString text() { return QStringLiteral("Password updated. Sign in with the new one."); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(0x22, 0xC5, 0x5E);
    p.setPen(Qt::NoPen);
    p.setBrush(qorWithOpacity(green, 0.20));
    p.drawRoundedRect(QRectF(rect()), QorRadius::md, QorRadius::md);
    // Centres the 20-pixel icon vertically: a band 48 high puts its top at (48 - 20) / 2 = 14.
    const QRectF icon(12, (height() - 20) / 2.0, 20, 20);
    drawMaterialIcon(p, icon, 0xe86c, 20, QorColors::legible(green));
    p.setPen(QorColors::legible(green));
    p.setFont(QorType::bodyStyle(std::nullopt, 600).font);
    // Text starts at 40, which is 12 margin, 20 icon and 8 gap. Subtracting 52 leaves 12 free on
    // the right, so a 300-wide band has text from 40 to 288.
    p.drawText(QRectF(40, 0, width() - 52, height()), Qt::AlignVCenter | Qt::TextWordWrap, text());
  }
};

}  // namespace

LoginScreen::LoginScreen(std::optional<QString> notice, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("login-screen"));
  email_ = new GlassField(QStringLiteral("Email"), QStringLiteral("login-email"),
                          {.email = true, .icon = GlassField::kIconEmail});
  password_ = new GlassField(QStringLiteral("Password"), QStringLiteral("login-password"),
                             {.password = true, .icon = GlassField::kIconLock});
  error_ = new AuthErrorLine(QStringLiteral("login-error"));
  submit_ = authkit::mainButton(kSignIn, QStringLiteral("login-submit"));
  auto* forgot =
      authkit::button(QStringLiteral("Forgot password?"), QStringLiteral("login-forgot"), QorButtonKind::text);
  auto* create =
      authkit::leadLinkButton(QStringLiteral("New rider? "), QStringLiteral("Create account"), QStringLiteral("login-register"));
  // The token arrives asynchronously through this callback, and a later call replaces the earlier
  // token.
  auto* captcha = new TurnstileField(QStringLiteral("login-captcha"), [this](QString token) { token_ = token; });

  // Enter in the password signs in; Enter in the address does nothing.
  connect(password_, &GlassField::submitted, this, [this] { login(); });
  connect(password_, &GlassField::toggleRequested, this, [this] { password_->setObscured(!password_->isObscured()); });
  connect(submit_, &QPushButton::clicked, this, [this] { login(); });
  connect(forgot, &QPushButton::clicked, this, [this] { authkit::go(this, QStringLiteral("/auth/forgot-password")); });
  connect(create, &QPushButton::clicked, this, [this] { authkit::go(this, QStringLiteral("/register")); });

  auto* form = new QWidget;
  using namespace ui;
  // An absent notice compares unequal to the text, so the banner's condition holds only for
  // exactly "password-reset".
  Column{gap(16),
         Column{gap(4), authkit::title(kSignIn), authkit::subtitle(QStringLiteral("Welcome back, rider"))},
         when(notice == QStringLiteral("password-reset"), new PasswordResetBanner),
         email_,
         password_,
         error_,
         captcha,
         submit_,
         Column{align(forgot, Qt::AlignHCenter), align(create, Qt::AlignHCenter)},
         new BetaNoticeLine}
      .into(form);
  // The app's backdrop, the wordmark with the run's logo intro, the form in the glass card.
  auto* frame = new AuthPageFrame(AuthPageFrame::Page::signIn);
  frame->setContent(form);
  Column{frame}.into(this);
  authkit::chainTabOrder({email_->edit(), password_->edit(), password_->toggle(), submit_, forgot, create});
  // The backend ended the last session: the user is told why they are here.
  if (sessionExpiredNotice().value()) error_->setError(errortext::sessionExpired());
}

// A widget can be shown repeatedly, for instance when its window is restored; focused_ keeps later
// shows from pulling the focus back to the address.
void LoginScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (focused_) return;
  focused_ = true;
  authkit::focusOnArrival(email_->edit());
}

// The busy test comes first because Enter in the password field reaches this method without going
// through the button. The address is trimmed, while the password is sent exactly as typed.
void LoginScreen::login() {
  if (busy_) return;
  if (!token_) {
    error_->setError(QStringLiteral("Please complete the verification"));
    return;
  }
  setBusy(true);
  error_->setError(QString());
  // A new attempt makes the expiry message obsolete; clearing the flag keeps the constructor from
  // showing it again on the next login page.
  sessionExpiredNotice().setValue(false);
  startDetached(runLogin(this, email_->text().trimmed(), password_->text(), *token_));
}

QCoro::Task<> LoginScreen::runLogin(QPointer<LoginScreen> self, QString email, QString password, QString token) {
  QString failure;
  try {
    // Success needs nothing here: the signed-in change moves the router on.
    co_await SupabaseService::client().auth().signInWithPassword(email, password, token);
  } catch (const std::exception& e) {
    failure = AuthErrorTranslator::translate(e);
  } catch (...) {
    failure = AuthErrorTranslator::genericText();
  }
  // The page may be destroyed during the await, which turns the QPointer null; nothing after this
  // point may run without it.
  if (!self) co_return;
  self->setBusy(false);
  if (!failure.isEmpty()) self->error_->setError(failure);
}

// Sets the flag that login() tests together with the button's state, so the two cannot drift
// apart.
void LoginScreen::setBusy(bool busy) {
  busy_ = busy;
  authkit::setBusy(submit_, busy, kSignIn);
}

}  // namespace qor
