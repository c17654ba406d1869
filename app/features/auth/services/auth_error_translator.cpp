/*
 * Turns failures into one line of text for the user, along two paths. An auth server's message is
 * searched for known fragments first and for connection trouble second; every other failure is
 * judged by its text form, for connection trouble alone. Both paths end in a logged generic line,
 * so a caller gets a text whatever came in. Nothing is kept between calls.
 */
#include "app/features/auth/services/auth_error_translator.h"

#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <array>

namespace qor {

namespace {

// A fragment has to be written in lower case, because it is sought in a lower-cased message and
// would otherwise never match. It is read as Latin-1, while the text is read as UTF-8.
struct Row {
  const char* fragment;
  const char* text;
};

constexpr const char* kWrongCredentials = "Wrong email or password.";
constexpr const char* kNotConfirmed = "Please confirm your email first. Check your inbox.";
constexpr const char* kExists = "An account with this email already exists. Try signing in.";
constexpr const char* kShortPassword = "Password must be at least 8 characters.";
constexpr const char* kSignupsPaused = "Signups are paused right now. Try again later.";
constexpr const char* kCaptcha = "Captcha failed. Please complete the verification again.";
constexpr const char* kTooMany = "Too many attempts. Please wait a minute and try again.";
constexpr const char* kExpired = "This link has expired. Request a new one.";
constexpr const char* kBadEmail = "That email address looks invalid.";
constexpr const char* kNoAccount = "No account found with that email.";
constexpr const char* kSuspended =
    "This account is suspended. If you think this is a mistake, write to the league's support.";

// Tested in this order; the first fragment found in the lower-cased message wins.
constexpr std::array kRows{
    Row{"invalid login", kWrongCredentials},
    Row{"invalid_credentials", kWrongCredentials},
    Row{"invalid grant", kWrongCredentials},
    Row{"email not confirmed", kNotConfirmed},
    Row{"email_not_confirmed", kNotConfirmed},
    Row{"user already registered", kExists},
    Row{"user_already_registered", kExists},
    Row{"already been registered", kExists},
    Row{"weak_password", kShortPassword},
    Row{"password should be at least", kShortPassword},
    Row{"password is too short", kShortPassword},
    Row{"signup is disabled", kSignupsPaused},
    Row{"signups not allowed", kSignupsPaused},
    Row{"captcha", kCaptcha},
    Row{"turnstile", kCaptcha},
    Row{"rate limit", kTooMany},
    Row{"over_email_send_rate", kTooMany},
    Row{"token has expired", kExpired},
    Row{"invalid token", kExpired},
    Row{"otp_expired", kExpired},
    Row{"email_address_invalid", kBadEmail},
    Row{"unable to validate email", kBadEmail},
    Row{"user not found", kNoAccount},
    // An account the auth server itself bars from signing in.
    Row{"user is banned", kSuspended},
    Row{"user_banned", kSuspended},
};

// The text forms of the transport's socket and client failures carry the
// first and the last of these.
constexpr std::array kNetworkFragments{
    "socketexception",        "handshake",       "failed host lookup", "connection refused", "connection closed",
    "network is unreachable", "clientexception",
};

// The fragment table is left out on purpose of this path: a failure that did not come from the
// auth server can only yield the network or the generic text.
QString fromTextForm(const QString& text) {
  if (AuthErrorTranslator::isNetwork(text)) return AuthErrorTranslator::networkText();
  log(u"AuthErrorTranslator", u"unknown error: " + text);
  return AuthErrorTranslator::genericText();
}

}  // namespace

QString AuthErrorTranslator::translate(const std::exception_ptr& error) {
  // A null pointer must be caught here, since rethrowing one is undefined; it ends as the generic
  // text with an empty log entry.
  if (!error) return fromTextForm(QString());
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // Caught by reference, so the dynamic type survives and the other overload can still recognise
    // an auth error.
    return translate(e);
  } catch (...) {
    return fromTextForm(errorText(error));
  }
}

QString AuthErrorTranslator::translate(const std::exception& error) {
  if (const auto* auth = dynamic_cast<const backend::AuthError*>(&error)) return fromAuthMessage(auth->message());
  return fromTextForm(errorText(error));
}

// The table is tried before the network check, and its order decides ties: a message with both
// "captcha" and "rate limit" gets the captcha text, whose row comes first. "Email rate limit
// exceeded" matches only "rate limit" and asks the user to wait a minute.
QString AuthErrorTranslator::fromAuthMessage(const QString& message) {
  const QString lower = message.toLower();
  for (const Row& row : kRows)
    if (lower.contains(QString::fromLatin1(row.fragment))) return QString::fromUtf8(row.text);
  if (isNetwork(lower)) return networkText();
  log(u"AuthErrorTranslator", u"unknown auth message: " + message);
  return genericText();
}

// Lower-cases its input itself, so callers may pass text in any case.
bool AuthErrorTranslator::isNetwork(const QString& text) {
  const QString lower = text.toLower();
  for (const char* fragment : kNetworkFragments)
    if (lower.contains(QString::fromLatin1(fragment))) return true;
  return false;
}

}  // namespace qor
