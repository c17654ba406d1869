#pragma once

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace qor {

// The one mapping from any failure to the line shown to the user.
QString friendlyErrorText(const std::exception_ptr& error);
QString friendlyErrorText(const std::exception& error);

// Turns a failure's own words into the words to show (a caller that knows a
// prefix of its backend's, such as a refusal code, strips it here).
using RawWords = QString (*)(const QString&);
// The same line, for a failure whose words pass through `words` before they
// are worded (capitalised, checked for identifiers) and after a whole
// message the server-text table knows was looked up.
QString friendlyErrorText(const std::exception_ptr& error, RawWords words);
QString friendlyErrorText(const std::exception& error, RawWords words);

// The line for a backend error's message: the table's friendly text, else the
// backend's own words (unless they hold an identifier).
QString friendlyServerMessage(const QString& message);
// The friendly text of the first table entry matching the whole message, if any.
std::optional<QString> friendlyServerText(const QString& message);
// The message without its procedure-name prefix, first letter capitalised.
QString plainServerMessage(const QString& text);

// Whether the failure means the backend could not be reached.
bool isConnectionError(const std::exception_ptr& error);
bool isConnectionError(const std::exception& error);
// Whether the failure means a pooled connection was dead (what the HTTP stack retries).
bool isDroppedConnection(const std::exception_ptr& error);
bool isDroppedConnection(const std::exception& error);

// Whether the backend answered and refused: any 4xx answer (a right it does
// not grant, a row rule, a check of its own, a procedure, table or column it
// does not have). The connection is fine; the failure is worded as what it is.
bool isRefusal(const std::exception_ptr& error);
bool isRefusal(const std::exception& error);

// The line for a failure whose caller's own words speak of the connection
// ("... Check your connection and try again."): a refusal in the app's error
// texts (friendlyErrorText), anything else those words.
QString failureText(const std::exception_ptr& error, const QString& fallback);

// "Waiting for connection…" while the backend cannot be reached, else the
// fallback (through failureText where the fallback speaks of the connection).
QString loadErrorText(const std::exception_ptr& error, const QString& fallback);

// One entry of the server-text table (exposed for tests and tools).
struct ServerErrorEntry {
  QString pattern;  // "%" stands for any text
  QString text;     // "{n}" stands for what the n-th "%" matched
};
const QList<ServerErrorEntry>& serverErrorTable();

namespace errortext {
QString generic();         // "Something went wrong. Try again in a moment."
QString lostConnection();  // "The connection was lost. Check your internet, then try again."
QString timedOut();        // "The server took too long to answer. Try again in a moment."
QString waiting();         // "Waiting for connection…"
QString sessionExpired();  // "Your session has expired. Sign in again, then try once more."
}  // namespace errortext

}  // namespace qor
