/*
 * Checks typed rider names and Zwift IDs, and turns failures into sentences the user can act on.
 * The validators return a message for bad input and nullopt for good input. The error functions
 * get the raw server text, look for known fragments in a fixed order, and answer with their own
 * sentence, the server's wording or a general one. The exception_ptr overloads unpack the error
 * and pass it to the std::exception versions.
 */
#include "app/core/utils/getting_in_texts.h"

#include "app/core/errors/error_texts.h"
#include "app/core/errors/zwift_claim_disputed.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"

#include <QRegularExpression>

#include <stdexcept>

namespace qor {

namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> fragments) {
  for (const char* f : fragments)
    if (text.contains(QString::fromUtf8(f))) return true;
  return false;
}

// Covers both control ranges, 0 to 31 and 127 to 159, so DEL counts too.
bool isControl(char32_t cp) {
  return cp <= 31 || (cp >= 127 && cp <= 159);
}

}  // namespace

std::optional<QString> validateRiderName(const QString& name) {
  const QString trimmed = name.trimmed();
  // Counts code points, so an emoji stored as two UTF-16 units is one character. Outer spaces are
  // trimmed first and do not help reach the minimum.
  const QList<uint> codePoints = trimmed.toUcs4();
  if (codePoints.size() < 2) return QStringLiteral("Use at least 2 characters");
  if (codePoints.size() > 32) return QStringLiteral("Use at most 32 characters");
  if (trimmed.contains(u'@')) return QStringLiteral("Your rider name cannot contain @");
  for (uint cp : codePoints)
    if (isControl(cp)) return QStringLiteral("Your rider name cannot contain control characters");
  return std::nullopt;
}

bool isDefaultRiderName(const QString& name) {
  // The anchors make the whole name match, and only capital hex digits count: "Rider-0A1B2C"
  // matches, "Rider-0a1b2c" does not.
  static const QRegularExpression pattern(QStringLiteral("\\ARider-[0-9A-F]{6}\\z"));
  return pattern.match(name).hasMatch();
}

std::optional<QString> validateZwiftId(const QString& text) {
  const QString trimmed = text.trimmed();
  const bool allDigits =
      !trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  if (allDigits) {
    // The length test comes first, so the conversion sees at most 10 digits and cannot overflow.
    // 2147483647 passes and 2147483648 is refused.
    if (trimmed.size() >= 11 || trimmed.toLongLong() >= 2147483648LL)
      return QStringLiteral("That number is too large to be a Zwift ID (at most 2147483647)");
  }
  // A whole number in decimal digits with an optional sign.
  static const QRegularExpression integer(QStringLiteral("\\A[+-]?[0-9]+\\z"));
  bool ok = false;
  // The pattern lets only plain signed decimals reach the conversion. "+42" gives 42 and passes,
  // "-5" falls below 1, and empty text leaves ok false.
  const qlonglong value = integer.match(trimmed).hasMatch() ? trimmed.toLongLong(&ok) : 0;
  if (!ok || value < 1) return QStringLiteral("Enter your numeric Zwift ID");
  return std::nullopt;
}

// A RestError gives its own message; any other error gives its general text form. The fragment
// searches below work on this result.
QString serverRawMessage(const std::exception& error) {
  if (const auto* rest = dynamic_cast<const backend::RestError*>(&error)) return rest->message();
  return errorText(error);
}

QString serverRawMessage(const std::exception_ptr& error) {
  return withException<std::exception, QString>(
      error, [](const std::exception& e) { return serverRawMessage(e); }, errorText(error));
}

// The first match wins, so the order of the tests decides the answer when a text holds several
// fragments. The typed dispute error is tested before any text, and the connection message is left
// for errors that match nothing and are not refusals.
QString zwiftIdErrorMessage(const std::exception& error) {
  if (const auto* disputed = dynamic_cast<const ZwiftClaimDisputed*>(&error)) return disputed->message();
  const QString raw = serverRawMessage(error);
  if (raw.contains(QStringLiteral("already linked to another rider")))
    return QStringLiteral(
        "That Zwift ID is already linked to another rider. If it is yours, enter it in Settings \u2192 Zwift account "
        "to ask an admin to check.");
  // These refusals keep the server's wording, passed through plainServerMessage.
  if (containsAny(raw, {"Zwift ID checks waiting", "Nobody has entered that Zwift ID", "already your Zwift ID",
                        "under 500 characters", "Your account is banned"}))
    return plainServerMessage(raw);
  if (raw.contains(QStringLiteral("belong to another rider")))
    return QStringLiteral("Results for that Zwift ID belong to another rider. If it is yours, contact an admin.");
  if (raw.contains(QStringLiteral("locked")))
    return QStringLiteral("Your Zwift ID is locked because race results are linked to it. Ask an admin to change it.");
  if (raw.contains(QStringLiteral("positive number"))) return QStringLiteral("Enter your numeric Zwift ID");
  if (raw.contains(QStringLiteral("rider name"))) return plainServerMessage(raw);
  // A refusal is said as what it is; only what never got an answer is the connection's.
  if (isRefusal(error)) return friendlyErrorText(error);
  return QStringLiteral("Could not save. Check your connection and try again.");
}

QString zwiftIdErrorMessage(const std::exception_ptr& error) {
  return withException<std::exception, QString>(
      error, [](const std::exception& e) { return zwiftIdErrorMessage(e); },
      QStringLiteral("Could not save. Check your connection and try again."));
}

namespace {

const QString& seasonClosedText() {
  static const QString text = QStringLiteral(
      "Teams can't be created right now: Qorvane Dizuro staff are getting the next season ready. Try again soon.");
  return text;
}

bool isSeasonClosed(const QString& text) {
  // Ignores case, unlike the other fragment searches here.
  return text.contains(QStringLiteral("no season is open for rosters"), Qt::CaseInsensitive);
}

}  // namespace

// Only the closed season gets its own sentence; the rest use the shared friendly wording.
QString createTeamReasonText(const std::exception& error) {
  if (isSeasonClosed(serverRawMessage(error))) return seasonClosedText();
  return friendlyErrorText(error);
}

QString createTeamReasonText(const std::exception_ptr& error) {
  return withException<std::exception, QString>(
      error, [](const std::exception& e) { return createTeamReasonText(e); }, friendlyErrorText(error));
}

QString createTeamReasonText(const QString& refusal) {
  if (isSeasonClosed(refusal)) return seasonClosedText();
  // A refusal text is worded like any other failure's text form.
  return friendlyErrorText(std::runtime_error(refusal.toStdString()));
}

// Maps a refusal to the page where the user can sort it out, or nullopt when none fits. A text
// naming both "onboarding" and "Zwift ID" goes to onboarding, as that is tested first.
std::optional<QString> createTeamFixRoute(const QString& refusal) {
  if (refusal.contains(QStringLiteral("onboarding"))) return QStringLiteral("/onboarding");
  if (refusal.contains(QStringLiteral("Zwift ID"))) return QStringLiteral("/settings");
  if (refusal.contains(QStringLiteral("already own")) || refusal.contains(QStringLiteral("already ride")))
    return QStringLiteral("/my-team");
  return std::nullopt;
}

// The flag in the result is true only when the rider must link a Zwift ID first; the other answers
// carry false.
ApplicationErrorText applicationErrorMessage(const std::exception& error) {
  // Captures the number of days and accepts both "rejoin_cooldown_active: 1 day" and
  // "rejoin_cooldown_active: 3 days".
  static const QRegularExpression cooldown(QStringLiteral("rejoin_cooldown_active:\\s*(\\d+)\\s*days?"));
  const QString raw = serverRawMessage(error);
  if (raw.contains(QStringLiteral("Link your Zwift ID")))
    return {QStringLiteral("Link your Zwift ID before applying."), true};
  if (const auto m = cooldown.match(raw); m.hasMatch()) {
    QString digits = m.captured(1);
    bool ok = false;
    const qulonglong n = digits.toULongLong(&ok);
    // Converting drops leading zeros, so "03" shows as 3. Digits too long for 64 bits are shown as
    // they came, with the plural.
    const QString count = ok ? QString::number(n) : digits;
    return {QStringLiteral("You left this team recently. Try again in ") + count + QStringLiteral(" day") +
                (ok && n == 1 ? QString() : QStringLiteral("s")) + u'.',
            false};
  }
  // Reached only when neither the Zwift ID nor the cooldown test matched; these refusals keep the
  // server's wording.
  if (containsAny(raw, {"pending application to", "already ride for", "under contract with", "not recruiting",
                        "dissolved", "account is banned"}))
    return {plainServerMessage(raw), false};
  return {QStringLiteral("Could not send the application. Try again."), false};
}

ApplicationErrorText applicationErrorMessage(const std::exception_ptr& error) {
  // The last argument repeats the general sentence of the overload above, so both read the same.
  return withException<std::exception, ApplicationErrorText>(
      error, [](const std::exception& e) { return applicationErrorMessage(e); },
      {QStringLiteral("Could not send the application. Try again."), false});
}

}  // namespace qor
