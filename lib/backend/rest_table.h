#pragma once

#include "lib/backend/rest_query.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

namespace qor::backend {

// A table (or view) of the REST interface: where reads and writes start.
//   rest.from("teams").insert(row).select("id").single()
//   rest.from("riders").update({{"bio", text}}).eq("id", id)
class RestTable {
 public:
  // A read of these columns (all by default).
  RestQuery select(QString columns = QStringLiteral("*")) const;
  // POST of one object or an array of objects; add .select(...) to get rows back.
  RestQuery insert(QJsonValue rows) const;
  // An insert that resolves conflicts on `onConflict` by merging or ignoring.
  RestQuery upsert(QJsonValue rows, UpsertOptions options = {}) const;
  // PATCH of the filtered rows; needs at least one filter.
  RestQuery update(QJsonObject values) const;
  // DELETE of the filtered rows; needs at least one filter.
  RestQuery remove() const;

  const QString& name() const { return table_; }

 private:
  friend class RestClient;
  RestTable(net::HttpClient* http, QUrl restUrl, QString table);
  RestQuery start(RestQuery::Action action) const { return RestQuery(http_, restUrl_, table_, action); }

  net::HttpClient* http_;
  QUrl restUrl_;
  QString table_;
};

}  // namespace qor::backend
