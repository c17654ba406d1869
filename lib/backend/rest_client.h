#pragma once

#include "lib/backend/backend_config.h"
#include "lib/backend/rest_table.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace qor::backend {

// The REST interface of the backend (PostgREST, schema "public"): tables and
// remote procedures. A small value: copy it freely. `transport` (not owned)
// is the header layer, which adds the key and the bearer token.
class RestClient {
 public:
  RestClient(const BackendConfig& config, net::HttpClient* transport);

  RestTable from(QString table) const { return RestTable(http_, restUrl_, std::move(table)); }

  // POST /rest/v1/rpc/<function> with the named arguments ({} when none).
  // The answer is any JSON value (object, array, scalar or null; null for an
  // empty body); error answers throw RestError.
  QCoro::Task<QJsonValue> rpc(QString function, QJsonObject args = {}) const;
  // The same call, its answer's body as it came, for a caller that reads
  // a large answer straight from its bytes; error answers throw RestError.
  QCoro::Task<QByteArray> rpcBytes(QString function, QJsonObject args = {}) const;

  const QUrl& url() const { return restUrl_; }

 private:
  static QCoro::Task<QJsonValue> callRpc(net::HttpClient* http, QUrl restUrl, QString function, QJsonObject args);
  static QCoro::Task<QByteArray> callRpcBytes(net::HttpClient* http, QUrl restUrl, QString function, QJsonObject args);

  net::HttpClient* http_;
  QUrl restUrl_;
};

}  // namespace qor::backend
