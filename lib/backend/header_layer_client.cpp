#include "lib/backend/header_layer_client.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace qor::backend {

namespace {

// Statuses whose answer may be a refusal of the token: 401 everywhere,
// storage's InvalidJWT comes as 400 or 403.
bool mayRefuseToken(int status) {
  return status == 401 || status == 400 || status == 403;
}

// Whether the answer refuses the request's token (not what the token may do).
bool refusesToken(int status, const QByteArray& body) {
  if (status == 401) return true;
  const QJsonObject o = QJsonDocument::fromJson(body).object();
  return o.value(QStringLiteral("code")).toString() == QStringLiteral("InvalidJWT");
}

QByteArray bearer(const QString& token) {
  return "Bearer " + token.toUtf8();
}

}  // namespace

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
  net::HttpResponse response = co_await inner->send(std::move(request));
  if (!mayRefuseToken(response.status)) co_return response;
  const QByteArray body = co_await response.readAll();
  response.body = net::BodyStream::fromBytes(body);
  if (!refusesToken(response.status, body)) co_return response;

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
