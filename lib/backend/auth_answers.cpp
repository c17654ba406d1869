/*
 * Reads the auth server's JSON answers into sessions and users, and throws when an answer that
 * must hold a session has none that can be used. sessionFromAnswer does the parsing and the
 * checks. renewalFromAnswer adds a check on whose session it is, and authResponseFromAnswer goes
 * through it only when the answer appears to hold tokens. No state is kept between calls.
 */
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
      answer.value(QStringLiteral("session")).isObject() ? answer.value(QStringLiteral("session")).toObject() : answer;
  Session s = Session::fromServer(source);
  if (!s.isUsable()) throw noSession();
  // The user inside the session object wins; one beside it only fills a gap.
  if (s.user.id.isEmpty() && answer.value(QStringLiteral("user")).isObject())
    s.user = User::fromJson(answer.value(QStringLiteral("user")).toObject());
  // A signed-in session without a user would serve nobody's state.
  if (s.user.id.isEmpty()) throw noSession();
  return s;
}

Session renewalFromAnswer(const QJsonObject& answer, const QString& userId) {
  Session s = sessionFromAnswer(answer);
  if (s.user.id != userId)
    throw AuthError(QStringLiteral("The auth server's refresh answer is another user's session"), 200,
                    QStringLiteral("unexpected_response"), false);
  return s;
}

AuthResponse authResponseFromAnswer(const QJsonObject& answer) {
  AuthResponse r;
  // Only presence counts here: an answer with an empty access_token still goes to
  // sessionFromAnswer and throws there, instead of passing as a bare user.
  const bool hasTokens =
      answer.contains(QStringLiteral("access_token")) || answer.value(QStringLiteral("session")).isObject();
  if (hasTokens) {
    r.session = sessionFromAnswer(answer);
    r.user = r.session->user;
  } else if (answer.value(QStringLiteral("user")).isObject()) {
    r.user = User::fromJson(answer.value(QStringLiteral("user")).toObject());
  } else if (answer.contains(QStringLiteral("id"))) {
    r.user = User::fromJson(answer);
  }
  // An answer of none of these shapes, such as {}, is no error: the response goes back without a
  // session.
  return r;
}

QJsonObject captchaSecurity(const QString& captchaToken) {
  QJsonObject o;
  if (!captchaToken.isEmpty()) o.insert(QStringLiteral("captcha_token"), captchaToken);
  return o;
}

}  // namespace qor::backend
