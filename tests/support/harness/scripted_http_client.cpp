/*
 * Answers HTTP requests from memory: send() records the request, then takes its reply from the
 * front of the queue, else from the handler, else a 404. A queued reply serves one request, so
 * replies must be queued in the order the requests will come. json() and text() build replies, and
 * jsonBody() reads a recorded request's body back.
 */
#include "tests/support/harness/scripted_http_client.h"

#include "lib/net/net_errors.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

ScriptedReply ScriptedReply::json(int status, const QJsonValue& body, net::HttpHeaders headers) {
  ScriptedReply r;
  r.status = status;
  r.headers = std::move(headers);
  if (!r.headers.contains("Content-Type")) r.headers.set("Content-Type", "application/json; charset=utf-8");
  if (body.isObject())
    r.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
  else if (body.isArray())
    r.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
  else {
    // Scalars: wrap in an array and cut the brackets off.
    QByteArray a = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact);
    // The number 42 is written as [42]; dropping the first and last byte leaves 42.
    r.body = a.mid(1, a.size() - 2);
  }
  return r;
}

ScriptedReply ScriptedReply::text(int status, QByteArray body, net::HttpHeaders headers) {
  ScriptedReply r;
  r.status = status;
  r.headers = std::move(headers);
  r.body = std::move(body);
  return r;
}

QJsonValue ScriptedHttpClient::jsonBody(const net::HttpRequest& r) {
  QByteArray b = r.body;
  QJsonParseError err{};
  QJsonDocument doc = QJsonDocument::fromJson(b, &err);
  if (err.error == QJsonParseError::NoError) {
    if (doc.isObject()) return doc.object();
    if (doc.isArray()) return doc.array();
  }
  // A bare scalar gets a second try inside brackets; an empty body becomes [] and ends as
  // Undefined.
  doc = QJsonDocument::fromJson("[" + b + "]", &err);
  if (err.error == QJsonParseError::NoError && doc.isArray() && !doc.array().isEmpty()) return doc.array().first();
  return QJsonValue(QJsonValue::Undefined);
}

QCoro::Task<net::HttpResponse> ScriptedHttpClient::send(net::HttpRequest request) {
  if (closed_) throw net::ClosedClientError(request.url);
  requests_.append(request);
  ScriptedReply reply;
  if (!queue_.empty()) {
    reply = std::move(queue_.front());
    queue_.pop_front();
  } else if (handler_) {
    reply = handler_(request);
  } else {
    reply = ScriptedReply::text(404, "not scripted");
  }
  // The reply is already chosen here, so gates opened out of order don't swap replies between
  // requests; a scripted error also waits for the gate.
  if (reply.gate) co_await *reply.gate;
  if (reply.error) std::rethrow_exception(reply.error);
  net::HttpResponse response;
  response.status = reply.status;
  response.headers = reply.headers;
  response.finalUrl = request.url;
  response.body = net::BodyStream::fromBytes(reply.body);
  co_return response;
}

void ScriptedHttpClient::close(bool force, std::function<void()> onClosed) {
  closed_ = true;
  ++closeCount_;
  lastCloseForced_ = force;
  // closed_ is already set, so a send() begun in this callback fails.
  if (onClosed) onClosed();
}

}  // namespace qor::test
