#pragma once

#include "lib/backend/backend_config.h"
#include "lib/net/http_types.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace qor::backend {

// The 2xx answer of an edge function, read by its content type.
struct FunctionResponse {
  enum class BodyKind { Json, Text, Bytes };
  int status = 0;
  net::HttpHeaders headers;
  BodyKind kind = BodyKind::Text;
  // Json: the parsed value (null for an empty body); Text: the text as a
  // string; Bytes: undefined (see `bytes`).
  QJsonValue data;
  QByteArray bytes;  // the raw body, always
};

// The backend's edge functions. A small value: copy it freely. `transport`
// (not owned) is the header layer.
class FunctionsClient {
 public:
  FunctionsClient(const BackendConfig& config, net::HttpClient* transport);

  // POST /functions/v1/<name>. A defined body goes out as JSON with
  // Content-Type application/json (unless `headers` names another); an
  // undefined one sends no body. `headers` go out as given, before the
  // header layer adds what is missing.
  // Failures, all FunctionError: the request could not be sent or its answer
  // not read (Fetch, status 0, the original error's text as message and
  // details; a failed token refresh passes through as its AuthError); the
  // answer carries "x-relay-error: true" (Relay, checked first); any other
  // non-2xx (Http). Relay and Http carry the status and the body as details
  // (JSON when it parses, else the text, null when empty).
  QCoro::Task<FunctionResponse> invoke(QString name, QJsonValue body = QJsonValue(QJsonValue::Undefined),
                                       net::HttpHeaders headers = {}) const;

  const QUrl& url() const { return functionsUrl_; }

 private:
  static QCoro::Task<FunctionResponse> call(net::HttpClient* http, QUrl functionsUrl, QString name, QJsonValue body,
                                            net::HttpHeaders headers);

  net::HttpClient* http_;
  QUrl functionsUrl_;
};

}  // namespace qor::backend
