/*
 * Implements an ordered header list and a body stream that passes chunks from a producer to a
 * reader. The producer calls push(), then finish() or fail(); both ways of reading wait on the
 * shared completer waiting_, which push() and finish() complete. Buffered chunks are delivered
 * before an error or the end is reported, except after cancel(), which drops them.
 */
#include "lib/net/http_types.h"

#include "lib/net/net_errors.h"

namespace qor::net {

namespace {
bool sameName(const QByteArray& a, QByteArrayView b) {
  return QByteArrayView(a).compare(b, Qt::CaseInsensitive) == 0;
}
}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<QPair<QByteArray, QByteArray>> fields) : fields_(fields) {}

void HttpHeaders::set(const QByteArray& name, const QByteArray& value) {
  // Removing first leaves exactly one field of this name, now at the end of the list.
  remove(name);
  fields_.append({name, value});
}

void HttpHeaders::add(const QByteArray& name, const QByteArray& value) {
  fields_.append({name, value});
}

void HttpHeaders::remove(QByteArrayView name) {
  fields_.removeIf([&](const auto& f) { return sameName(f.first, name); });
}

bool HttpHeaders::contains(QByteArrayView name) const {
  return value(name).has_value();
}

std::optional<QByteArray> HttpHeaders::value(QByteArrayView name) const {
  for (const auto& f : fields_)
    if (sameName(f.first, name)) return f.second;
  return std::nullopt;
}

QByteArray HttpHeaders::valueOr(QByteArrayView name, const QByteArray& fallback) const {
  auto v = value(name);
  return v ? *v : fallback;
}

HttpRequest HttpRequest::plain(QByteArray method, QUrl url, QByteArray body, HttpHeaders headers) {
  HttpRequest r;
  r.method = std::move(method);
  r.url = std::move(url);
  r.body = std::move(body);
  r.headers = std::move(headers);
  return r;
}

BodyStream::~BodyStream() = default;

std::shared_ptr<BodyStream> BodyStream::fromBytes(QByteArray bytes) {
  auto s = std::make_shared<BodyStream>();
  if (!bytes.isEmpty()) s->push(std::move(bytes));
  s->finish();
  return s;
}

void BodyStream::push(QByteArray chunk) {
  if (finished_ || cancelled_ || chunk.isEmpty()) return;
  if (!hasFront_) {
    front_ = std::move(chunk);
    hasFront_ = true;
  } else {
    more_.push_back(std::move(chunk));
  }
  if (waiting_) {
    // Taken out and cleared before completing, so that a reader that waits again gets a new
    // completer and not this used one.
    auto w = std::move(*waiting_);
    waiting_.reset();
    w.complete();
  }
}

QByteArray BodyStream::takeChunk() {
  QByteArray c = std::move(front_);
  front_ = QByteArray();
  // With front_ A and more_ [B, C], the first call returns A and moves B to the front with
  // moreHead_ at 1. The next returns B and moves C up; moreHead_ then equals the size, so the
  // vector is cleared and its capacity reused.
  hasFront_ = moreHead_ < more_.size();
  if (hasFront_) {
    front_ = std::move(more_[moreHead_++]);
    if (moreHead_ == more_.size()) {
      more_.clear();
      moreHead_ = 0;
    }
  }
  return c;
}

void BodyStream::finish() {
  if (finished_) return;
  finished_ = true;
  if (waiting_) {
    auto w = std::move(*waiting_);
    waiting_.reset();
    w.complete();
  }
}

void BodyStream::fail(std::exception_ptr error) {
  if (finished_) return;
  // Stored before finish() wakes the reader, which looks at error_ once it sees the end.
  error_ = std::move(error);
  finish();
}

void BodyStream::cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  front_ = QByteArray();
  hasFront_ = false;
  more_.clear();
  moreHead_ = 0;
  // A body that had already ended keeps its outcome; otherwise readers get AbortedError.
  if (!finished_) {
    error_ = std::make_exception_ptr(AbortedError());
    finish();
  }
  if (auto fn = std::move(onCancel_)) fn();
}

QCoro::Task<std::optional<QByteArray>> BodyStream::next() {
  // Checked again after each wake-up, since another reader on the same completer may have taken
  // the chunk.
  while (!hasChunk() && !finished_) {
    if (!waiting_) waiting_.emplace();
    auto w = *waiting_;
    co_await w;
  }
  if (hasChunk()) co_return takeChunk();
  if (error_) std::rethrow_exception(error_);
  co_return std::nullopt;
}

QCoro::Task<QByteArray> BodyStream::readAll() {
  // Passes no ownership, so the caller must keep the stream alive until the task ends.
  return collectAll(nullptr, this);
}

QCoro::Task<QByteArray> BodyStream::readAllOf(std::shared_ptr<BodyStream> stream) {
  // Read before the move: arguments are evaluated in no fixed order, so get() inside the call
  // could see an emptied pointer.
  BodyStream* raw = stream.get();
  return collectAll(std::move(stream), raw);
}

QCoro::Task<QByteArray> BodyStream::collectAll(std::shared_ptr<BodyStream> keep, BodyStream* stream) {
  Q_UNUSED(keep);  // only held, for the frame's lifetime
  QByteArray all;
  if (!stream) co_return all;
  for (;;) {
    // The first chunk is taken over as it is; later ones are appended.
    while (stream->hasChunk()) all += stream->takeChunk();
    if (stream->finished_) break;
    if (!stream->waiting_) stream->waiting_.emplace();
    auto w = *stream->waiting_;
    co_await w;
  }
  // On failure the bytes collected so far are dropped.
  if (stream->error_) std::rethrow_exception(stream->error_);
  co_return all;
}

QCoro::Task<QByteArray> HttpResponse::readAll() const {
  return BodyStream::readAllOf(body);
}

HttpClient::~HttpClient() = default;

}  // namespace qor::net
