#pragma once

#include "lib/base/async.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qor::net {

// Header fields in order; names compare case-insensitively.
class HttpHeaders {
 public:
  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<QPair<QByteArray, QByteArray>> fields);
  explicit HttpHeaders(QList<QPair<QByteArray, QByteArray>> fields) : fields_(std::move(fields)) {}

  // Replaces every field of that name.
  void set(const QByteArray& name, const QByteArray& value);
  void add(const QByteArray& name, const QByteArray& value);
  void remove(QByteArrayView name);
  bool contains(QByteArrayView name) const;
  // The first field of that name.
  std::optional<QByteArray> value(QByteArrayView name) const;
  QByteArray valueOr(QByteArrayView name, const QByteArray& fallback = {}) const;

  const QList<QPair<QByteArray, QByteArray>>& fields() const { return fields_; }
  bool isEmpty() const { return fields_.isEmpty(); }

 private:
  QList<QPair<QByteArray, QByteArray>> fields_;
};

struct MultipartPart {
  QByteArray name;
  QByteArray data;
  QByteArray filename;     // empty: a plain form field
  QByteArray contentType;  // empty: left to the client
};

struct HttpRequest {
  enum class Kind { Plain, Streamed, Multipart };

  QByteArray method = "GET";
  QUrl url;
  HttpHeaders headers;
  Kind kind = Kind::Plain;

  QByteArray body;  // Plain

  // Streamed: the body comes from a device or from a generator that returns
  // the next chunk (an empty chunk ends the body). Length -1 means unknown.
  std::shared_ptr<QIODevice> bodyDevice;
  std::function<QByteArray()> bodyGenerator;
  qint64 bodyLength = -1;

  QList<MultipartPart> parts;  // Multipart

  bool followRedirects = true;
  int maxRedirects = 5;
  bool persistentConnection = true;

  static HttpRequest plain(QByteArray method, QUrl url, QByteArray body = {}, HttpHeaders headers = {});
};

// A response body that arrives over time. The producer pushes chunks and then
// finishes or fails; the consumer reads chunk by chunk or all at once.
class BodyStream {
 public:
  BodyStream() = default;
  BodyStream(const BodyStream&) = delete;
  BodyStream& operator=(const BodyStream&) = delete;
  ~BodyStream();

  static std::shared_ptr<BodyStream> fromBytes(QByteArray bytes);

  // Producer side.
  void push(QByteArray chunk);
  void finish();
  void fail(std::exception_ptr error);
  // Called when the consumer cancels (the producer may then abort the transfer).
  void setOnCancel(std::function<void()> fn) { onCancel_ = std::move(fn); }

  // Consumer side. next() gives the next chunk, or nothing once the body has
  // ended; it rethrows the producer's failure.
  QCoro::Task<std::optional<QByteArray>> next();
  QCoro::Task<QByteArray> readAll();
  // readAll() of `stream`, kept alive while it reads (an empty body for none).
  static QCoro::Task<QByteArray> readAllOf(std::shared_ptr<BodyStream> stream);
  // The consumer no longer wants the body.
  void cancel();

  bool isFinished() const { return finished_ && !hasChunk(); }

 private:
  bool hasChunk() const { return hasFront_; }
  QByteArray takeChunk();
  // The rest of `stream`'s body in one coroutine frame; `keep` holds it alive.
  static QCoro::Task<QByteArray> collectAll(std::shared_ptr<BodyStream> keep, BodyStream* stream);

  // The chunks not read yet: the first on its own, so that a body of one
  // chunk needs no queue; the others in a vector that keeps its capacity.
  QByteArray front_;
  bool hasFront_ = false;
  std::vector<QByteArray> more_;
  size_t moreHead_ = 0;
  bool finished_ = false;
  bool cancelled_ = false;
  std::exception_ptr error_;
  std::optional<Completer<>> waiting_;
  std::function<void()> onCancel_;
};

struct HttpResponse {
  int status = 0;
  HttpHeaders headers;
  QUrl finalUrl;  // after redirects
  std::shared_ptr<BodyStream> body;

  // Reads the whole body (shared: a body can be read once).
  QCoro::Task<QByteArray> readAll() const;
};

// The platform HTTP client interface: every layer of the app's stack and every
// transport implements it.
class HttpClient {
 public:
  virtual ~HttpClient();
  // Gives the response as soon as its status and headers arrive; fails with
  // the error kinds of net_errors.h. Error statuses are answers.
  virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
  // Without force: transfers in progress finish, idle connections close, then
  // `onClosed` runs. With force: every transfer fails with ClosedClientError at once.
  // Either way later sends fail with ClosedClientError.
  virtual void close(bool force = false, std::function<void()> onClosed = {}) = 0;
};

}  // namespace qor::net
