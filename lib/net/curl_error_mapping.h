#pragma once

// Private to lib/net: how the result of a failed libcurl transfer becomes one
// of the error kinds of net_errors.h.

#include <curl/curl.h>

#include <QByteArray>
#include <QUrl>

#include <exception>

namespace qor::net::detail {

// What is known about a transfer that libcurl ended with an error.
struct CurlFailure {
  CURLcode code = CURLE_OK;
  QUrl url;
  // errno of the socket call that failed (0 when none did).
  long osErrno = 0;
  // A connection was up and the request was about to go out (after TCP and,
  // for https, the TLS handshake).
  bool connected = false;
  // Redirects followed before the failure.
  long redirectCount = 0;
  // libcurl's own error text. Only read to tell apart failures that share a
  // code; never shown or logged, as it may quote what the peer sent.
  QByteArray detail;
};

// The error to throw for a failed transfer. Messages are fixed texts (plus
// the host name or the OS error text); they never carry headers or bodies.
std::exception_ptr mapCurlError(const CurlFailure& failure);

}  // namespace qor::net::detail
