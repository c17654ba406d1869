/*
 * Turns auth server answers and transport failures into AuthError values, and judges those errors
 * for the refresh and link code. A body is parsed once into message, code and details; the later
 * checks read only the resulting status and code, so a code lost in parsing also changes whether a
 * failed refresh ends the session. The functions keep no state between calls apart from constant
 * tables.
 */
#include "lib/backend/auth_errors_parse.h"

#include "lib/base/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

namespace qor::backend {

namespace {

// Key order is priority. A value that is not text, or is empty, counts as absent, so the search
// moves on to the next key.
QString firstText(const QJsonObject& o, std::initializer_list<QString> keys) {
  for (const QString& key : keys) {
    const QJsonValue v = o.value(key);
    if (v.isString() && !v.toString().isEmpty()) return v.toString();
  }
  return {};
}

// An error page of a proxy can be long; the first line is enough to tell what happened.
QString bodyAsMessage(int status, const QByteArray& body) {
  QString text = QString::fromUtf8(body).trimmed();
  const qsizetype nl = text.indexOf(QLatin1Char('\n'));
  if (nl >= 0) text.truncate(nl);
  if (text.size() > 200) text = text.left(200) + QStringLiteral("…");
  if (text.isEmpty()) return QStringLiteral("HTTP ") + QString::number(status);
  return text;
}

}  // namespace

AuthError parseAuthErrorBody(int status, const QByteArray& body) {
  const bool retryable = AuthError::isRetryableStatus(status);
  QJsonParseError perr{};
  const QJsonDocument doc = QJsonDocument::fromJson(body, &perr);
  // Valid JSON that is not an object, such as an array, also goes this way. The error then has no
  // code, so isRefreshTokenRefusal can't match it and a proxy's page never signs the user out.
  if (perr.error != QJsonParseError::NoError || !doc.isObject())
    return AuthError(bodyAsMessage(status, body), status, {}, retryable);

  const QJsonObject o = doc.object();
  QString message = firstText(
      o, {QStringLiteral("msg"), QStringLiteral("message"), QStringLiteral("error_description"), QStringLiteral("error")});
  // The empty body makes bodyAsMessage give "HTTP 500" and the like, not raw JSON.
  if (message.isEmpty()) message = bodyAsMessage(status, {});

  QString code;
  const QJsonValue codeValue = o.value(QStringLiteral("code"));
  if (codeValue.isString()) code = codeValue.toString();
  // A legacy numeric "code" was skipped above, so error_code is used.
  // {"error":"invalid_grant","error_description":"Expired"} gives the code "invalid_grant" and the
  // message "Expired".
  if (code.isEmpty()) code = firstText(o, {QStringLiteral("error_code"), QStringLiteral("error")});

  QJsonValue details;
  const QJsonValue weak = o.value(QStringLiteral("weak_password"));
  if (weak.isObject()) {
    details = weak.toObject().value(QStringLiteral("reasons")).toArray();
    if (code.isEmpty()) code = QStringLiteral("weak_password");
  }
  return AuthError(message, status, code, retryable, details);
}

bool hasErrorCodeShape(const QString& code) {
  // The auth server's codes are short snake_case words ("refresh_token_not_found",
  // "invalid_grant"); a text such as "Forbidden", a sentence or a token is none.
  static const QRegularExpression shape(QRegularExpression::anchoredPattern(QStringLiteral("[a-z][a-z0-9_]*")));
  // The length test comes first, so an overlong text is never matched against the pattern.
  return code.size() <= kMaxErrorCodeLength && shape.match(code).hasMatch();
}

QString authFailureForLog(const std::exception_ptr& error) {
  return withException<AuthError>(
      error,
      [](const AuthError& e) {
        QString text = e.status() > 0 ? QStringLiteral("HTTP ") + QString::number(e.status()) : QStringLiteral("no answer");
        // The code comes from the answer's body: only a code's shape goes to
        // the log, never a text that could carry a token or a line of its own.
        if (hasErrorCodeShape(e.code())) text += QLatin1Char(' ') + e.code();
        return text;
      },
      errorText(error));
}

bool isRefreshTokenRefusal(const AuthError& error) {
  const int status = error.status();
  if (status != 400 && status != 401 && status != 403) return false;
  static const QStringList refusals{
      QStringLiteral("refresh_token_not_found"), QStringLiteral("refresh_token_already_used"),
      QStringLiteral("session_not_found"),       QStringLiteral("session_expired"),
      QStringLiteral("bad_jwt"),                 QStringLiteral("user_banned"),
      QStringLiteral("invalid_grant"),
  };
  // An exact, case-sensitive match. A code added to this list makes runRefresh sign the user out.
  return refusals.contains(error.code());
}

AuthError authTransportError(const std::exception_ptr& error) {
  QString text = errorText(error);
  if (text.isEmpty()) text = QStringLiteral("Unknown transport failure");
  // Being retryable is what lets runCodeExchange keep the verifier and driveLink leave the link
  // open for another try.
  return AuthError(text, 0, {}, true);
}

AuthError authSessionMissingError() {
  return AuthError(QStringLiteral("Auth session missing!"), 400);
}

AuthError authClientClosedError() {
  return AuthError(QStringLiteral("The auth client was closed."), 0);
}

}  // namespace qor::backend
