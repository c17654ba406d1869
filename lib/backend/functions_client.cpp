#include "lib/backend/functions_client.h"

#include "lib/backend/backend_errors.h"
#include "lib/backend/backend_wire.h"

#include <stdexcept>

namespace qor::backend {

namespace {

QJsonValue detailsOf(const QByteArray& body) {
  if (auto parsed = wire::parseJson(body)) return *parsed;
  if (body.trimmed().isEmpty()) return QJsonValue(QJsonValue::Null);
  return QString::fromUtf8(body);
}

QByteArray mediaType(const net::HttpHeaders& headers) {
  QByteArray type = headers.valueOr("Content-Type");
  const qsizetype semicolon = type.indexOf(';');
  if (semicolon >= 0) type.truncate(semicolon);
  return type.trimmed().toLower();
}

FunctionResponse::BodyKind kindOf(const QByteArray& type) {
  if (type == "application/json" || type.endsWith("+json")) return FunctionResponse::BodyKind::Json;
  if (type.isEmpty() || type.startsWith("text/") || type == "application/xml" || type.endsWith("+xml") ||
      type == "application/x-www-form-urlencoded")
    return FunctionResponse::BodyKind::Text;
  return FunctionResponse::BodyKind::Bytes;
}

}  // namespace

FunctionsClient::FunctionsClient(const BackendConfig& config, net::HttpClient* transport)
    : http_(transport), functionsUrl_(config.functionsUrl()) {
  if (!http_) throw std::invalid_argument("FunctionsClient needs a transport");
}

QCoro::Task<FunctionResponse> FunctionsClient::invoke(QString name, QJsonValue body, net::HttpHeaders headers) const {
  return call(http_, functionsUrl_, std::move(name), std::move(body), std::move(headers));
}

QCoro::Task<FunctionResponse> FunctionsClient::call(net::HttpClient* http, QUrl functionsUrl, QString name,
                                                    QJsonValue body, net::HttpHeaders headers) {
  // A name may have sub-paths ("coach/chat"); each segment is encoded.
  QByteArrayList segments;
  for (const QString& segment : name.split(QLatin1Char('/'))) {
    if (segment.isEmpty() || wire::isDotSegment(segment)) throw std::invalid_argument("invalid edge function name");
    segments.append(wire::encodeSegment(segment));
  }
  net::HttpRequest request = net::HttpRequest::plain("POST", wire::appendSegments(functionsUrl, segments));
  request.headers = std::move(headers);
  if (!body.isUndefined()) {
    request.body = wire::toJson(body);
    if (!request.headers.contains("Content-Type")) request.headers.set("Content-Type", "application/json");
  }

  net::HttpResponse response;
  QByteArray bytes;
  try {
    response = co_await http->send(std::move(request));
    bytes = co_await response.readAll();
  } catch (const AuthError&) {
    throw;  // the session could not be refreshed: not a transport failure
  } catch (const std::exception& e) {
    const QString text = errorText(e);
    throw FunctionError(FunctionError::Kind::Fetch, 0, text, text);
  }

  const QByteArray relay = response.headers.valueOr("x-relay-error").trimmed().toLower();
  if (relay == "true") throw FunctionError(FunctionError::Kind::Relay, response.status, detailsOf(bytes));
  if (!wire::isSuccess(response.status))
    throw FunctionError(FunctionError::Kind::Http, response.status, detailsOf(bytes));

  FunctionResponse out;
  out.status = response.status;
  out.headers = response.headers;
  out.kind = kindOf(mediaType(response.headers));
  out.bytes = bytes;
  switch (out.kind) {
    case FunctionResponse::BodyKind::Json:
      if (auto parsed = wire::parseJson(bytes)) {
        out.data = *parsed;
      } else if (bytes.trimmed().isEmpty()) {
        out.data = QJsonValue(QJsonValue::Null);
      } else {
        // Labelled JSON but not JSON: hand over the text rather than fail a call that worked.
        out.kind = FunctionResponse::BodyKind::Text;
        out.data = QString::fromUtf8(bytes);
      }
      break;
    case FunctionResponse::BodyKind::Text:
      out.data = QString::fromUtf8(bytes);
      break;
    case FunctionResponse::BodyKind::Bytes:
      out.data = QJsonValue(QJsonValue::Undefined);
      break;
  }
  co_return out;
}

}  // namespace qor::backend
