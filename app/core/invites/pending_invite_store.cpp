/*
 * Reduces text to one canonical invite code and keeps it in the device preferences, with both read
 * and write passing through the same normaliser, so a stored value of the wrong shape reads as
 * none.
 */
#include "app/core/invites/pending_invite_store.h"

#include "lib/base/prefs.h"

#include <QRegularExpression>

namespace qor {

std::optional<QString> normalizeInviteCode(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  QString code = text.toUpper();
  static const QRegularExpression other(QStringLiteral("[^0-9A-Z]"));
  code.remove(other);
  code.replace(QLatin1Char('O'), QLatin1Char('0'));
  code.replace(QLatin1Char('I'), QLatin1Char('1'));
  code.replace(QLatin1Char('L'), QLatin1Char('1'));
  static const QRegularExpression shape(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-HJKMNP-TV-Z]{8}")));
  if (!shape.match(code).hasMatch()) return std::nullopt;
  return code;
}

QCoro::Task<std::optional<QString>> SharedPrefsPendingInviteStore::read() {
  const auto stored = prefs().getString(prefsKey());
  if (!stored) co_return std::nullopt;
  co_return normalizeInviteCode(*stored);
}

QCoro::Task<> SharedPrefsPendingInviteStore::write(QString code) {
  if (const auto normal = normalizeInviteCode(code)) prefs().setString(prefsKey(), *normal);
  co_return;
}

QCoro::Task<> SharedPrefsPendingInviteStore::clear() {
  prefs().remove(prefsKey());
  co_return;
}

}  // namespace qor
