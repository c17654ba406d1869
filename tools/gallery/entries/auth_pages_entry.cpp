// The sign-in pages as a signed-out rider first sees them.
#include "tools/gallery/gallery_registry.h"

#include "app/features/auth/screens/auth_callback_screen.h"
#include "app/features/auth/screens/forgot_password_screen.h"
#include "app/features/auth/screens/login_screen.h"
#include "app/features/auth/screens/register_screen.h"
#include "app/features/auth/screens/reset_password_screen.h"
#include "app/features/auth/screens/verify_email_sent_screen.h"
#include "app/features/auth/services/password_recovery.h"
#include "app/features/auth/views/qor_wordmark.h"

namespace qor::gallery {
namespace {

// A recovery that never reaches the backend (the gallery has none).
std::shared_ptr<PasswordRecovery> idleRecovery() {
  PasswordRecovery::Operations ops;
  ops.verifyRecoveryCode = [](QString, QString) -> QCoro::Task<> { co_return; };
  ops.exchangeLinkCode = [](QString) -> QCoro::Task<> { co_return; };
  ops.updatePassword = [](QString) -> QCoro::Task<> { co_return; };
  ops.signOutLocally = []() -> QCoro::Task<> { co_return; };
  return PasswordRecovery::create(std::move(ops));
}

// The page with its wordmark's entrance already played.
QWidget* settled(QWidget* page) {
  for (QorWordmark* mark : page->findChildren<QorWordmark*>()) mark->showFinished();
  return page;
}

const GalleryRegistration login{QStringLiteral("auth-login"), [] { return settled(new LoginScreen(std::nullopt)); },
                                820};
const GalleryRegistration loginReset{QStringLiteral("auth-login-password-reset"),
                                     [] { return settled(new LoginScreen(QStringLiteral("password-reset"))); }, 880};
const GalleryRegistration registration{QStringLiteral("auth-register"), [] { return settled(new RegisterScreen); },
                                       1120};
const GalleryRegistration verify{QStringLiteral("auth-verify-email-sent"),
                                 [] { return settled(new VerifyEmailSentScreen(QStringLiteral("ann@riders.test"))); },
                                 700};
const GalleryRegistration forgot{QStringLiteral("auth-forgot-password"),
                                 [] { return settled(new ForgotPasswordScreen(idleRecovery())); }, 620};
const GalleryRegistration reset{QStringLiteral("auth-reset-password"),
                                [] { return settled(new ResetPasswordScreen(QStringLiteral("code"), idleRecovery())); },
                                520};
// A link without its code: the failure, at once and without a backend (a
// code to exchange would fail only once the request had, which a picture
// cannot wait for). The page's splash is the splash-screen entry.
const GalleryRegistration callback{QStringLiteral("auth-callback"),
                                   [] { return new AuthCallbackScreen(std::nullopt); }, 480};

}  // namespace
}  // namespace qor::gallery
