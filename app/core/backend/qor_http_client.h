#pragma once

#include "lib/base/clock.h"
#include "lib/net/http_types.h"

#include <QList>

#include <functional>
#include <memory>

namespace qor {

// One generation's transport: the IO client that sends requests. Closing it
// without force lets bodies in progress finish; with force it ends them.
struct QorConnectionPool {
  std::shared_ptr<net::HttpClient> client;
};

// Whether a request may be sent again after a dropped connection: only plain
// GET/HEAD requests and POSTs to read-only procedures, never auth or edge functions.
bool qorMayRetry(const net::HttpRequest& request);
// The read-only procedures that may be re-sent.
const QList<QString>& qorReadOnlyProcedures();

// Sends through a replaceable pool of socket clients. When a pooled
// connection turns out to be dead, the whole pool is retired (requests still
// on it finish there) and, for requests that cannot change anything on the
// server, the request is sent once more on a fresh pool after 300 ms.
class QorHttpClient : public net::HttpClient {
 public:
  using PoolFactory = std::function<QorConnectionPool()>;

  explicit QorHttpClient(PoolFactory factory, Millis retryDelay = Millis(300));
  ~QorHttpClient() override;

  QCoro::Task<net::HttpResponse> send(net::HttpRequest request) override;
  // Starts a new pool for new requests and retires the current one.
  void dropIdleConnections();
  // Closes every pool at once; later sends fail with the closed-client error.
  void close(bool force = true, std::function<void()> onClosed = {}) override;

  bool isClosed() const { return closed_; }
  int livePoolCount() const { return static_cast<int>(live_.size()); }

 private:
  struct Pool;
  std::shared_ptr<Pool> openPool();
  QCoro::Task<net::HttpResponse> sendOn(std::shared_ptr<Pool> pool, net::HttpRequest request);
  void retire(const std::shared_ptr<Pool>& pool);
  static void releaseIfDone(Pool& pool);

  PoolFactory factory_;
  Millis retryDelay_;
  std::shared_ptr<Pool> current_;
  QList<std::shared_ptr<Pool>> live_;
  bool closed_ = false;
};

// A plain copy of a request for its one resend.
net::HttpRequest copyOf(const net::HttpRequest& request);

}  // namespace qor
