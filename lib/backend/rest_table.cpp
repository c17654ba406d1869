/*
 * Starts each query by setting the action and, for writes, the body directly on a fresh RestQuery,
 * whose later steps then work on copies. Nothing is sent here; the request is built only when the
 * query runs.
 */
#include "lib/backend/rest_table.h"

namespace qor::backend {

RestTable::RestTable(net::HttpClient* http, QUrl restUrl, QString table)
    : http_(http), restUrl_(std::move(restUrl)), table_(std::move(table)) {}

RestQuery RestTable::select(QString columns) const {
  return start(RestQuery::Action::Read).select(std::move(columns));
}

RestQuery RestTable::insert(QJsonValue rows) const {
  RestQuery q = start(RestQuery::Action::Insert);
  q.body_ = std::move(rows);
  return q;
}

RestQuery RestTable::upsert(QJsonValue rows, UpsertOptions options) const {
  RestQuery q = start(RestQuery::Action::Upsert);
  q.body_ = std::move(rows);
  q.duplicates_ = options.duplicates;
  // withParam returns a changed copy, so the result must be assigned back. "a, b" is sent as
  // "a,b".
  if (!options.onConflict.isEmpty())
    q = q.withParam(QStringLiteral("on_conflict"), stripSelectWhitespace(options.onConflict));
  return q;
}

RestQuery RestTable::update(QJsonObject values) const {
  RestQuery q = start(RestQuery::Action::Update);
  q.body_ = std::move(values);
  return q;
}

RestQuery RestTable::remove() const {
  return start(RestQuery::Action::Delete);
}

}  // namespace qor::backend
