#include "lib/backend/auth_pkce.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace qor::backend {

namespace {
constexpr int kVerifierBytes = 56;
const QString kRecoveryTag = QStringLiteral("/PASSWORD_RECOVERY");

QString base64Url(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
}  // namespace

QString PkceVerifier::toStored() const {
  return passwordRecovery ? verifier + kRecoveryTag : verifier;
}

PkceVerifier PkceVerifier::fromStored(const QString& stored) {
  // The verifier's alphabet has no "/", so the first one starts the tag.
  PkceVerifier v;
  const qsizetype slash = stored.indexOf(QLatin1Char('/'));
  v.verifier = slash < 0 ? stored : stored.left(slash);
  v.passwordRecovery = slash >= 0 && QStringView(stored).mid(slash) == kRecoveryTag;
  return v;
}

QString generatePkceVerifier() {
  std::array<quint32, (kVerifierBytes + 3) / 4> words{};
  QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
  const QByteArray bytes(reinterpret_cast<const char*>(words.data()), kVerifierBytes);
  return base64Url(bytes);
}

QString pkceChallenge(const QString& verifier) {
  return base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
}

}  // namespace qor::backend
