#include "lib/backend/auth_answers.h"

#include "lib/backend/backend_errors.h"

namespace qor::backend {

namespace {
AuthError noSession(int status = 200) {
  return AuthError(QStringLiteral("The auth server's answer carries no session"), status,
                   QStringLiteral("unexpected_response"), false);
}
}  // namespace

Session sessionFromAnswer(const QJsonObject& answer) {
  // Some answers wrap the session: {"session":{...},"user":{...}}.
  const QJsonObject source =
      answer.value(QLatin1String("session")).isObject() ? answer.value(QLatin1String("session")).toObject() : answer;
  Session s = Session::fromJson(source);
  if (!s.isUsable()) throw noSession();
  if (s.user.id.isEmpty() && answer.value(QLatin1String("user")).isObject())
    s.user = User::fromJson(answer.value(QLatin1String("user")).toObject());
  return s;
}

AuthResponse authResponseFromAnswer(const QJsonObject& answer) {
  AuthResponse r;
  const bool hasTokens =
      answer.contains(QLatin1String("access_token")) || answer.value(QLatin1String("session")).isObject();
  if (hasTokens) {
    r.session = sessionFromAnswer(answer);
    r.user = r.session->user;
  } else if (answer.value(QLatin1String("user")).isObject()) {
    r.user = User::fromJson(answer.value(QLatin1String("user")).toObject());
  } else if (answer.contains(QLatin1String("id"))) {
    r.user = User::fromJson(answer);
  }
  return r;
}

QJsonObject captchaSecurity(const QString& captchaToken) {
  QJsonObject o;
  if (!captchaToken.isEmpty()) o.insert(QStringLiteral("captcha_token"), captchaToken);
  return o;
}

}  // namespace qor::backend
