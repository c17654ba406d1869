#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// An invite code: eight characters of Crockford's Base32 alphabet once
// normalised (upper case, separators dropped, O→0, I→1, L→1); nothing when
// the text does not have that shape.
std::optional<QString> normalizeInviteCode(const QString& text);

// The invite code carried across sign-up, sign-in and onboarding, kept per
// device under "qor.pending_invite".
class SharedPrefsPendingInviteStore {
 public:
  static QString prefsKey() { return QStringLiteral("qor.pending_invite"); }
  static QCoro::Task<std::optional<QString>> read();
  // A valid code replaces what was stored; an invalid one is ignored.
  static QCoro::Task<> write(QString code);
  static QCoro::Task<> clear();
};

}  // namespace qor
