/*
 * Turns the settings pages' field values and state into the results and short texts they show. The
 * functions keep no state and touch no widgets, so each result depends on the arguments alone. The
 * two validators report a refusal as an optional text, where none means the input is accepted.
 */
#include "app/features/settings/services/settings_texts.h"

#include <QStringList>

namespace qor {

// Both parts are none for a cleared field, so callers must look at the refusal text, not the
// missing year, to detect an error.
std::pair<std::optional<int>, std::optional<QString>> parseBirthYear(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {std::nullopt, std::nullopt};
  // The four-character limit and the plain 0 to 9 test come before toInt, so signs, decimals and
  // overflow never reach it. " 1985 " gives 1985, while "198" passes here and fails the range test
  // below.
  bool digits = trimmed.size() <= 4;
  for (QChar c : trimmed) digits = digits && c >= u'0' && c <= u'9';
  const int year = digits ? trimmed.toInt() : 0;
  if (!digits || year < kFirstBirthYear || year > kLastBirthYear)
    return {std::nullopt, QStringLiteral("Birth year must be a year between %1 and %2.")
                              .arg(kFirstBirthYear)
                              .arg(kLastBirthYear)};
  return {year, std::nullopt};
}

// The order decides which message appears: a new password equal to the current one but mistyped in
// the confirmation is reported as a mismatch first.
std::optional<QString> changePasswordError(const QString& confirmation, const QString& current,
                                           const std::optional<QString>& email, const QString& next) {
  if (!email || email->isEmpty()) return QStringLiteral("You are not signed in.");
  if (current.isEmpty()) return QStringLiteral("Enter your current password");
  // The size counts UTF-16 units, so a character outside the basic plane, such as most emoji,
  // counts as two.
  if (next.size() < 8) return QStringLiteral("New password must be at least 8 characters");
  if (next != confirmation) return QStringLiteral("New passwords do not match");
  if (next == current) return QStringLiteral("New password must be different from the current one");
  return std::nullopt;
}

QString profileSummary(bool loading, const QString& name, const QString& location) {
  if (loading) return QStringLiteral("Loading");
  QStringList parts;
  if (!name.trimmed().isEmpty()) parts << name.trimmed();
  if (!location.trimmed().isEmpty()) parts << location.trimmed();
  // With the name "Ann" and a blank location this gives "Ann" without a separator; with both blank
  // it gives an empty string.
  return parts.join(QStringLiteral(" · "));
}

QString appearanceSummary(const QString& accentLabel, QorThemeMode mode) {
  QString brightness;
  switch (mode) {
    case QorThemeMode::dark:
      brightness = QStringLiteral("Dark");
      break;
    case QorThemeMode::light:
      brightness = QStringLiteral("Light");
      break;
    case QorThemeMode::system:
      brightness = QStringLiteral("Auto brightness");
      break;
  }
  return accentLabel + QStringLiteral(" accent · ") + brightness;
}

QString zwiftSectionSummary(bool loading, std::optional<qint64> zwiftId) {
  // Loading is tested first because an ID that is still absent then does not yet mean the account
  // is unlinked.
  if (loading) return QStringLiteral("Checking");
  if (!zwiftId) return QStringLiteral("Not linked yet");
  return QStringLiteral("Linked · Zwift ID ") + QString::number(*zwiftId);
}

}  // namespace qor
