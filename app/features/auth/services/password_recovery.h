#pragma once

#include "lib/base/error.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace qor {

// The screen that owned a recovery went away while its session was being set up.
class RecoveryAbandoned : public Error {
 public:
  RecoveryAbandoned();
};

// One password-recovery attempt of a forgot-password or reset-password
// screen. A recovery signs the user in with a short-lived recovery session;
// this object makes sure that session is ended on this device whatever
// happens: after the new password is stored, when storing it fails, and
// when the screen goes away while the session is still being set up.
//
// Held by a shared pointer: a running step keeps the object alive after its
// screen has gone, so the abandoned session is still signed out. One screen,
// one object; main thread only.
class PasswordRecovery : public std::enable_shared_from_this<PasswordRecovery> {
 public:
  struct Operations {
    // Verifies an e-mailed recovery code for (address, code); opens a recovery session.
    std::function<QCoro::Task<>(QString, QString)> verifyRecoveryCode;
    // Exchanges a reset link's code; opens a recovery session.
    std::function<QCoro::Task<>(QString)> exchangeLinkCode;
    // Stores the signed-in user's new password.
    std::function<QCoro::Task<>(QString)> updatePassword;
    // Ends the session on this device only.
    std::function<QCoro::Task<>()> signOutLocally;
  };

  static std::shared_ptr<PasswordRecovery> create(Operations operations);
  // Bound to the backend client's auth: recovery-type e-mail code, link code
  // exchange, a user update of the password only, local sign-out.
  static std::shared_ptr<PasswordRecovery> supabase();

  // Completes when the recovery session is open; fails with the exchange's
  // failure or RecoveryAbandoned.
  QCoro::Task<> exchangeLink(QString code);
  // Opens the session with the e-mailed code, stores the password and ends
  // the session.
  QCoro::Task<> reset(QString code, QString email, QString newPassword);
  // Stores the password and ends the session. An update failure ends the
  // session and passes the failure on; a sign-out failure passes through
  // with passwordChanged() set.
  QCoro::Task<> setNewPassword(QString newPassword);
  // Ends any open recovery session; never fails.
  QCoro::Task<> abandon();

  bool hasRecoverySession() const { return hasRecoverySession_; }
  bool isAbandoned() const { return abandoned_; }
  // The new password was stored (a later failure was only the sign-out's).
  bool passwordChanged() const { return passwordChanged_; }

 private:
  explicit PasswordRecovery(Operations operations) : ops_(std::move(operations)) {}

  static QCoro::Task<> establish(std::shared_ptr<PasswordRecovery> self, std::function<QCoro::Task<>()> open);
  static QCoro::Task<> endRecoverySession(std::shared_ptr<PasswordRecovery> self);
  static QCoro::Task<> runExchange(std::shared_ptr<PasswordRecovery> self, QString code);
  static QCoro::Task<> runReset(std::shared_ptr<PasswordRecovery> self, QString code, QString email,
                                QString newPassword);
  static QCoro::Task<> runSetNewPassword(std::shared_ptr<PasswordRecovery> self, QString newPassword);
  static QCoro::Task<> runAbandon(std::shared_ptr<PasswordRecovery> self);

  Operations ops_;
  bool hasRecoverySession_ = false;
  bool abandoned_ = false;
  bool passwordChanged_ = false;
};

// Awaits `step`, a step of `recovery` that stores the new password: the
// failure line when it failed, none when the new password stands (also when
// only the sign-out after storing it failed; the recovery is then abandoned).
QCoro::Task<std::optional<QString>> storeNewPassword(std::shared_ptr<PasswordRecovery> recovery, QCoro::Task<> step);

}  // namespace qor
