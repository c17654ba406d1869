#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

namespace qor::backend {

class AuthError;

// The auth parameters of a callback link. The PKCE flow puts ?code= in the
// query; the implicit flow puts tokens in the fragment; errors arrive in the
// fragment (and the query for PKCE). Both are read, the query wins.
class AuthCallbackParams {
 public:
  static AuthCallbackParams parse(const QUrl& url);

  // Carries any of access_token, code, error, error_code, error_description.
  bool isAuthCallback() const;
  bool hasError() const;
  // The error the link reports (message: error_description); only when hasError().
  AuthError error() const;

  QString value(const QString& key) const { return values_.value(key); }
  bool contains(const QString& key) const { return values_.contains(key); }
  const QHash<QString, QString>& values() const { return values_; }

 private:
  QHash<QString, QString> values_;
};

// Whether a link is an auth callback (see AuthCallbackParams::isAuthCallback).
bool isAuthCallbackUrl(const QUrl& url);

}  // namespace qor::backend
