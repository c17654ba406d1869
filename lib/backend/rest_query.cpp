/*
 * Builds a table request step by step, sends it and shapes the answer. Each builder step copies
 * the query, changes the copy and returns it, so a partly built query can be reused for several
 * requests. Parameters are held unencoded, in order, until buildRequest() validates the query and
 * assembles URL, headers and body. The three final calls differ only in the mode they pass to
 * run(), which governs how many rows are acceptable.
 */
#include "lib/backend/rest_query.h"

#include "lib/backend/backend_wire.h"

#include <QUrlQuery>

#include <stdexcept>

namespace qor::backend {

namespace {

// Asks PostgREST for one bare object instead of an array; it answers with an error when the result
// is not exactly one row.
const QByteArray kObjectAccept = QByteArrayLiteral("application/vnd.pgrst.object+json");

QString prefixed(const QString& table, const char* key) {
  return table.isEmpty() ? QString::fromLatin1(key) : table + QLatin1Char('.') + QLatin1String(key);
}

// The head flag matters for reads only; a write keeps its own method.
QByteArray methodOf(RestQuery::Action action, bool head) {
  switch (action) {
    case RestQuery::Action::Read:
      return head ? QByteArrayLiteral("HEAD") : QByteArrayLiteral("GET");
    case RestQuery::Action::Insert:
    case RestQuery::Action::Upsert:
      return QByteArrayLiteral("POST");
    case RestQuery::Action::Update:
      return QByteArrayLiteral("PATCH");
    case RestQuery::Action::Delete:
      return QByteArrayLiteral("DELETE");
  }
  return QByteArrayLiteral("GET");
}

}  // namespace

// Whitespace is dropped only outside double quotes, so a quoted name keeps its spaces: id, "full
// name" becomes id,"full name".
QString stripSelectWhitespace(const QString& columns) {
  QString out;
  out.reserve(columns.size());
  bool quoted = false;
  for (const QChar c : columns) {
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (!quoted && c.isSpace()) continue;
    out += c;
  }
  return out;
}

RestQuery::RestQuery(net::HttpClient* http, QUrl tableUrl, QString table, Action action)
    : http_(http), tableUrl_(std::move(tableUrl)), table_(std::move(table)), action_(action) {}

// Replaces the value under an existing key, so with repeated calls the last select, limit or
// offset wins while the parameter keeps its place.
RestQuery RestQuery::withParam(QString key, QString value) const {
  RestQuery q = *this;
  for (auto& p : q.params_) {
    if (p.first == key) {
      p.second = std::move(value);
      return q;
    }
  }
  q.params_.append({std::move(key), std::move(value)});
  return q;
}

// Appends without looking for an equal key, so two bounds on one column are both sent and both
// must hold. The count is what lets an update or delete pass the check in buildRequest().
RestQuery RestQuery::filter(const RestFilter& condition) const {
  RestQuery q = *this;
  q.params_.append(condition.queryItem());
  ++q.filterCount_;
  return q;
}

RestQuery RestQuery::not_(QString column, FilterOp op, RestValue value) const {
  return filter(RestFilter::compare(std::move(column), op, std::move(value)).negated());
}

// An empty list throws from anyOf(), before the filter is counted.
RestQuery RestQuery::or_(QList<RestFilter> terms, QString referencedTable) const {
  RestQuery q = *this;
  q.params_.append(RestFilter::anyOf(std::move(terms)).queryItem(referencedTable));
  ++q.filterCount_;
  return q;
}

RestQuery RestQuery::select(QString columns) const {
  RestQuery q = withParam(QStringLiteral("select"), stripSelectWhitespace(columns));
  // On a write, naming columns also asks for the changed rows back; preferHeader() then sends
  // return=representation instead of return=minimal.
  if (action_ != Action::Read) q.returnRows_ = true;
  return q;
}

// Further calls for the same table extend the sort instead of replacing it: a ascending, then b
// descending, gives a.asc.nullslast,b.desc.nullsfirst when nulls are last and first respectively.
RestQuery RestQuery::order(QString column, Order direction, Nulls nulls, QString referencedTable) const {
  const QString key = prefixed(referencedTable, "order");
  const QString term = column + (direction == Order::Asc ? QStringLiteral(".asc") : QStringLiteral(".desc")) +
                       (nulls == Nulls::First ? QStringLiteral(".nullsfirst") : QStringLiteral(".nullslast"));
  RestQuery q = *this;
  for (auto& p : q.params_) {
    if (p.first == key) {
      p.second += QLatin1Char(',') + term;
      return q;
    }
  }
  q.params_.append({key, term});
  return q;
}

RestQuery RestQuery::limit(qint64 count, QString referencedTable) const {
  return withParam(prefixed(referencedTable, "limit"), QString::number(count));
}

RestQuery RestQuery::offset(qint64 count, QString referencedTable) const {
  return withParam(prefixed(referencedTable, "offset"), QString::number(count));
}

// Both ends are inclusive, zero-based row positions sent in the Range header: 0 and 9 ask for ten
// rows.
RestQuery RestQuery::range(qint64 from, qint64 to) const {
  RestQuery q = *this;
  q.range_ = {from, to};
  return q;
}

RestQuery RestQuery::count(CountMode mode) const {
  RestQuery q = *this;
  q.count_ = mode;
  return q;
}

RestQuery RestQuery::head() const {
  RestQuery q = *this;
  q.head_ = true;
  return q;
}

// Collects the preferences into one comma-separated header, such as return=minimal,count=exact for
// an update with an exact count. A read with no count gives an empty result, and buildRequest()
// then leaves the header out.
QByteArray RestQuery::preferHeader() const {
  QByteArrayList prefs;
  if (action_ != Action::Read) prefs << (returnRows_ ? "return=representation" : "return=minimal");
  if (duplicates_)
    prefs << (*duplicates_ == Duplicates::Merge ? "resolution=merge-duplicates" : "resolution=ignore-duplicates");
  if (count_) {
    switch (*count_) {
      case CountMode::Exact:
        prefs << "count=exact";
        break;
      case CountMode::Planned:
        prefs << "count=planned";
        break;
      case CountMode::Estimated:
        prefs << "count=estimated";
        break;
    }
  }
  return prefs.join(',');
}

// All checks throw before anything is sent, so a rejected query never reaches the server.
net::HttpRequest RestQuery::buildRequest(Mode mode) const {
  if (!http_) throw std::invalid_argument("RestQuery has no HTTP client");
  if (table_.isEmpty() || wire::isDotSegment(table_)) throw std::invalid_argument("invalid table name");
  // An update or delete without a filter would change every row of the table.
  if ((action_ == Action::Update || action_ == Action::Delete) && filterCount_ == 0)
    throw std::invalid_argument("an update or delete must be filtered");

  net::HttpRequest request;
  request.method = methodOf(action_, head_);
  QUrl url = wire::appendSegments(tableUrl_, {wire::encodeSegment(table_)});
  if (!params_.isEmpty()) {
    QUrlQuery query;
    // Keys and values are encoded here, once, so characters such as & or = in user text cannot
    // split the query string.
    for (const auto& [key, value] : params_)
      query.addQueryItem(QString::fromLatin1(wire::encodeSegment(key)),
                         QString::fromLatin1(wire::encodeSegment(value)));
    url.setQuery(query);
  }
  request.url = url;

  if (action_ == Action::Read) {
    // PostgREST takes the schema from Accept-Profile on reads and from Content-Profile on writes.
    request.headers.set("Accept-Profile", "public");
  } else {
    request.headers.set("Content-Profile", "public");
    request.headers.set("Content-Type", "application/json");
  }
  const QByteArray prefer = preferHeader();
  if (!prefer.isEmpty()) request.headers.set("Prefer", prefer);
  // MaybeSingle does not ask for the object form, since no row at all would then be an error;
  // run() counts the rows itself.
  if (mode == Mode::Single) request.headers.set("Accept", kObjectAccept);
  if (range_) {
    request.headers.set("Range-Unit", "items");
    request.headers.set("Range", QByteArray::number(range_->first) + '-' + QByteArray::number(range_->second));
  }

  if (action_ == Action::Insert || action_ == Action::Upsert || action_ == Action::Update) {
    // An update takes one object of changed columns, while an insert or upsert may also carry an
    // array of rows. A delete skips this block and has no body.
    const bool rowsOk = action_ == Action::Update ? body_.isObject() : (body_.isObject() || body_.isArray());
    if (!rowsOk) throw std::invalid_argument("a write needs a JSON object (or, to insert, an array of them)");
    request.body = wire::toJson(body_);
  }
  return request;
}

// Takes the query by value, so the coroutine owns its copy and the builder, often a temporary, may
// be gone while the reply is awaited. The HTTP client is only pointed to and must outlive the
// call.
QCoro::Task<RestResult> RestQuery::run(RestQuery query, Mode mode) {
  net::HttpRequest request = query.buildRequest(mode);
  net::HttpResponse response = co_await query.http_->send(std::move(request));
  const QByteArray body = co_await response.readAll();
  if (!wire::isSuccess(response.status)) throw restErrorFromResponse(response.status, body);

  RestResult result;
  result.status = response.status;
  // The count is filled only when the header is present and parses; it is the total, not the
  // number of rows in this answer.
  if (auto range = response.headers.value("Content-Range"))
    if (auto parsed = parseContentRange(*range)) result.count = parsed->total;
  // A body that is not JSON is kept as text, and a blank one, as after a minimal write, leaves the
  // data untouched.
  if (auto parsed = wire::parseJson(body))
    result.data = *parsed;
  else if (!body.trimmed().isEmpty())
    result.data = QString::fromUtf8(body);

  // No rows gives null, one row gives that row, and two or more throw. An answer that is not an
  // array passes through unchanged.
  if (mode == Mode::MaybeSingle && result.data.isArray()) {
    const QJsonArray rows = result.data.toArray();
    if (rows.size() > 1) throw multipleRowsError(rows.size());
    result.data = rows.isEmpty() ? QJsonValue(QJsonValue::Null) : rows.first();
  }
  co_return result;
}

QCoro::Task<RestResult> RestQuery::execute() const {
  return run(*this, Mode::Many);
}
QCoro::Task<RestResult> RestQuery::single() const {
  return run(*this, Mode::Single);
}
QCoro::Task<RestResult> RestQuery::maybeSingle() const {
  return run(*this, Mode::MaybeSingle);
}

}  // namespace qor::backend
