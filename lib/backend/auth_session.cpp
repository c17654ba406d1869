#include "lib/backend/auth_session.h"

namespace qor::backend {

namespace {

std::optional<QString> optText(const QJsonObject& o, QStringView key) {
  const QJsonValue v = o.value(key);
  if (!v.isString()) return std::nullopt;
  return v.toString();
}

std::optional<QDateTime> optTime(const QJsonObject& o, QStringView key) {
  const QJsonValue v = o.value(key);
  if (!v.isString()) return std::nullopt;
  QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
  if (!t.isValid()) return std::nullopt;
  return t.toUTC();
}

void putText(QJsonObject& o, QStringView key, const std::optional<QString>& v) {
  if (v) o.insert(key, *v);
}

void putTime(QJsonObject& o, QStringView key, const std::optional<QDateTime>& v) {
  if (v) o.insert(key, v->toUTC().toString(Qt::ISODateWithMs));
}

// Seconds as the server wrote them (a number or a text), truncated; a value
// past the 64-bit range saturates, so a long-lived session stays one.
qint64 wholeNumber(const QJsonValue& v) {
  return jsonIntegerOrText(v, OutOfRange::saturate).value_or(0);
}

}  // namespace

User User::fromJson(const QJsonObject& o) {
  User u;
  u.id = o.value(QStringLiteral("id")).toString();
  u.aud = o.value(QStringLiteral("aud")).toString();
  u.role = o.value(QStringLiteral("role")).toString();
  u.email = optText(o, QStringLiteral("email"));
  u.phone = optText(o, QStringLiteral("phone"));
  u.emailConfirmedAt = optTime(o, QStringLiteral("email_confirmed_at"));
  u.confirmedAt = optTime(o, QStringLiteral("confirmed_at"));
  u.lastSignInAt = optTime(o, QStringLiteral("last_sign_in_at"));
  u.appMetadata = o.value(QStringLiteral("app_metadata")).toObject();
  u.userMetadata = o.value(QStringLiteral("user_metadata")).toObject();
  if (o.value(QStringLiteral("identities")).isArray()) u.identities = o.value(QStringLiteral("identities")).toArray();
  u.createdAt = optTime(o, QStringLiteral("created_at"));
  u.updatedAt = optTime(o, QStringLiteral("updated_at"));
  return u;
}

QJsonObject User::toJson() const {
  QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("aud"), aud}, {QStringLiteral("role"), role}};
  putText(o, QStringLiteral("email"), email);
  putText(o, QStringLiteral("phone"), phone);
  putTime(o, QStringLiteral("email_confirmed_at"), emailConfirmedAt);
  putTime(o, QStringLiteral("confirmed_at"), confirmedAt);
  putTime(o, QStringLiteral("last_sign_in_at"), lastSignInAt);
  o.insert(QStringLiteral("app_metadata"), appMetadata);
  o.insert(QStringLiteral("user_metadata"), userMetadata);
  if (identities) o.insert(QStringLiteral("identities"), *identities);
  putTime(o, QStringLiteral("created_at"), createdAt);
  putTime(o, QStringLiteral("updated_at"), updatedAt);
  return o;
}

Session Session::fromJson(const QJsonObject& o) {
  Session s;
  s.accessToken = o.value(QStringLiteral("access_token")).toString();
  const QString type = o.value(QStringLiteral("token_type")).toString();
  if (!type.isEmpty()) s.tokenType = type;
  s.expiresIn = wholeNumber(o.value(QStringLiteral("expires_in")));
  s.expiresAt = wholeNumber(o.value(QStringLiteral("expires_at")));
  if (s.expiresAt <= 0 && s.expiresIn > 0) {
    const auto nowSecs = std::chrono::floor<std::chrono::seconds>(qor::now()).time_since_epoch().count();
    s.expiresAt = saturatingAdd(nowSecs, s.expiresIn);
  }
  s.refreshToken = o.value(QStringLiteral("refresh_token")).toString();
  s.user = User::fromJson(o.value(QStringLiteral("user")).toObject());
  return s;
}

Session Session::fromServer(const QJsonObject& o) {
  Session s = fromJson(o);
  if (s.expiresIn > 0) {
    // expires_at less the skew between the clocks: the lifetime from now.
    const auto nowSecs = std::chrono::floor<std::chrono::seconds>(qor::now()).time_since_epoch().count();
    s.expiresAt = saturatingAdd(nowSecs, s.expiresIn);
  }
  return s;
}

QJsonObject Session::toJson() const {
  return QJsonObject{
      {QStringLiteral("access_token"), accessToken},   {QStringLiteral("token_type"), tokenType},
      {QStringLiteral("expires_in"), expiresIn},       {QStringLiteral("expires_at"), expiresAt},
      {QStringLiteral("refresh_token"), refreshToken}, {QStringLiteral("user"), user.toJson()},
  };
}

}  // namespace qor::backend
