/*
 * Finishes a sign-up link by trading its code for a session and leaving for the mode's home, or by
 * showing why that failed. The first show event queues exchange(), which checks the code and
 * starts runExchange() detached. That coroutine either navigates away or calls fail(), which turns
 * the stack from the splash to the failure view. It holds the page by QPointer and tests it after
 * waiting, since the page may be closed meanwhile.
 */
#include "app/features/auth/screens/auth_callback_screen.h"

#include "app/core/navigation/app_mode.h"
#include "app/core/account/milestone_service.h"
#include "app/core/account/onboarding_status_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/shell/splash_screen.h"
#include "app/features/auth/services/auth_error_translator.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "app/features/auth/views/auth_icon.h"
#include "app/features/auth/views/auth_page_frame.h"
#include "lib/backend/auth_client.h"
#include "lib/base/unhandled.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>

namespace qor {

AuthCallbackScreen::AuthCallbackScreen(std::optional<QString> code, QWidget* parent)
    : QWidget(parent), code_(std::move(code)) {
  setObjectName(QStringLiteral("auth-callback-screen"));
  splash_ = new SplashScreen(QStringLiteral("Verifying your link…"));

  failed_ = new QWidget;
  failed_->setObjectName(QStringLiteral("auth-callback-failure"));
  failureText_ = authkit::label(
      QString(), [] { return QorType::bodyStyle(QColor::fromRgba(0xFFEF4444)); }, Qt::AlignHCenter,
      QStringLiteral("auth-callback-failure-text"));
  back_ = authkit::mainButton(QStringLiteral("Back to login"), QStringLiteral("auth-callback-back"));
  connect(back_, &QPushButton::clicked, this, [this] { authkit::go(this, QStringLiteral("/login")); });
  using namespace ui;
  Column{gap(16), new AuthIcon(kIconError, 48, [] { return QColor::fromRgba(0xFFEF4444); }), failureText_, back_}.into(
      failed_);
  // The palette's background and the message centred on it, no wordmark.
  auto* frame = new AuthPageFrame(AuthPageFrame::Page::callback);
  frame->setContent(failed_);

  // Both fill the page; one shows at a time.
  stack_ = new QStackedLayout(this);
  // The order sets the indexes: the splash is 0 and so shows first, the failure frame is 1, the
  // number fail() switches to.
  stack_->addWidget(splash_);
  stack_->addWidget(frame);
}

void AuthCallbackScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget gets a show event each time it is shown again, and a second exchange would send a
  // code that is already spent.
  if (started_) return;
  started_ = true;
  // After the first frame, so the splash is on screen while the exchange runs.
  QMetaObject::invokeMethod(this, &AuthCallbackScreen::exchange, Qt::QueuedConnection);
}

void AuthCallbackScreen::exchange() {
  // A link without a code and one with an empty code end the same way, with no call to the server.
  if (!code_ || code_->isEmpty()) {
    fail(QStringLiteral("Missing verification code in link"));
    return;
  }
  startDetached(runExchange(this, *code_));
}

QCoro::Task<> AuthCallbackScreen::runExchange(QPointer<AuthCallbackScreen> self, QString code) {
  // Stays empty on success. Both handlers only fill in a text, so the failure is dealt with in one
  // place below.
  QString failure;
  try {
    co_await SupabaseService::client().auth().exchangeCodeForSession(code);
  } catch (const std::exception& e) {
    failure = AuthErrorTranslator::translate(e);
  } catch (...) {
    failure = AuthErrorTranslator::genericText();
  }
  if (!failure.isEmpty()) {
    if (self) self->fail(failure);
    co_return;
  }
  // The exchange can return without throwing and still leave no session; going on would take a
  // signed-out rider to the home route.
  if (!SupabaseService::client().auth().currentSession()) {
    if (self) self->fail(QStringLiteral("Verified but no session attached"));
    co_return;
  }
  // Awaited before navigating, because the redirect that follows decides on onboarding and needs
  // the fresh status. The page is tested again afterwards, as this wait too can outlast it.
  co_await OnboardingStatusService::instance().refresh();
  if (self) authkit::go(self, AppModeService::instance().homeRoute());
}

void AuthCallbackScreen::fail(const QString& text) {
  failure_ = text;
  failureText_->setText(text);
  stack_->setCurrentIndex(1);
  // The page was laid out for the splash: the line of text is new.
  failed_->updateGeometry();
  // The stack changes without any action by the rider, so the reason is announced to screen
  // readers at once and the focus moves to the one button on the page.
  announce(this, text, AnnouncePoliteness::assertive);
  back_->setFocus(Qt::OtherFocusReason);
}

}  // namespace qor
