#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor::net {
class HttpClient;
}

namespace qor::backend {

// What every part of the backend client shares.
struct BackendConfig {
  QUrl projectUrl;                            // https://<ref>.example.co
  QString publishableKey;                     // "apikey" header; bearer token when signed out
  QByteArray clientInfo = "qor-backend/1.0";  // X-Client-Info
  net::HttpClient* http = nullptr;            // the transport (not owned): the app's stack or a raw client

  QUrl restUrl() const { return endpoint(QStringLiteral("/rest/v1")); }
  QUrl authUrl() const { return endpoint(QStringLiteral("/auth/v1")); }
  QUrl storageUrl() const { return endpoint(QStringLiteral("/storage/v1")); }
  QUrl functionsUrl() const { return endpoint(QStringLiteral("/functions/v1")); }
  // http -> ws, https -> wss
  QUrl realtimeUrl() const;
  // The first label of the host name ("abc" of "abc.example.co").
  QString projectRef() const;
  // "sb-<ref>-auth-token"
  QString sessionKey() const { return QStringLiteral("sb-") + projectRef() + QStringLiteral("-auth-token"); }

  QUrl endpoint(const QString& path) const;
};

// Gives the bearer token for the next request: the session's access token
// (refreshed first when it is about to expire) or an empty string when
// nobody is signed in. Throws the refresh error when the token has expired
// and cannot be refreshed.
using AccessTokenProvider = std::function<QCoro::Task<QString>()>;

// Told that the backend refused `refusedToken` (an access token the provider
// gave): gives the token to send the request with once more, refreshing the
// session first when the refused token is still its current one; empty when
// the request is not to be sent again (signed out, the token belonged to a
// session that has since been replaced, or a refresh gave it moments ago).
// Throws the refresh's error when the refresh failed or got no answer in
// time; a refused refresh has ended the session by then.
using RefusedTokenHandler = std::function<QCoro::Task<QString>(QString refusedToken)>;

}  // namespace qor::backend
