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
  chunks_.push_back(std::move(chunk));
  if (waiting_) {
    auto w = std::move(*waiting_);
    waiting_.reset();
    w.complete();
  }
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
  error_ = std::move(error);
  finish();
}

void BodyStream::cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  chunks_.clear();
  if (!finished_) {
    error_ = std::make_exception_ptr(AbortedError());
    finish();
  }
  if (auto fn = std::move(onCancel_)) fn();
}

QCoro::Task<std::optional<QByteArray>> BodyStream::next() {
  while (chunks_.empty() && !finished_) {
    if (!waiting_) waiting_.emplace();
    auto w = *waiting_;
    co_await w;
  }
  if (!chunks_.empty()) {
    QByteArray c = std::move(chunks_.front());
    chunks_.pop_front();
    co_return c;
  }
  if (error_) std::rethrow_exception(error_);
  co_return std::nullopt;
}

QCoro::Task<QByteArray> BodyStream::readAll() {
  QByteArray all;
  while (auto chunk = co_await next()) all += *chunk;
  co_return all;
}

QCoro::Task<QByteArray> HttpResponse::readAll() const {
  if (!body) co_return QByteArray();
  auto b = body;  // keep the stream alive across suspensions
  co_return co_await b->readAll();
}

HttpClient::~HttpClient() = default;

}  // namespace qor::net
