#include "lib/backend/backend_client.h"

namespace qor::backend {

BackendClient::BackendClient(BackendConfig config, SecretStore* secrets, QObject* parent)
    : QObject(parent), config_(std::move(config)) {
  auth_ = std::make_unique<AuthClient>(config_, secrets);
  headers_ = std::make_unique<HeaderLayerClient>(config_, config_.http, auth_->tokenProvider());
  headers_->setRefusedTokenHandler(auth_->refusedTokenHandler());
  rest_ = std::make_unique<RestClient>(config_, headers_.get());
  storage_ = std::make_unique<StorageClient>(config_, headers_.get());
  functions_ = std::make_unique<FunctionsClient>(config_, headers_.get());
  realtime_ = std::make_unique<RealtimeClient>(config_);
  auth_->subscribe(this, [this](const AuthChange& change) {
    realtime_->setAuth(change.session ? change.session->accessToken : QString());
  });
}

BackendClient::~BackendClient() = default;

QCoro::Task<> BackendClient::initialize() {
  co_await auth_->initialize();
}

}  // namespace qor::backend
