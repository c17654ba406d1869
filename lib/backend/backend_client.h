#pragma once

#include "lib/backend/auth_client.h"
#include "lib/backend/backend_config.h"
#include "lib/backend/functions_client.h"
#include "lib/backend/header_layer_client.h"
#include "lib/backend/realtime_client.h"
#include "lib/backend/rest_client.h"
#include "lib/backend/storage_client.h"

#include <QObject>

#include <memory>

namespace qor {
class SecretStore;
}

namespace qor::backend {

// The one configured backend client: auth, REST tables and procedures,
// storage, edge functions and realtime over one transport. REST, storage and
// functions go through the header layer (apikey and bearer token); auth
// carries its own headers. Realtime follows the session's access token.
class BackendClient : public QObject {
  Q_OBJECT
 public:
  // `config.http` is the transport (not owned) and must outlive the client.
  BackendClient(BackendConfig config, SecretStore* secrets, QObject* parent = nullptr);
  ~BackendClient() override;

  // Restores any saved session; call once before other use.
  QCoro::Task<> initialize();

  const BackendConfig& config() const { return config_; }
  AuthClient& auth() { return *auth_; }
  const RestClient& rest() const { return *rest_; }
  RestTable from(QString table) const { return rest_->from(std::move(table)); }
  QCoro::Task<QJsonValue> rpc(QString function, QJsonObject args = {}) const {
    return rest_->rpc(std::move(function), std::move(args));
  }
  QCoro::Task<QByteArray> rpcBytes(QString function, QJsonObject args = {}) const {
    return rest_->rpcBytes(std::move(function), std::move(args));
  }
  const StorageClient& storage() const { return *storage_; }
  const FunctionsClient& functions() const { return *functions_; }
  RealtimeClient& realtime() { return *realtime_; }

 private:
  BackendConfig config_;
  std::unique_ptr<AuthClient> auth_;
  std::unique_ptr<HeaderLayerClient> headers_;
  std::unique_ptr<RestClient> rest_;
  std::unique_ptr<StorageClient> storage_;
  std::unique_ptr<FunctionsClient> functions_;
  std::unique_ptr<RealtimeClient> realtime_;
};

}  // namespace qor::backend
