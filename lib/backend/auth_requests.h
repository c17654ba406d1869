#pragma once

#include "lib/backend/backend_config.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor::net {
struct HttpRequest;
}

namespace qor::backend {

// One call of the auth server.
struct AuthRequest {
  QByteArray method = "POST";
  QString path;                          // below /auth/v1, e.g. "/token"
  QList<QPair<QString, QString>> query;  // values are percent-encoded in full
  std::optional<QJsonObject> body;
  QString bearer;  // empty: the publishable key
};

// "GET /user" with the session's access token.
AuthRequest getUserRequest(const QString& accessToken);

// The request as it goes on the wire, with the auth client's own headers:
// apikey, Authorization, X-Client-Info, Content-Type and X-Supabase-Api-Version.
net::HttpRequest buildAuthHttpRequest(const BackendConfig& config, const AuthRequest& request);

// Sends a call straight to the transport and gives the answer's JSON object
// (empty for an empty answer). Error statuses throw the parsed AuthError; a
// transport failure throws a retryable AuthError with status 0. Holds no
// reference to its caller, so it may outlive it.
QCoro::Task<QJsonObject> sendAuthRequest(BackendConfig config, AuthRequest request);

}  // namespace qor::backend
