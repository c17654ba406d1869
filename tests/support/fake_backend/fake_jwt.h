#pragma once

#include <QByteArray>
#include <QJsonObject>

namespace qor::test {

// Signs and checks the access tokens the fake auth issues: HS256 JWTs under a
// secret made up per fake backend, with "exp" checked against qor::now().
class FakeJwt {
 public:
  enum class Check {
    NotAToken,  // not JWT-shaped (a publishable key, a made-up test value): anonymous
    Invalid,    // JWT-shaped but not signed by this backend
    Expired,
    Valid,
  };

  FakeJwt();

  // A new secret: every token signed before is Invalid from now on.
  void rotateKey();

  QByteArray sign(const QJsonObject& claims) const;
  Check check(QByteArrayView token, QJsonObject* claims = nullptr) const;

  // The bearer token of an Authorization header value ("Bearer x" → "x"); empty otherwise.
  static QByteArray bearer(const QByteArray& authorization);

 private:
  QByteArray secret_;
};

}  // namespace qor::test
