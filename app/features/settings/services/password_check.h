#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

// The backend steps of a password change, replaceable so that the page runs
// without a backend.
struct PasswordChangeApi {
  // Proves the current password of the signed-in user; fails when it is wrong.
  std::function<QCoro::Task<>(QString email, QString password)> verify = &PasswordChangeApi::liveVerify;
  // Sets the new password of the signed-in user.
  std::function<QCoro::Task<>(QString password)> update = &PasswordChangeApi::liveUpdate;

  // A password grant whose session is never adopted: the app stays on the
  // session it has, so nothing announces a new sign-in (no per-user
  // services attach again, nothing per user reloads). The proof's own
  // session is ended at once, and a proof for another account fails.
  static QCoro::Task<> liveVerify(QString email, QString password);
  static QCoro::Task<> liveUpdate(QString password);
};

PasswordChangeApi& passwordChangeApi();

}  // namespace qor
