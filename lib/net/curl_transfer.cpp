#include "lib/net/curl_transfer.h"
#include "lib/net/curl_api.h"

#include "lib/net/curl_easy_handle.h"
#include "lib/net/curl_error_mapping.h"
#include "lib/net/curl_multi_driver.h"
#include "lib/net/net_errors.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace qor::net::detail {

namespace {

void check(CURLcode rc, const QUrl& url) {
  if (rc != CURLE_OK) throw ClientError(QString::fromLatin1(curlApi().easy_strerror(rc)), url);
}

// The field names most answers carry, spelt as servers send them: a line
// with one of them shares this name instead of allocating its own (null for
// any other name).
QByteArray sharedName(QByteArrayView name) {
  static const QByteArray names[] = {
      QByteArrayLiteral("Content-Type"),
      QByteArrayLiteral("Content-Length"),
      QByteArrayLiteral("Content-Range"),
      QByteArrayLiteral("Content-Encoding"),
      QByteArrayLiteral("Transfer-Encoding"),
      QByteArrayLiteral("Date"),
      QByteArrayLiteral("Connection"),
      QByteArrayLiteral("Keep-Alive"),
      QByteArrayLiteral("Server"),
      QByteArrayLiteral("Vary"),
      QByteArrayLiteral("Location"),
      QByteArrayLiteral("Cache-Control"),
      QByteArrayLiteral("content-type"),
      QByteArrayLiteral("content-length"),
      QByteArrayLiteral("content-range"),
      QByteArrayLiteral("content-encoding"),
      QByteArrayLiteral("date"),
      QByteArrayLiteral("vary"),
      QByteArrayLiteral("server"),
  };
  for (const QByteArray& known : names)
    if (QByteArrayView(known) == name) return known;
  return {};
}

// The values most answers of the backend carry (content types, connection
// and transfer codings), shared likewise (null for any other value).
QByteArray sharedValue(QByteArrayView value) {
  static const QByteArray values[] = {
      QByteArrayLiteral("application/json; charset=utf-8"),
      QByteArrayLiteral("application/json"),
      QByteArrayLiteral("application/vnd.pgrst.object+json; charset=utf-8"),
      QByteArrayLiteral("keep-alive"),
      QByteArrayLiteral("chunked"),
      QByteArrayLiteral("Accept-Encoding"),
  };
  for (const QByteArray& known : values)
    if (QByteArrayView(known) == value) return known;
  return {};
}

long wholeSecondsAtLeastOne(std::chrono::milliseconds d) {
  const auto s = std::chrono::ceil<std::chrono::seconds>(d).count();
  return static_cast<long>(std::max<long long>(s, 1));
}

}  // namespace

std::shared_ptr<CurlTransfer> CurlTransfer::create(HttpRequest request, const CurlTransferSettings& settings,
                                                   CURLSH* share, const std::shared_ptr<CurlMultiDriver>& driver) {
  // One block for the transfer and its count.
  auto t = std::make_shared<CurlTransfer>(Private{}, std::move(request), driver);
  t->setUp(settings, share);
  std::weak_ptr<CurlTransfer> weak = t;
  t->body_->setOnCancel([weak] {
    if (auto self = weak.lock()) self->cancelledByConsumer();
  });
  return t;
}

CurlTransfer::CurlTransfer(Private, HttpRequest request, std::shared_ptr<CurlMultiDriver> driver)
    : request_(std::move(request)),
      url_(request_.url),
      driver_(driver),
      rawDriver_(driver.get()),
      body_(std::make_shared<BodyStream>()) {}

CurlTransfer::~CurlTransfer() {
  release();
}

void CurlTransfer::setUp(const CurlTransferSettings& settings, CURLSH* share) {
  handle_ = rawDriver_ ? rawDriver_->takeEasy() : std::make_unique<CurlEasyHandle>();
  if (!handle_ || !*handle_) throw ClientError(QStringLiteral("Could not start the request"), url_);
  easy_ = handle_->easy();

  const QByteArray& method = request_.method;
  const bool isHead = method == "HEAD";
  const bool hasBody = !isHead && (request_.kind != HttpRequest::Kind::Plain || !request_.body.isEmpty() ||
                                   method == "POST" || method == "PUT" || method == "PATCH");
  CurlRequestShape shape;
  shape.method = method;
  shape.https = url_.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
  shape.hasBody = hasBody;
  shape.followRedirects = request_.followRedirects;
  shape.maxRedirects = std::max(request_.maxRedirects, 0);
  shape.persistentConnection = request_.persistentConnection;
  shape.connectTimeout = settings.connectTimeout;
  shape.idleTimeout = settings.idleTimeout;
  const bool plain = request_.kind == HttpRequest::Kind::Plain;
  // A handle last set up for a plain request of the same shape has every
  // option right but the request's own; any other is reset and set up in full.
  const bool sameShape = plain && handle_->shape() == shape;
  handle_->setShape(std::nullopt);  // until this set-up has succeeded
  if (!sameShape) {
    handle_->reset();
    setUpOptions(shape, share);
  }

  // What changes from one request to the next.
  check(curlApi().easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_), url_);
  check(handle_->setUrl(url_), url_);
  check(curlApi().easy_setopt(easy_, CURLOPT_HEADERDATA, this), url_);
  check(curlApi().easy_setopt(easy_, CURLOPT_WRITEDATA, this), url_);
  check(curlApi().easy_setopt(easy_, CURLOPT_PREREQDATA, this), url_);
  if (hasBody) setUpBody();
  setUpHeaders(hasBody);
  if (plain) handle_->setShape(std::move(shape));
}

void CurlTransfer::setUpOptions(const CurlRequestShape& shape, CURLSH* share) {
  // Never anything but HTTP, also not through a redirect.
  check(curlApi().easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https"), url_);
  check(curlApi().easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"), url_);
  check(curlApi().easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L), url_);
  check(curlApi().easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader), url_);
  check(curlApi().easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onWrite), url_);
  check(curlApi().easy_setopt(easy_, CURLOPT_PREREQFUNCTION, &CurlTransfer::onPrereq), url_);
  if (rawDriver_) {
    // The pool outlives its connections; a transfer may not.
    check(curlApi().easy_setopt(easy_, CURLOPT_CLOSESOCKETFUNCTION, &CurlMultiDriver::onCloseSocket), url_);
    check(curlApi().easy_setopt(easy_, CURLOPT_CLOSESOCKETDATA, rawDriver_), url_);
    check(curlApi().easy_setopt(easy_, CURLOPT_OPENSOCKETFUNCTION, &CurlMultiDriver::onOpenSocket), url_);
    check(curlApi().easy_setopt(easy_, CURLOPT_OPENSOCKETDATA, rawDriver_), url_);
  }
  check(curlApi().easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(shape.connectTimeout.count())), url_);
  check(curlApi().easy_setopt(easy_, CURLOPT_MAXAGE_CONN, wholeSecondsAtLeastOne(shape.idleTimeout)), url_);
  // HTTP/2 where a TLS server offers it; a libcurl without HTTP/2 stays on 1.1.
  curlApi().easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  if (shape.https) {
    // Wait for a connection that may multiplex rather than open one more.
    check(curlApi().easy_setopt(easy_, CURLOPT_PIPEWAIT, 1L), url_);
  }
  check(curlApi().easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L), url_);
  check(curlApi().easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, shape.followRedirects ? 1L : 0L), url_);
  check(curlApi().easy_setopt(easy_, CURLOPT_MAXREDIRS, static_cast<long>(shape.maxRedirects)), url_);
  if (!shape.persistentConnection) check(curlApi().easy_setopt(easy_, CURLOPT_FORBID_REUSE, 1L), url_);
  if (share) check(curlApi().easy_setopt(easy_, CURLOPT_SHARE, share), url_);
#ifdef Q_OS_WIN
  curlApi().easy_setopt(easy_, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
#endif

  const QByteArray& method = shape.method;
  if (method == "HEAD") {
    check(curlApi().easy_setopt(easy_, CURLOPT_NOBODY, 1L), url_);
  } else if (!shape.hasBody) {
    check(curlApi().easy_setopt(easy_, CURLOPT_HTTPGET, 1L), url_);
    if (method != "GET") check(curlApi().easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.constData()), url_);
  } else if (method != "POST") {
    // libcurl keeps its own copy; the body options come with the request.
    check(curlApi().easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.constData()), url_);
  }
}

void CurlTransfer::setUpBody() {
  switch (request_.kind) {
    case HttpRequest::Kind::Plain:
      // libcurl reads the bytes in place; request_ keeps them alive and unchanged.
      check(curlApi().easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size())), url_);
      check(curlApi().easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.constData()), url_);
      return;

    case HttpRequest::Kind::Streamed: {
      bodyLength_ = request_.bodyLength;
      if (const auto& device = request_.bodyDevice) {
        deviceStart_ = device->pos();
        // A file or buffer knows its length even when the caller left it open.
        if (bodyLength_ < 0 && !device->isSequential())
          bodyLength_ = std::max<qint64>(device->size() - deviceStart_, 0);
      } else if (!request_.bodyGenerator) {
        bodyLength_ = 0;
      }
      check(curlApi().easy_setopt(easy_, CURLOPT_POST, 1L), url_);
      check(curlApi().easy_setopt(easy_, CURLOPT_READFUNCTION, &CurlTransfer::onRead), url_);
      check(curlApi().easy_setopt(easy_, CURLOPT_READDATA, this), url_);
      check(curlApi().easy_setopt(easy_, CURLOPT_SEEKFUNCTION, &CurlTransfer::onSeek), url_);
      check(curlApi().easy_setopt(easy_, CURLOPT_SEEKDATA, this), url_);
      // -1 makes libcurl send the body chunked.
      check(curlApi().easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodyLength_)), url_);
      return;
    }

    case HttpRequest::Kind::Multipart: {
      mime_ = curlApi().mime_init(easy_);
      if (!mime_) throw ClientError(QStringLiteral("Out of memory"), url_);
      for (const MultipartPart& p : request_.parts) {
        curl_mimepart* part = curlApi().mime_addpart(mime_);
        if (!part) throw ClientError(QStringLiteral("Out of memory"), url_);
        check(curlApi().mime_name(part, p.name.constData()), url_);
        check(curlApi().mime_data(part, p.data.constData(), static_cast<size_t>(p.data.size())), url_);
        if (!p.filename.isEmpty()) check(curlApi().mime_filename(part, p.filename.constData()), url_);
        if (!p.contentType.isEmpty()) check(curlApi().mime_type(part, p.contentType.constData()), url_);
      }
      check(curlApi().easy_setopt(easy_, CURLOPT_MIMEPOST, mime_), url_);
      return;
    }
  }
}

void CurlTransfer::setUpHeaders(bool hasBody) {
  auto is = [](const QByteArray& name, QByteArrayView other) {
    return QByteArrayView(name).compare(other, Qt::CaseInsensitive) == 0;
  };
  // The request carries exactly the caller's fields: none of libcurl's defaults.
  unsigned suppressed = CurlEasyHandle::Expect | CurlEasyHandle::Accept;
  if (hasBody && request_.kind != HttpRequest::Kind::Multipart) suppressed |= CurlEasyHandle::ContentType;
  for (const auto& field : request_.headers.fields()) {
    const QByteArray& name = field.first;
    if (is(name, "Expect")) suppressed &= ~unsigned(CurlEasyHandle::Expect);
    if (is(name, "Accept")) suppressed &= ~unsigned(CurlEasyHandle::Accept);
    if (is(name, "Content-Type")) suppressed &= ~unsigned(CurlEasyHandle::ContentType);
  }
  check(handle_->setHeaders(request_.headers.fields(), suppressed), url_);
}

// --- libcurl callbacks: collect only; never resume anyone from here. ---

size_t CurlTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
  const size_t length = size * count;
  try {
    static_cast<CurlTransfer*>(self)->headerLine(QByteArrayView(data, static_cast<qsizetype>(length)));
  } catch (...) {
    return 0;
  }
  return length;
}

size_t CurlTransfer::onWrite(char* data, size_t size, size_t count, void* self) {
  const size_t length = size * count;
  auto* t = static_cast<CurlTransfer*>(self);
  try {
    t->pendingBody_.append(data, static_cast<qsizetype>(length));
    t->markDirty();
  } catch (...) {
    return 0;
  }
  return length;
}

size_t CurlTransfer::onRead(char* buffer, size_t size, size_t count, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  try {
    return t->readBody(buffer, size * count);
  } catch (...) {
    t->uploadError_ = std::current_exception();
    return CURL_READFUNC_ABORT;
  }
}

int CurlTransfer::onSeek(void* self, curl_off_t offset, int origin) {
  if (origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
  try {
    return static_cast<CurlTransfer*>(self)->rewindBody(offset) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_CANTSEEK;
  } catch (...) {
    return CURL_SEEKFUNC_FAIL;
  }
}

int CurlTransfer::onPrereq(void* self, char*, char*, int, int) {
  auto* t = static_cast<CurlTransfer*>(self);
  // A second request with no answer in between is libcurl's own resend after
  // a dead kept-alive connection (a redirect always has an answer before it).
  // No request goes out again behind the caller's back, not even a read: it
  // fails as the dropped connection it met, and the caller's retry rules
  // decide whether, when and on which connections it is sent once more.
  if (t->headerBlocksAtPrereq_ >= 0 && t->headerBlocksAtPrereq_ == t->headerBlocks_) {
    t->refusedResend_ = true;
    return CURL_PREREQFUNC_ABORT;
  }
  t->headerBlocksAtPrereq_ = t->headerBlocks_;
  t->connected_ = true;
  return CURL_PREREQFUNC_OK;
}

void CurlTransfer::headerLine(QByteArrayView line) {
  if (final_) return;  // trailers of a chunked body
  while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r')) line.chop(1);
  if (line.isEmpty()) {
    ++headerBlocks_;
    headerBlockEnded();
    return;
  }
  if (line.startsWith("HTTP/")) {  // status line: a new block begins
    fields_.clear();
    return;
  }
  if (line.front() == ' ' || line.front() == '\t') {  // obsolete line folding
    if (!fields_.isEmpty()) {
      QByteArray& value = fields_.last().second;
      value += ' ';
      value += line.trimmed();
    }
    return;
  }
  const qsizetype colon = line.indexOf(':');
  if (colon <= 0) return;
  // Room for a usual answer's fields at once rather than growing line by line.
  if (fields_.isEmpty()) fields_.reserve(12);
  const QByteArrayView nameText = line.first(colon).trimmed();
  const QByteArrayView valueText = line.sliced(colon + 1).trimmed();
  // Else what a recent answer of the pool carried (a range, a length, a
  // server's own field), else a copy of its own.
  auto own = [this](QByteArrayView text) { return rawDriver_ ? rawDriver_->recentField(text) : text.toByteArray(); };
  QByteArray name = sharedName(nameText);
  if (name.isNull()) name = own(nameText);
  QByteArray value = sharedValue(valueText);
  if (value.isNull()) value = own(valueText);
  fields_.append({std::move(name), std::move(value)});
}

void CurlTransfer::headerBlockEnded() {
  long code = 0;
  curlApi().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  if (code >= 100 && code < 200) {  // interim answer: the real one follows
    fields_.clear();
    return;
  }
  Block block;
  block.status = static_cast<int>(code);
  block.headers = HttpHeaders(std::exchange(fields_, {}));
  block.url = url_;
  if (lastHop_) {  // after a redirect: the URL it led to
    char* effective = nullptr;
    curlApi().easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective);
    if (effective) block.url = QUrl::fromEncoded(QByteArray(effective));
  }
  // libcurl follows every 3xx that names a target; its body is skipped.
  if (request_.followRedirects && code >= 300 && code < 400 && !block.headers.valueOr("Location").trimmed().isEmpty()) {
    lastHop_ = std::move(block);
    return;
  }
  final_ = std::move(block);
  markDirty();
}

size_t CurlTransfer::readBody(char* buffer, size_t capacity) {
  qint64 want = static_cast<qint64>(capacity);
  if (bodyLength_ >= 0) {
    want = std::min(want, bodyLength_ - bodySent_);
    if (want <= 0) return 0;
  }
  qint64 got = 0;
  if (const auto& device = request_.bodyDevice) {
    got = device->read(buffer, want);
    if (got < 0) throw ClientError(QStringLiteral("Failed to read the request body"), url_);
  } else if (request_.bodyGenerator) {
    while (genOffset_ >= genChunk_.size() && !genEnded_) {
      genChunk_ = request_.bodyGenerator();
      genOffset_ = 0;
      genEnded_ = genChunk_.isEmpty();
    }
    got = std::min<qint64>(want, genChunk_.size() - genOffset_);
    if (got > 0) {
      std::memcpy(buffer, genChunk_.constData() + genOffset_, static_cast<size_t>(got));
      genOffset_ += got;
    }
    // Bytes past the declared length would be read as the start of another request.
    if (bodyLength_ >= 0 && bodySent_ + got == bodyLength_ && genOffset_ < genChunk_.size())
      throw ClientError(QStringLiteral("The request body is longer than its declared length"), url_);
  }
  if (got == 0 && bodyLength_ >= 0 && bodySent_ < bodyLength_)
    throw ClientError(QStringLiteral("The request body ended before its declared length"), url_);
  bodySent_ += got;
  return static_cast<size_t>(got);
}

bool CurlTransfer::rewindBody(curl_off_t offset) {
  if (const auto& device = request_.bodyDevice) {
    if (device->isSequential() || !device->seek(deviceStart_ + offset)) return false;
    bodySent_ = offset;
    return true;
  }
  // A generator cannot go back; it is fine only when nothing was taken yet.
  return offset == 0 && bodySent_ == 0 && genChunk_.isEmpty() && !genEnded_;
}

void CurlTransfer::markDirty() {
  if (dirty_ || !rawDriver_) return;
  dirty_ = true;
  rawDriver_->markDirty(shared_from_this());
}

// --- Driver side. ---

void CurlTransfer::respond() {
  responded_ = true;
  HttpResponse r;
  r.status = final_->status;
  r.headers = final_->headers;
  r.finalUrl = final_->url;
  r.body = body_;
  auto response = response_;  // completing resumes the sender, which may drop us
  response.complete(std::move(r));
}

void CurlTransfer::deliver() {
  dirty_ = false;
  // A transfer libcurl has finished settles later in this same turn and
  // answers then, with its whole body in place.
  if (settled_ || result_ || !final_) return;
  auto keep = shared_from_this();
  // The body that came with the headers is in place before the sender runs:
  // its read finds it rather than waiting for it.
  if (!pendingBody_.isEmpty()) body_->push(std::exchange(pendingBody_, {}));
  if (!responded_) respond();
}

void CurlTransfer::collect(CURLcode code) {
  result_ = code;
  if (code != CURLE_OK) {
    if (uploadError_) {
      resultError_ = uploadError_;
    } else if (refusedResend_) {
      resultError_ = std::make_exception_ptr(SocketError(
          SocketError::Reason::ClosedEarly, QStringLiteral("Connection closed before full header was received"), url_));
    } else {
      CurlFailure f;
      f.code = code;
      f.url = url_;
      f.connected = connected_;
      curlApi().easy_getinfo(easy_, CURLINFO_OS_ERRNO, &f.osErrno);
      curlApi().easy_getinfo(easy_, CURLINFO_REDIRECT_COUNT, &f.redirectCount);
      f.detail = QByteArray(errorBuffer_);
      resultError_ = mapCurlError(f);
    }
  }
  release();
}

void CurlTransfer::settle() {
  if (settled_ || !result_) return;
  auto keep = shared_from_this();
  if (!final_ && *result_ == CURLE_OK && lastHop_) final_ = std::move(lastHop_);
  if (!responded_ && !final_) {
    settled_ = true;
    auto response = response_;
    // libcurl takes a connection that ends inside the headers for a finished transfer.
    response.fail(resultError_ ? resultError_
                               : std::make_exception_ptr(SocketError(
                                     SocketError::Reason::ClosedEarly,
                                     QStringLiteral("Connection closed before full header was received"), url_)));
    return;
  }
  settled_ = true;
  // The body ends before an answer still owed goes out: a small answer's
  // reader then takes all of it at once.
  if (!pendingBody_.isEmpty()) body_->push(std::exchange(pendingBody_, {}));
  if (resultError_) {
    body_->fail(resultError_);
  } else {
    body_->finish();
  }
  if (!responded_) respond();
}

void CurlTransfer::release() {
  easy_ = nullptr;
  if (auto handle = std::move(handle_)) {
    if (auto driver = driver_.lock()) driver->giveBackEasy(std::move(handle));
  }
  if (mime_) {
    curlApi().mime_free(mime_);
    mime_ = nullptr;
  }
  rawDriver_ = nullptr;
  // Nothing will read the request body again.
  request_.body.clear();
  request_.bodyDevice.reset();
  request_.bodyGenerator = nullptr;
  request_.parts.clear();
  genChunk_.clear();
  genOffset_ = 0;
}

void CurlTransfer::failWith(std::exception_ptr error, bool later) {
  if (settled_) return;
  settled_ = true;
  auto fail = [response = response_, body = body_, responded = responded_, error]() mutable {
    if (responded) {
      body->fail(error);
    } else {
      response.fail(error);
    }
  };
  if (later && QCoreApplication::instance()) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fail), Qt::QueuedConnection);
  } else {
    fail();
  }
}

void CurlTransfer::cancelledByConsumer() {
  if (auto driver = driver_.lock()) driver->abort(this, std::make_exception_ptr(AbortedError(url_)));
}

}  // namespace qor::net::detail
