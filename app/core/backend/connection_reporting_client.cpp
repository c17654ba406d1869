/*
 * Wraps the retrying HTTP client and reports how each request ends to the connection status. A
 * watched request also arms a timer that reports a stall if no result has come in time. The
 * response or the exception then goes on to the caller.
 */
#include "app/core/backend/connection_reporting_client.h"

#include "app/core/backend/connection_status.h"
#include "app/core/backend/qor_http_client.h"

namespace qor {

ConnectionReportingClient::ConnectionReportingClient(std::unique_ptr<QorHttpClient> inner, ConnectionStatus* status,
                                                     Micros stallTimeout)
    : inner_(std::move(inner)), status_(status), stallTimeout_(stallTimeout) {}

ConnectionReportingClient::~ConnectionReportingClient() = default;

// The exclusions come first, so a GET under /storage/v1/ is not watched. A POST under /rest/v1/
// is, while a POST to an auth path is not.
bool ConnectionReportingClient::watched(const net::HttpRequest& request) {
  const QString path = request.url.path();
  if (path.contains(QStringLiteral("/functions/v1/")) || path.contains(QStringLiteral("/storage/v1/"))) return false;
  const QByteArray method = request.method.toUpper();
  return method == "GET" || method == "HEAD" || path.contains(QStringLiteral("/rest/v1/"));
}

QCoro::Task<net::HttpResponse> ConnectionReportingClient::send(net::HttpRequest request) {
  ConnectionStatus* status = status_;
  const UtcTime startedAt = clock().now();
  TimerHandle stall;
  if (watched(request))
    stall = clock().singleShot(stallTimeout_, [status, startedAt] { status->reportStall(startedAt); });
  // Kept past the catch block so that success and failure share the timer's cancellation, and the
  // status hears of the failure before the caller does.
  std::exception_ptr failure;
  net::HttpResponse response;
  try {
    response = co_await inner_->send(std::move(request));
  } catch (...) {
    failure = std::current_exception();
  }
  stall.cancel();
  if (failure) {
    status->reportFailure(failure);
    std::rethrow_exception(failure);
  }
  // Any response counts as an answer, whatever its HTTP status code.
  status->reportAnswer();
  co_return response;
}

void ConnectionReportingClient::close(bool force, std::function<void()> onClosed) {
  inner_->close(force, std::move(onClosed));
}

QorHttpClient* qorRetryingClientOf(net::HttpClient* client) {
  if (auto* retrying = dynamic_cast<QorHttpClient*>(client)) return retrying;
  if (auto* reporting = dynamic_cast<ConnectionReportingClient*>(client)) return reporting->inner();
  return nullptr;
}

}  // namespace qor
