#include "lib/backend/auth_requests.h"

#include "lib/backend/auth_errors_parse.h"
#include "lib/net/http_types.h"

#include <QJsonDocument>
#include <QUrl>

namespace qor::backend {

AuthRequest getUserRequest(const QString& accessToken) {
  AuthRequest r;
  r.method = "GET";
  r.path = QStringLiteral("/user");
  r.bearer = accessToken;
  return r;
}

net::HttpRequest buildAuthHttpRequest(const BackendConfig& config, const AuthRequest& request) {
  QUrl url = config.authUrl();
  url.setPath(url.path() + request.path);
  if (!request.query.isEmpty()) {
    QByteArray query;
    for (const auto& [key, value] : request.query) {
      if (!query.isEmpty()) query += '&';
      query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
  }

  const QString bearer = request.bearer.isEmpty() ? config.publishableKey : request.bearer;
  net::HttpHeaders headers;
  headers.set("apikey", config.publishableKey.toUtf8());
  headers.set("Authorization", "Bearer " + bearer.toUtf8());
  headers.set("X-Client-Info", config.clientInfo);
  headers.set("Content-Type", "application/json;charset=UTF-8");
  headers.set("X-Supabase-Api-Version", "2024-01-01");

  QByteArray body;
  if (request.body) body = QJsonDocument(*request.body).toJson(QJsonDocument::Compact);
  return net::HttpRequest::plain(request.method, url, body, headers);
}

QCoro::Task<QJsonObject> sendAuthRequest(BackendConfig config, AuthRequest request) {
  net::HttpRequest wire = buildAuthHttpRequest(config, request);
  if (!config.http) throw AuthError(QStringLiteral("No HTTP client configured for auth"), 0, {}, false);

  // co_await is not allowed inside a handler: note the failure, throw it outside.
  std::exception_ptr transportFailure;
  int status = 0;
  QByteArray body;
  try {
    net::HttpResponse response = co_await config.http->send(std::move(wire));
    status = response.status;
    body = co_await response.readAll();
  } catch (...) {
    transportFailure = std::current_exception();
  }
  if (transportFailure) throw authTransportError(transportFailure);

  if (status < 200 || status > 299) throw parseAuthErrorBody(status, body);
  if (body.trimmed().isEmpty()) co_return QJsonObject();
  QJsonParseError perr{};
  const QJsonDocument doc = QJsonDocument::fromJson(body, &perr);
  if (perr.error != QJsonParseError::NoError || !doc.isObject())
    throw AuthError(QStringLiteral("The auth server sent an answer that is not a JSON object"), status,
                    QStringLiteral("unexpected_response"), false);
  co_return doc.object();
}

}  // namespace qor::backend
