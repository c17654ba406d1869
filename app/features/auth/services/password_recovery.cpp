/*
 * Runs a password recovery as a chain of coroutines over four replaceable operations. Opening a
 * session goes through one gate that notices an abandonment which came meanwhile; storing the
 * password then signs out. Three flags carry the state between steps: session open, screen gone,
 * password stored. The public methods only hand a shared pointer to static coroutines, whose
 * frames keep the object alive.
 */
#include "app/features/auth/services/password_recovery.h"

#include "app/features/auth/services/auth_error_translator.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/auth_client.h"
#include "lib/base/async.h"

namespace qor {

RecoveryAbandoned::RecoveryAbandoned()
    : Error(QStringLiteral("RecoveryAbandoned"), QStringLiteral("Password reset was cancelled.")) {}

// The constructor is private, so std::make_shared could not reach it. The shared pointer must
// exist before any step is called, because each step uses shared_from_this().
std::shared_ptr<PasswordRecovery> PasswordRecovery::create(Operations operations) {
  return std::shared_ptr<PasswordRecovery>(new PasswordRecovery(std::move(operations)));
}

namespace {

backend::AuthClient& auth() {
  return SupabaseService::client().auth();
}

QCoro::Task<> verifyRecoveryCode(QString email, QString code) {
  co_await auth().verifyOtp(
      backend::AuthClient::VerifyOtpParams::byEmail(backend::AuthClient::OtpType::Recovery, email, code));
}

QCoro::Task<> exchangeLinkCode(QString code) {
  co_await auth().exchangeCodeForSession(code);
}

QCoro::Task<> updatePassword(QString password) {
  backend::AuthClient::UserAttributes attributes;
  attributes.password = password;
  co_await auth().updateUser(attributes);
}

QCoro::Task<> signOutLocally() {
  co_await auth().signOut(backend::AuthClient::SignOutScope::Local);
}

}  // namespace

std::shared_ptr<PasswordRecovery> PasswordRecovery::supabase() {
  Operations ops;
  ops.verifyRecoveryCode = &verifyRecoveryCode;
  ops.exchangeLinkCode = &exchangeLinkCode;
  ops.updatePassword = &updatePassword;
  ops.signOutLocally = &signOutLocally;
  return create(std::move(ops));
}

QCoro::Task<> PasswordRecovery::exchangeLink(QString code) {
  return runExchange(shared_from_this(), std::move(code));
}

QCoro::Task<> PasswordRecovery::reset(QString code, QString email, QString newPassword) {
  return runReset(shared_from_this(), std::move(code), std::move(email), std::move(newPassword));
}

QCoro::Task<> PasswordRecovery::setNewPassword(QString newPassword) {
  return runSetNewPassword(shared_from_this(), std::move(newPassword));
}

QCoro::Task<> PasswordRecovery::abandon() {
  return runAbandon(shared_from_this());
}

// An abandon() that arrives while `open` is running finds no session to end and only sets its
// flag. The check after the await therefore has to do the sign-out itself, or the new session
// would stay on the device.
QCoro::Task<> PasswordRecovery::establish(std::shared_ptr<PasswordRecovery> self, std::function<QCoro::Task<>()> open) {
  co_await open();
  self->hasRecoverySession_ = true;
  if (self->abandoned_) {
    co_await endRecoverySession(self);
    throw RecoveryAbandoned();
  }
}

QCoro::Task<> PasswordRecovery::endRecoverySession(std::shared_ptr<PasswordRecovery> self) {
  if (!self->hasRecoverySession_) co_return;
  // Cleared before the await, so a second call during the sign-out returns at once instead of
  // signing out twice.
  self->hasRecoverySession_ = false;
  try {
    co_await self->ops_.signOutLocally();
  } catch (...) {
    // The session is gone from this side either way; nothing to tell.
  }
}

QCoro::Task<> PasswordRecovery::runExchange(std::shared_ptr<PasswordRecovery> self, QString code) {
  auto open = [ops = self->ops_, code] { return ops.exchangeLinkCode(code); };
  co_await establish(self, open);
}

QCoro::Task<> PasswordRecovery::runReset(std::shared_ptr<PasswordRecovery> self, QString code, QString email,
                                         QString newPassword) {
  auto open = [ops = self->ops_, email, code] { return ops.verifyRecoveryCode(email, code); };
  co_await establish(self, open);
  co_await runSetNewPassword(self, newPassword);
}

QCoro::Task<> PasswordRecovery::runSetNewPassword(std::shared_ptr<PasswordRecovery> self, QString newPassword) {
  // The failure is kept as a value because co_await is not allowed inside a catch handler, and the
  // session must be ended before the failure is passed on.
  const std::exception_ptr updateFailure = (co_await settle(self->ops_.updatePassword(newPassword))).failure;
  if (updateFailure) {
    co_await endRecoverySession(self);
    std::rethrow_exception(updateFailure);
  }
  // Set before the sign-out, so that a failure there can be told from a failed update. In that
  // case the session flag stays true and a later abandon() tries the sign-out again.
  self->passwordChanged_ = true;
  co_await self->ops_.signOutLocally();
  self->hasRecoverySession_ = false;
}

QCoro::Task<> PasswordRecovery::runAbandon(std::shared_ptr<PasswordRecovery> self) {
  self->abandoned_ = true;
  co_await endRecoverySession(self);
}

QCoro::Task<std::optional<QString>> storeNewPassword(std::shared_ptr<PasswordRecovery> recovery, QCoro::Task<> step) {
  std::optional<QString> failure;
  try {
    co_await std::move(step);
  } catch (const std::exception& e) {
    failure = AuthErrorTranslator::translate(e);
  } catch (...) {
    failure = AuthErrorTranslator::genericText();
  }
  // Example: the update succeeds and the sign-out throws. `failure` holds a text, but the password
  // stands, so the session is ended by abandon() and the caller gets no failure.
  if (failure && recovery->passwordChanged()) {
    co_await recovery->abandon();
    failure.reset();
  }
  co_return failure;
}

}  // namespace qor
