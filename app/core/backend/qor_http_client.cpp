/*
 * Tracks which pool each request runs on, so that a dead pool can be swapped out while its other
 * requests finish. send() takes current_, and sendOn() counts the request in and out; retire()
 * marks a pool, and releaseIfDone() closes it once that count is zero. live_ holds the pools not
 * yet closed, so close() reaches retired ones too.
 */
#include "app/core/backend/qor_http_client.h"

#include "app/core/errors/error_texts.h"
#include "lib/net/net_errors.h"

namespace qor {

struct QorHttpClient::Pool {
  QorConnectionPool transport;
  int inFlight = 0;
  bool retired = false;
  bool closed = false;
  std::function<void()> onClosed;
};

QorHttpClient::QorHttpClient(PoolFactory factory, Millis retryDelay)
    : factory_(std::move(factory)), retryDelay_(retryDelay) {
  current_ = openPool();
}

QorHttpClient::~QorHttpClient() {
  if (!closed_) close(true);
}

std::shared_ptr<QorHttpClient::Pool> QorHttpClient::openPool() {
  auto pool = std::make_shared<Pool>();
  pool->transport = factory_();
  live_.append(pool);
  return pool;
}

void QorHttpClient::releaseIfDone(Pool& pool) {
  if (!pool.retired || pool.closed || pool.inFlight > 0) return;
  pool.closed = true;
  if (pool.transport.client) pool.transport.client->close(false);
  if (auto cb = std::move(pool.onClosed)) cb();
}

void QorHttpClient::retire(const std::shared_ptr<Pool>& pool) {
  // The pool stores this callback itself, so a shared pointer in it would be a cycle that keeps
  // the pool alive.
  std::weak_ptr<Pool> weak = pool;
  pool->retired = true;
  pool->onClosed = [this, weak] {
    if (auto p = weak.lock()) live_.removeOne(p);
  };
  releaseIfDone(*pool);
}

void QorHttpClient::dropIdleConnections() {
  if (closed_) return;
  auto old = current_;
  current_ = openPool();
  if (old) retire(old);
}

QCoro::Task<net::HttpResponse> QorHttpClient::sendOn(std::shared_ptr<Pool> pool, net::HttpRequest request) {
  if (!pool || pool->closed || !pool->transport.client) throw net::ClosedClientError(request.url);
  ++pool->inFlight;
  std::exception_ptr failure;
  net::HttpResponse response;
  try {
    response = co_await pool->transport.client->send(std::move(request));
  } catch (...) {
    // Kept instead of rethrown here, so that the count drops and a retired pool is released on
    // failure as on success.
    failure = std::current_exception();
  }
  --pool->inFlight;
  releaseIfDone(*pool);
  if (failure) std::rethrow_exception(failure);
  co_return response;
}

QCoro::Task<net::HttpResponse> QorHttpClient::send(net::HttpRequest request) {
  auto pool = current_;
  std::exception_ptr failure;
  try {
    co_return co_await sendOn(pool, request);
  } catch (...) {
    // co_await is not allowed inside a catch block, so the failure is carried out of it to the
    // delay below.
    failure = std::current_exception();
  }
  if (closed_ || !isDroppedConnection(failure)) std::rethrow_exception(failure);
  // A second failure from the same old pool must not retire the fresh one.
  if (pool == current_) dropIdleConnections();
  if (!qorMayRetry(request)) std::rethrow_exception(failure);
  co_await delay(retryDelay_);
  if (closed_) std::rethrow_exception(failure);
  // current_ is read again after the delay, and a failure of this second attempt goes straight to
  // the caller.
  co_return co_await sendOn(current_, copyOf(request));
}

void QorHttpClient::close(bool /*force*/, std::function<void()> onClosed) {
  if (closed_) return;
  closed_ = true;
  // Emptying live_ and clearing each onClosed first means that a request still ending on one of
  // these pools no longer touches the list.
  const auto pools = std::exchange(live_, {});
  current_.reset();
  for (const auto& pool : pools) {
    pool->closed = true;
    pool->onClosed = nullptr;
    if (pool->transport.client) pool->transport.client->close(true);
  }
  if (onClosed) onClosed();
}

net::HttpRequest copyOf(const net::HttpRequest& request) {
  net::HttpRequest copy;
  copy.method = request.method;
  copy.url = request.url;
  copy.headers = request.headers;
  copy.kind = net::HttpRequest::Kind::Plain;
  copy.body = request.body;
  copy.followRedirects = request.followRedirects;
  copy.maxRedirects = 5;
  copy.persistentConnection = true;
  return copy;
}

}  // namespace qor
