#pragma once

#include "lib/base/clock.h"
#include "lib/net/http_types.h"

#include <memory>

namespace qor {

class ConnectionStatus;
class QorHttpClient;

// Tells the connection status about every answer and every failure, and
// reports a watched request that has had no answer for 15 s as a stall.
class ConnectionReportingClient : public net::HttpClient {
 public:
  ConnectionReportingClient(std::unique_ptr<QorHttpClient> inner, ConnectionStatus* status,
                            Micros stallTimeout = std::chrono::seconds(15));
  ~ConnectionReportingClient() override;

  QCoro::Task<net::HttpResponse> send(net::HttpRequest request) override;
  void close(bool force = true, std::function<void()> onClosed = {}) override;

  QorHttpClient* inner() const { return inner_.get(); }

  // REST reads and writes, procedure calls and auth reads are watched; edge
  // functions and storage transfers never are.
  static bool watched(const net::HttpRequest& request);

 private:
  std::unique_ptr<QorHttpClient> inner_;
  ConnectionStatus* status_;
  Micros stallTimeout_;
};

// The app's stack: a ConnectionReportingClient over createQorHttpClient().
std::unique_ptr<ConnectionReportingClient> createAppHttpStack();
// A QorHttpClient over fresh socket-client pools (55 s idle, 32 per host, 12 s connect).
std::unique_ptr<QorHttpClient> createQorHttpClient();
struct QorConnectionPool;
QorConnectionPool qorIoConnectionPool();
// The retrying layer of a client: the client itself, or the inner client of a reporting layer.
QorHttpClient* qorRetryingClientOf(net::HttpClient* client);

}  // namespace qor
