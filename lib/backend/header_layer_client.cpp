#include "lib/backend/header_layer_client.h"

#include <stdexcept>

namespace qor::backend {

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
  if (!request.headers.contains("apikey")) request.headers.set("apikey", key);
  if (!request.headers.contains("X-Client-Info") && !clientInfo_.isEmpty())
    request.headers.set("X-Client-Info", clientInfo_);
  if (!request.headers.contains("Authorization")) {
    AccessTokenProvider tokens = tokens_;
    QString token;
    if (tokens) token = co_await tokens();
    request.headers.set("Authorization", "Bearer " + (token.isEmpty() ? key : token.toUtf8()));
  }
  co_return co_await inner->send(std::move(request));
}

void HeaderLayerClient::close(bool force, std::function<void()> onClosed) {
  inner_->close(force, std::move(onClosed));
}

}  // namespace qor::backend
