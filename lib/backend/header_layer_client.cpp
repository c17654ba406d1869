#include "lib/backend/header_layer_client.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace qor::backend {

namespace {

// The service a request went to, by the standard paths of the project URL.
enum class Service { Rest, Storage, Functions, Other };

Service serviceOf(const QUrl& url) {
  const QString path = url.path();
  if (path.contains(u"/rest/v1/")) return Service::Rest;
  if (path.contains(u"/storage/v1/")) return Service::Storage;
  if (path.contains(u"/functions/v1/")) return Service::Functions;
  return Service::Other;
}

// Statuses whose answer may be a refusal of the token: REST and the functions
// gateway answer 401; storage answers InvalidJWT as 400 (its statusCode in
// the body says 400 or 403), some versions as 401 or 403.
bool mayRefuseToken(Service service, int status) {
  if (service == Service::Storage) return status == 400 || status == 401 || status == 403;
  return (service == Service::Rest || service == Service::Functions) && status == 401;
}

// Storage's public objects and signed URLs are read without the session: an
// InvalidJWT there is about the URL's own token. (Signing a URL, a POST to
// the same path, goes with the session.)
bool sessionFreeStorageRead(const QByteArray& method, const QUrl& url) {
  if (method != "GET" && method != "HEAD") return false;
  const QString path = url.path();
  return path.contains(u"/storage/v1/object/public/") || path.contains(u"/storage/v1/object/sign/");
}

// Whether the answer is the gateway refusing the request's token before
// anything ran, in the shapes the services use:
//   REST       401 {"code":"PGRST301"|"PGRST303","message":...}  (bad or expired token)
//   storage    {"statusCode":"400"|"403","code":"InvalidJWT",...}, older {"error":"InvalidJWT",...}
//   functions  401 {"code":401,"message":"Invalid JWT"}, older {"msg":"Invalid JWT"}
// Any other answer (a function's own 401, a refused right) is the caller's as it came.
bool refusesToken(Service service, const QByteArray& body) {
  const QJsonObject o = QJsonDocument::fromJson(body).object();
  const QJsonValue code = o.value(QStringLiteral("code"));
  switch (service) {
    case Service::Rest:
      return code == QJsonValue(QStringLiteral("PGRST301")) || code == QJsonValue(QStringLiteral("PGRST303"));
    case Service::Storage:
      return code == QJsonValue(QStringLiteral("InvalidJWT")) ||
             (!o.contains(QStringLiteral("code")) &&
              o.value(QStringLiteral("error")) == QJsonValue(QStringLiteral("InvalidJWT")));
    case Service::Functions: {
      if (!code.isUndefined() && code.toInt(-1) != 401) return false;
      QString message = o.value(QStringLiteral("message")).toString();
      if (message.isEmpty()) message = o.value(QStringLiteral("msg")).toString();
      return message == QStringLiteral("Invalid JWT") ||
             message == QStringLiteral("Invalid Token or Protected Header formatting");
    }
    case Service::Other:
      return false;
  }
  return false;
}

// The service whose gateway checks the session's token on `url`, if any.
Service tokenService(const QByteArray& method, const QUrl& url) {
  const Service service = serviceOf(url);
  if (service == Service::Storage && sessionFreeStorageRead(method, url)) return Service::Other;
  return service;
}

QByteArray bearer(const QString& token) {
  return "Bearer " + token.toUtf8();
}

}  // namespace

bool isGatewayTokenRefusal(const QByteArray& method, const QUrl& url, int status, const QByteArray& body) {
  const Service service = tokenService(method.toUpper(), url);
  return mayRefuseToken(service, status) && refusesToken(service, body);
}

HeaderLayerClient::HeaderLayerClient(const BackendConfig& config, net::HttpClient* inner, AccessTokenProvider tokens)
    : inner_(inner),
      publishableKey_(config.publishableKey.toUtf8()),
      clientInfo_(config.clientInfo),
      tokens_(std::move(tokens)) {
  if (!inner_) throw std::invalid_argument("HeaderLayerClient needs an inner client");
}

QCoro::Task<net::HttpResponse> HeaderLayerClient::send(net::HttpRequest request) {
  // Everything this call needs is copied first: the provider may be replaced
  // while the token is awaited.
  net::HttpClient* inner = inner_;
  const QByteArray key = publishableKey_;
  const RefusedTokenHandler refused = refused_;
  if (!request.headers.contains("apikey")) request.headers.set("apikey", key);
  if (!request.headers.contains("X-Client-Info") && !clientInfo_.isEmpty())
    request.headers.set("X-Client-Info", clientInfo_);
  QString token;
  if (!request.headers.contains("Authorization")) {
    AccessTokenProvider tokens = tokens_;
    if (tokens) token = co_await tokens();
    request.headers.set("Authorization", token.isEmpty() ? "Bearer " + key : bearer(token));
  }
  // Only the session's own token is refreshed; a caller's header or the key is its answer as it is.
  if (token.isEmpty() || !refused) co_return co_await inner->send(std::move(request));

  const bool replayable = request.kind != net::HttpRequest::Kind::Streamed;
  std::optional<net::HttpRequest> again;
  if (replayable) again = request;
  const QByteArray method = request.method.toUpper();
  const QUrl url = request.url;
  net::HttpResponse response = co_await inner->send(std::move(request));
  if (!mayRefuseToken(tokenService(method, url), response.status)) co_return response;
  const QByteArray body = co_await response.readAll();
  response.body = net::BodyStream::fromBytes(body);
  if (!isGatewayTokenRefusal(method, url, response.status, body)) co_return response;

  QString fresh;
  try {
    fresh = co_await refused(token);
  } catch (...) {
    // The refresh failed: the refused answer stands (a refused refresh has ended the session).
    co_return response;
  }
  if (fresh.isEmpty() || fresh == token || !again) co_return response;
  again->headers.set("Authorization", bearer(fresh));
  co_return co_await inner->send(std::move(*again));
}

void HeaderLayerClient::close(bool force, std::function<void()> onClosed) {
  inner_->close(force, std::move(onClosed));
}

}  // namespace qor::backend
