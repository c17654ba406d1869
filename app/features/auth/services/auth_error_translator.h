#pragma once

#include <QString>

#include <exception>

namespace qor {

// The one mapping from failures of sign-in, sign-up, link exchange and
// password recovery to the line the user sees. The auth server answers in
// English messages of its own; an ordered table of fragments turns them
// into a few plain texts, connection trouble gets its own text, and
// anything unrecognised gets one generic text and a log line.
class AuthErrorTranslator {
 public:
  AuthErrorTranslator() = delete;

  static QString translate(const std::exception_ptr& error);
  static QString translate(const std::exception& error);
  // The text for an auth server's message.
  static QString fromAuthMessage(const QString& message);
  // Whether a failure's text names a connection problem.
  static bool isNetwork(const QString& text);

  static QString networkText() {
    return QStringLiteral("Can't reach the server. Check your connection and try again.");
  }
  static QString genericText() { return QStringLiteral("Something went wrong. Please try again in a moment."); }
};

}  // namespace qor
