#include "lib/net/curl_http_client.h"

#include "lib/net/curl_api.h"
#include "lib/net/curl_multi_driver.h"
#include "lib/net/curl_transfer.h"
#include "lib/net/net_errors.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <string_view>
#include <mutex>
#include <thread>

namespace qor::net {

namespace {

// RFC 9110's token characters, as a table: every header name of every
// request goes through it.
constexpr std::array<bool, 256> kTokenChars = [] {
  std::array<bool, 256> table{};
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
  for (const char c : std::string_view("!#$%&'*+-.^_`|~")) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool isToken(QByteArrayView s) {
  return !s.isEmpty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return kTokenChars[static_cast<unsigned char>(c)]; });
}

// Control characters (other than tab) could end a header line early and
// smuggle in fields or a second request.
bool isFieldText(QByteArrayView s) {
  return std::none_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && u != '\t') || u == 0x7f;
  });
}

// Checks what libcurl would otherwise send as given or refuse only after
// connecting. Messages name the fault, never a header value or body.
void checkRequest(const HttpRequest& r) {
  const QUrl& url = r.url;
  if (!url.isValid() || url.isRelative()) throw ClientError(QStringLiteral("Invalid URL"), url);
  const QString scheme = url.scheme().toLower();
  if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
    throw ClientError(QStringLiteral("Unsupported scheme '%1'").arg(scheme), url);
  if (url.host().isEmpty()) throw ClientError(QStringLiteral("No host specified in URL"), url);
  if (!isToken(r.method)) throw ClientError(QStringLiteral("Invalid HTTP method"), url);
  for (const auto& [name, value] : r.headers.fields()) {
    if (!isToken(name)) throw ClientError(QStringLiteral("Invalid header field name"), url);
    if (!isFieldText(value))
      throw ClientError(QStringLiteral("Invalid value for header field '%1'").arg(QString::fromLatin1(name)), url);
  }
  switch (r.kind) {
    case HttpRequest::Kind::Plain:
      break;
    case HttpRequest::Kind::Streamed:
      if (r.bodyDevice && (!r.bodyDevice->isOpen() || !r.bodyDevice->isReadable()))
        throw ClientError(QStringLiteral("The request body device is not open for reading"), url);
      break;
    case HttpRequest::Kind::Multipart:
      for (const MultipartPart& p : r.parts) {
        if (!isFieldText(p.name) || !isFieldText(p.filename) || !isFieldText(p.contentType) || p.name.contains('\0') ||
            p.filename.contains('\0'))
          throw ClientError(QStringLiteral("Invalid multipart field"), url);
      }
      break;
  }
}

std::exception_ptr closedError(const QUrl& url) {
  return std::make_exception_ptr(ClosedClientError(url));
}

}  // namespace

void preloadCurlInBackground() {
  static std::once_flag once;
  std::call_once(once, [] { std::thread([] { detail::curlApi(); }).detach(); });
}

CurlHttpClient::CurlHttpClient(CurlClientOptions options) : options_(options) {}

CurlHttpClient::~CurlHttpClient() {
  if (driver_) driver_->release(&closedError);
}

// The pool, and with it libcurl, comes with the first request: a client that
// is made at start-up but not used before the first frame costs nothing.
detail::CurlMultiDriver& CurlHttpClient::driver() {
  if (!driver_) {
    detail::CurlMultiDriver::Settings settings;
    settings.maxHostConnections = std::max(options_.maxConnectionsPerHost, 0);
    // Room to keep every connection of a busy host (and a few others) alive.
    settings.maxCachedConnections = std::max(2L * settings.maxHostConnections, 8L);
    driver_ = detail::CurlMultiDriver::create(settings);
  }
  return *driver_;
}

int CurlHttpClient::activeTransfers() const {
  return driver_ ? driver_->activeTransfers() : 0;
}

int transfersInProgress() {
  return detail::CurlMultiDriver::transfersInProgress();
}

QCoro::Task<HttpResponse> CurlHttpClient::send(HttpRequest request) {
  if (closed_) throw ClosedClientError(request.url);
  checkRequest(request);
  detail::CurlMultiDriver& pool = driver();
  if (!pool.isOpen()) throw ClosedClientError(request.url);
  const detail::CurlTransferSettings settings{options_.connectTimeout, options_.idleTimeout};
  auto transfer = detail::CurlTransfer::create(std::move(request), settings, pool.share(), driver_);
  const Completer<HttpResponse> response = transfer->response();
  pool.start(std::move(transfer));
  // Nothing of this client is touched after the wait: it may be gone by then.
  co_return co_await response;
}

void CurlHttpClient::close(bool force, std::function<void()> onClosed) {
  closed_ = true;
  if (!driver_) {
    // Never used: nothing to drain or fail.
    if (!onClosed) return;
    if (auto* app = QCoreApplication::instance()) {
      QMetaObject::invokeMethod(app, std::move(onClosed), Qt::QueuedConnection);
    } else {
      onClosed();
    }
    return;
  }
  if (force) {
    driver_->shutdown(&closedError, false, std::move(onClosed));
  } else {
    driver_->drain(std::move(onClosed));
  }
}

}  // namespace qor::net
