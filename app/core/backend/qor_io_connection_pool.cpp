#include "app/core/backend/connection_reporting_client.h"
#include "app/core/backend/connection_status.h"
#include "app/core/backend/qor_http_client.h"

#include "lib/net/curl_http_client.h"

namespace qor {

// A pool over a fresh socket client: kept-alive connections idle for at most
// 55 s, 32 connections per host, 12 s to connect.
QorConnectionPool qorIoConnectionPool() {
  net::CurlClientOptions options;
  options.idleTimeout = std::chrono::seconds(55);
  options.maxConnectionsPerHost = 32;
  options.connectTimeout = std::chrono::seconds(12);
  return QorConnectionPool{std::make_shared<net::CurlHttpClient>(options)};
}

std::unique_ptr<QorHttpClient> createQorHttpClient() {
  return std::make_unique<QorHttpClient>(&qorIoConnectionPool, Millis(300));
}

std::unique_ptr<ConnectionReportingClient> createAppHttpStack() {
  return std::make_unique<ConnectionReportingClient>(createQorHttpClient(), &ConnectionStatus::instance());
}

}  // namespace qor
