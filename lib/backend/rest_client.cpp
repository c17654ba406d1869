/*
 * Calls remote procedures by POST and returns the answer as JSON or as raw bytes. The JSON path is
 * built on the bytes path, so the name check, the headers and the error statuses are handled in
 * one place.
 */
#include "lib/backend/rest_client.h"

#include "lib/backend/backend_wire.h"
#include "lib/backend/rest_result.h"

#include <stdexcept>

namespace qor::backend {

RestClient::RestClient(const BackendConfig& config, net::HttpClient* transport)
    : http_(transport), restUrl_(config.restUrl()) {
  if (!http_) throw std::invalid_argument("RestClient needs a transport");
}

// The coroutines are static and take the URL by value, so a call in flight does not depend on this
// RestClient; the transport must still outlive it.
QCoro::Task<QJsonValue> RestClient::rpc(QString function, QJsonObject args) const {
  return callRpc(http_, restUrl_, std::move(function), std::move(args));
}

QCoro::Task<QByteArray> RestClient::rpcBytes(QString function, QJsonObject args) const {
  return callRpcBytes(http_, restUrl_, std::move(function), std::move(args));
}

QCoro::Task<QJsonValue> RestClient::callRpc(net::HttpClient* http, QUrl restUrl, QString function, QJsonObject args) {
  QCoro::Task<QByteArray> call = callRpcBytes(http, std::move(restUrl), std::move(function), std::move(args));
  const QByteArray body = co_await std::move(call);
  // JSON is tried first; a blank body then becomes null, and other text is returned as a string
  // rather than lost.
  if (auto parsed = wire::parseJson(body)) co_return *parsed;
  if (body.trimmed().isEmpty()) co_return QJsonValue(QJsonValue::Null);
  co_return QJsonValue(QString::fromUtf8(body));
}

QCoro::Task<QByteArray> RestClient::callRpcBytes(net::HttpClient* http, QUrl restUrl, QString function,
                                                 QJsonObject args) {
  // Being inside a coroutine, this throw reaches the caller when the task is awaited.
  if (function.isEmpty() || wire::isDotSegment(function)) throw std::invalid_argument("invalid procedure name");
  const QUrl url = wire::appendSegments(restUrl, {QByteArrayLiteral("rpc"), wire::encodeSegment(function)});
  net::HttpRequest request = net::HttpRequest::plain("POST", url, wire::toJson(args));
  request.headers.set("Content-Profile", "public");
  request.headers.set("Content-Type", "application/json");
  net::HttpResponse response = co_await http->send(std::move(request));
  QByteArray body = co_await response.readAll();
  // The body is read before the status is judged, because the error is built from it.
  if (!wire::isSuccess(response.status)) throw restErrorFromResponse(response.status, body);
  co_return body;
}

}  // namespace qor::backend
