#pragma once

#include "lib/backend/backend_config.h"
#include "lib/net/http_types.h"

namespace qor::backend {

// The backend client's own layer of the HTTP stack: REST, storage and edge
// functions send through it. It adds what the backend needs on every request,
// each field only when the request does not already carry one of that name:
//   apikey: <publishable key>
//   Authorization: Bearer <access token, or the publishable key when signed out>
//   X-Client-Info: <name>/<version>
// Auth requests carry their own headers and skip this layer.
//
// A request that went out with the session's access token and came back
// with the gateway's own refusal of that token (REST: 401 PGRST301 or
// PGRST303; storage: InvalidJWT; the functions gateway: 401 "Invalid JWT")
// is told to the refused-token handler, which refreshes the session once for
// every request refused together, and is sent once more with the new token
// (a write too: the gateway refuses the token before anything runs). Any
// other answer, a 401 that a function or procedure gave itself included,
// is the caller's as it came: such a write has run. A second refusal, a
// failed refresh, a handler with nothing to send again with, or a request
// whose body cannot be sent twice (streamed) gives the refused answer to the
// caller as it came.
// Whether an answer to a `method` request for `url` is the gateway's own refusal of
// the request's bearer token, given before anything ran (the shapes are in
// header_layer_client.cpp). A 401 that a function or procedure gave itself,
// a refused right and a signed URL's own token are not.
bool isGatewayTokenRefusal(const QByteArray& method, const QUrl& url, int status, const QByteArray& body);

class HeaderLayerClient : public net::HttpClient {
 public:
  // `inner` (not owned) is the rest of the stack. Without a token provider
  // every request goes out as signed out.
  HeaderLayerClient(const BackendConfig& config, net::HttpClient* inner, AccessTokenProvider tokens = {});

  // The auth client is usually made after this layer; it hands its provider in here.
  void setAccessTokenProvider(AccessTokenProvider tokens) { tokens_ = std::move(tokens); }
  // Without a handler a refused token is the caller's answer as it came.
  void setRefusedTokenHandler(RefusedTokenHandler refused) { refused_ = std::move(refused); }

  // Asks the token provider only when the request has no Authorization; a
  // provider that throws (a failed refresh of an expired session) fails the
  // request with its error and nothing is sent.
  QCoro::Task<net::HttpResponse> send(net::HttpRequest request) override;
  // Closes the inner client.
  void close(bool force = false, std::function<void()> onClosed = {}) override;

  net::HttpClient* inner() const { return inner_; }

 private:
  net::HttpClient* inner_;
  QByteArray publishableKey_;
  QByteArray clientInfo_;
  AccessTokenProvider tokens_;
  RefusedTokenHandler refused_;
};

}  // namespace qor::backend
