#include "app/core/feature/feature_registry.h"
#include "app/features/auth/screens/auth_callback_screen.h"
#include "app/features/auth/screens/forgot_password_screen.h"
#include "app/features/auth/screens/login_screen.h"
#include "app/features/auth/screens/register_screen.h"
#include "app/features/auth/screens/reset_password_screen.h"
#include "app/features/auth/screens/verify_email_sent_screen.h"
#include "app/features/auth/services/password_recovery.h"

namespace qor {

// The sign-in pages. The auth state itself is followed by the core's
// listener (the root view owns it), which raises the revisions and runs the
// per-user hooks that the services install.
void installAuthFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("LoginScreen"),
                          [](const ScreenRequest& r) { return new LoginScreen(r.text(QStringLiteral("notice"))); });
  registry.registerScreen(QStringLiteral("RegisterScreen"), [](const ScreenRequest&) { return new RegisterScreen; });
  registry.registerScreen(QStringLiteral("VerifyEmailSentScreen"), [](const ScreenRequest& r) {
    return new VerifyEmailSentScreen(r.text(QStringLiteral("email")).value_or(QString()));
  });
  registry.registerScreen(QStringLiteral("AuthCallbackScreen"), [](const ScreenRequest& r) {
    return new AuthCallbackScreen(r.text(QStringLiteral("code")));
  });
  // Each recovery page owns its own attempt.
  registry.registerScreen(QStringLiteral("ForgotPasswordScreen"),
                          [](const ScreenRequest&) { return new ForgotPasswordScreen(PasswordRecovery::supabase()); });
  registry.registerScreen(QStringLiteral("ResetPasswordScreen"), [](const ScreenRequest& r) {
    return new ResetPasswordScreen(r.text(QStringLiteral("code")), PasswordRecovery::supabase());
  });
}

}  // namespace qor
