/*
 * Signs claims as HMAC-SHA256 tokens under a random secret held in memory, and sorts a presented
 * token into one of the Check results. sign() and check() compute the MAC over the same text, the
 * encoded header, a dot and the encoded payload, so they must share one base64url option set.
 * check() looks at shape first, then signature, then expiry, and rotateKey() replaces the secret
 * both rely on.
 */
#include "tests/support/fake_backend/fake_jwt.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_http.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace qor::test {

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

std::optional<QJsonObject> decodePart(QByteArrayView part) {
  const auto decoded = QByteArray::fromBase64Encoding(part.toByteArray(), kBase64Url);
  if (!decoded) return std::nullopt;
  const QJsonValue value = fakeParseJson(*decoded);
  if (!value.isObject()) return std::nullopt;
  return value.toObject();
}

}  // namespace

FakeJwt::FakeJwt() {
  rotateKey();
}

void FakeJwt::rotateKey() {
  // Eight 32-bit words make a 32-byte secret.
  quint32 words[8];
  QRandomGenerator::system()->fillRange(words);
  secret_ = QByteArray(reinterpret_cast<const char*>(words), sizeof(words));
}

QByteArray FakeJwt::sign(const QJsonObject& claims) const {
  const QByteArray header = fakeJsonText(QJsonObject{{"alg", "HS256"}, {"typ", "JWT"}}).toBase64(kBase64Url);
  const QByteArray payload = fakeJsonText(claims).toBase64(kBase64Url);
  const QByteArray input = header + '.' + payload;
  const QByteArray mac = QMessageAuthenticationCode::hash(input, secret_, QCryptographicHash::Sha256);
  return input + '.' + mac.toBase64(kBase64Url);
}

FakeJwt::Check FakeJwt::check(QByteArrayView token, QJsonObject* claims) const {
  const QList<QByteArray> parts = token.toByteArray().split('.');
  if (parts.size() != 3 || !decodePart(parts[0])) return Check::NotAToken;
  const QByteArray input = parts[0] + '.' + parts[1];
  const QByteArray mac = QMessageAuthenticationCode::hash(input, secret_, QCryptographicHash::Sha256);
  if (mac.toBase64(kBase64Url) != parts[2]) return Check::Invalid;
  const auto payload = decodePart(parts[1]);
  if (!payload) return Check::Invalid;
  // Written before the expiry test, so an Expired token hands out its claims too, while NotAToken
  // and Invalid leave the caller's object untouched.
  if (claims) *claims = *payload;
  const qint64 nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(qor::now().time_since_epoch()).count();
  // A token without "exp" reads as 0 and is Expired; one whose "exp" equals the current second is
  // too.
  if (payload->value("exp").toInteger() <= nowSeconds) return Check::Expired;
  return Check::Valid;
}

QByteArray FakeJwt::bearer(const QByteArray& authorization) {
  const QByteArray value = authorization.trimmed();
  if (value.size() < 7 || value.left(7).toLower() != "bearer ") return {};
  return value.mid(7).trimmed();
}

}  // namespace qor::test
