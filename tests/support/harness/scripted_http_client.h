#pragma once

#include "lib/net/http_types.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include <deque>
#include <functional>
#include <variant>

namespace qor::test {

// One answer of a ScriptedHttpClient: a response, or an error to throw.
struct ScriptedReply {
  int status = 200;
  net::HttpHeaders headers;
  QByteArray body;
  std::exception_ptr error;  // when set, send() fails with it
  // When set, send() waits for this before answering (lets a test hold a request in flight).
  std::optional<Completer<>> gate;

  static ScriptedReply json(int status, const QJsonValue& body, net::HttpHeaders headers = {});
  static ScriptedReply text(int status, QByteArray body, net::HttpHeaders headers = {});
  template <class E>
  static ScriptedReply fail(E error) {
    ScriptedReply r;
    r.error = std::make_exception_ptr(std::move(error));
    return r;
  }
};

// An in-memory HTTP client for unit tests: records every request and answers
// from a queue of replies or from a handler. Unscripted requests get 404.
class ScriptedHttpClient : public net::HttpClient {
 public:
  using Handler = std::function<ScriptedReply(const net::HttpRequest&)>;

  QCoro::Task<net::HttpResponse> send(net::HttpRequest request) override;
  void close(bool force = false, std::function<void()> onClosed = {}) override;

  void enqueue(ScriptedReply reply) { queue_.push_back(std::move(reply)); }
  void setHandler(Handler h) { handler_ = std::move(h); }

  const QList<net::HttpRequest>& requests() const { return requests_; }
  const net::HttpRequest& last() const { return requests_.last(); }
  int closeCount() const { return closeCount_; }
  bool lastCloseForced() const { return lastCloseForced_; }

  // Helpers for assertions.
  static QUrlQuery query(const net::HttpRequest& r) { return QUrlQuery(r.url); }
  static QJsonValue jsonBody(const net::HttpRequest& r);

 private:
  std::deque<ScriptedReply> queue_;
  Handler handler_;
  QList<net::HttpRequest> requests_;
  int closeCount_ = 0;
  bool lastCloseForced_ = false;
  bool closed_ = false;
};

}  // namespace qor::test
