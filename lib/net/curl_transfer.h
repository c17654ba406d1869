#pragma once

// Private to lib/net: one request on a libcurl easy handle.

#include "lib/base/async.h"
#include "lib/net/http_types.h"

#include <curl/curl.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace qor::net::detail {

class CurlEasyHandle;
class CurlMultiDriver;
struct CurlRequestShape;

struct CurlTransferSettings {
  std::chrono::milliseconds connectTimeout{12000};
  std::chrono::milliseconds idleTimeout{55000};
};

// Sets up the easy handle for a request and turns what libcurl reports back
// into an HttpResponse and its BodyStream.
//
// libcurl's callbacks only collect (header lines, body bytes); the driver
// hands the collected state over with deliver() once libcurl has returned, so
// no awaiting coroutine ever resumes while libcurl is on the stack.
class CurlTransfer : public std::enable_shared_from_this<CurlTransfer> {
 public:
  // The request must already have passed the client's checks. Throws
  // ClientError when libcurl refuses the setup.
  static std::shared_ptr<CurlTransfer> create(HttpRequest request, const CurlTransferSettings& settings, CURLSH* share,
                                              const std::shared_ptr<CurlMultiDriver>& driver);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // The easy handle while libcurl still has a use for it; null afterwards.
  CURL* easy() const { return easy_; }
  const QUrl& url() const { return url_; }
  // Completes with the final response's status and headers.
  const Completer<HttpResponse>& response() const { return response_; }

  // --- Driver side; never called while libcurl is on the stack. ---
  // Hands over what arrived: completes the response once the final headers
  // are in, pushes body bytes.
  void deliver();
  // libcurl is done (the handle is already out of the multi handle): keep
  // what is needed of the outcome and free the handle.
  void collect(CURLcode code);
  // Settles the collected outcome: finishes or fails the body, or fails the response.
  void settle();
  // Ends the transfer before libcurl finished it (the handle is already out
  // of the multi handle): frees the handle without settling.
  void release();
  // Fails whatever the owner still waits for, now or from the event loop.
  void failWith(std::exception_ptr error, bool later);

 private:
  struct Private {};

 public:
  // Through create() only (the tag is private).
  CurlTransfer(Private, HttpRequest request, std::shared_ptr<CurlMultiDriver> driver);

 private:
  void setUp(const CurlTransferSettings& settings, CURLSH* share);
  // The options a handle keeps from one request to the next of that shape.
  void setUpOptions(const CurlRequestShape& shape, CURLSH* share);
  void setUpBody();
  void setUpHeaders(bool hasBody);

  static size_t onHeader(char* data, size_t size, size_t count, void* self);
  static size_t onWrite(char* data, size_t size, size_t count, void* self);
  static size_t onRead(char* buffer, size_t size, size_t count, void* self);
  static int onSeek(void* self, curl_off_t offset, int origin);
  static int onPrereq(void* self, char* connIp, char* localIp, int connPort, int localPort);

  void headerLine(QByteArrayView line);
  void headerBlockEnded();
  size_t readBody(char* buffer, size_t capacity);
  bool rewindBody(curl_off_t offset);
  void markDirty();
  void respond();
  void cancelledByConsumer();

  struct Block {
    int status = 0;
    HttpHeaders headers;
    QUrl url;
  };

  HttpRequest request_;
  QUrl url_;
  std::weak_ptr<CurlMultiDriver> driver_;
  CurlMultiDriver* rawDriver_ = nullptr;  // valid whenever libcurl calls us

  std::unique_ptr<CurlEasyHandle> handle_;
  CURL* easy_ = nullptr;  // handle_'s
  curl_mime* mime_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};

  // Request body being sent (streamed kind).
  qint64 bodyLength_ = -1;  // -1: unknown, sent chunked
  qint64 bodySent_ = 0;
  qint64 deviceStart_ = 0;
  QByteArray genChunk_;
  qsizetype genOffset_ = 0;
  bool genEnded_ = false;
  std::exception_ptr uploadError_;

  // Response being received.
  QList<QPair<QByteArray, QByteArray>> fields_;
  std::optional<Block> final_;
  std::optional<Block> lastHop_;  // a redirect libcurl did not follow after all
  QByteArray pendingBody_;
  bool connected_ = false;
  bool dirty_ = false;
  // libcurl sends a request again by itself when a reused connection turns
  // out dead before any answer; that resend is refused (see onPrereq).
  bool refusedResend_ = false;
  int headerBlocks_ = 0;
  int headerBlocksAtPrereq_ = -1;

  Completer<HttpResponse> response_;
  std::shared_ptr<BodyStream> body_;
  bool responded_ = false;
  bool settled_ = false;
  std::optional<CURLcode> result_;
  std::exception_ptr resultError_;
};

}  // namespace qor::net::detail
