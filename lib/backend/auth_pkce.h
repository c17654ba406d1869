#pragma once

#include <QString>

namespace qor::backend {

// Proof Key for Code Exchange: the verifier stays on this device (in the
// SecretStore), only its challenge travels with the request that sends the
// e-mail; the link's code is exchanged together with the verifier.
struct PkceVerifier {
  QString verifier;
  bool passwordRecovery = false;  // the flow is a password reset: its exchange announces passwordRecovery

  bool isEmpty() const { return verifier.isEmpty(); }

  // The value kept in the store: "<verifier>" or "<verifier>/PASSWORD_RECOVERY".
  QString toStored() const;
  static PkceVerifier fromStored(const QString& stored);
};

// base64url without padding of 56 bytes from the system's secure random source (75 characters).
QString generatePkceVerifier();
// base64url without padding of SHA-256(verifier).
QString pkceChallenge(const QString& verifier);
// The method sent with the challenge.
inline QString pkceChallengeMethod() {
  return QStringLiteral("s256");
}

}  // namespace qor::backend
