#pragma once

#include "lib/backend/rest_filter.h"
#include "lib/backend/rest_result.h"
#include "lib/net/http_types.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor::backend {

enum class Order { Asc, Desc };
enum class Nulls { First, Last };
enum class CountMode { Exact, Planned, Estimated };
enum class Duplicates { Merge, Ignore };

struct UpsertOptions {
  QString onConflict;  // the conflict column(s), comma-separated; empty: the primary key
  Duplicates duplicates = Duplicates::Merge;
};

// One REST read or write, built fluently. Every step returns a changed copy,
// so a partly built query can be kept and branched:
//   auto q = rest.from("riders").select("id,name,team:teams(id,name)")
//                .eq("team_id", id).order("name", Order::Asc).limit(20);
//   RestResult r = co_await q.execute();
// The terminal steps copy the query into the request they start, so the
// query object need not outlive the task.
class RestQuery {
 public:
  enum class Action { Read, Insert, Upsert, Update, Delete };

  // Filters: one query parameter each, all of them must hold.
  RestQuery eq(QString column, RestValue value) const {
    return filter(RestFilter::eq(std::move(column), std::move(value)));
  }
  RestQuery neq(QString column, RestValue value) const {
    return filter(RestFilter::neq(std::move(column), std::move(value)));
  }
  RestQuery gt(QString column, RestValue value) const {
    return filter(RestFilter::gt(std::move(column), std::move(value)));
  }
  RestQuery gte(QString column, RestValue value) const {
    return filter(RestFilter::gte(std::move(column), std::move(value)));
  }
  RestQuery lt(QString column, RestValue value) const {
    return filter(RestFilter::lt(std::move(column), std::move(value)));
  }
  RestQuery lte(QString column, RestValue value) const {
    return filter(RestFilter::lte(std::move(column), std::move(value)));
  }
  // Patterns use % and _ (* also means %); put user text through escapeLikePattern first.
  RestQuery like(QString column, QString pattern) const {
    return filter(RestFilter::like(std::move(column), std::move(pattern)));
  }
  RestQuery ilike(QString column, QString pattern) const {
    return filter(RestFilter::ilike(std::move(column), std::move(pattern)));
  }
  RestQuery is(QString column, IsValue value) const { return filter(RestFilter::is(std::move(column), value)); }
  RestQuery in(QString column, RestValues values) const {
    return filter(RestFilter::in(std::move(column), std::move(values)));
  }
  // `col=not.<op>.<value>` (`not` and `or` are reserved words in C++, hence the underscore).
  RestQuery not_(QString column, FilterOp op, RestValue value) const;
  RestQuery not_(const RestFilter& condition) const { return filter(condition.negated()); }
  // `or=(a.lt.18,b.gt.21)`; with a referenced table `<table>.or=(...)` filters that embedded table.
  RestQuery or_(QList<RestFilter> terms, QString referencedTable = {}) const;
  // Any condition as a parameter of its own.
  RestQuery filter(const RestFilter& condition) const;

  // The columns to read, or for a write the columns to return (which asks for
  // the written rows back: return=representation). White space outside
  // double quotes is dropped.
  RestQuery select(QString columns = QStringLiteral("*")) const;
  // `order=<col>.<asc|desc>.<nullsfirst|nullslast>`; later calls add keys after
  // earlier ones. Without a direction the app's rule holds: descending, empty
  // values last. A referenced table orders that embedded table's rows.
  RestQuery order(QString column, Order direction = Order::Desc, Nulls nulls = Nulls::Last,
                  QString referencedTable = {}) const;
  RestQuery limit(qint64 count, QString referencedTable = {}) const;
  RestQuery offset(qint64 count, QString referencedTable = {}) const;
  // Rows from..to inclusive, asked for with the Range header (Range-Unit: items).
  RestQuery range(qint64 from, qint64 to) const;
  // Asks the server to count the rows (Prefer: count=...); the total arrives in RestResult::count.
  RestQuery count(CountMode mode = CountMode::Exact) const;
  // A read sent as HEAD: the count and status without rows.
  RestQuery head() const;

  // Runs the query: the rows (or null for a minimal write).
  QCoro::Task<RestResult> execute() const;
  // Exactly one row as an object, checked by the server (406 PGRST116 otherwise).
  QCoro::Task<RestResult> single() const;
  // At most one row, checked here: null for none, the row for one, error
  // PGRST116 for more.
  QCoro::Task<RestResult> maybeSingle() const;

  // The request execute() would send; throws std::invalid_argument for a
  // query that must not go out (see execute()).
  net::HttpRequest request() const { return buildRequest(Mode::Many); }

  Action action() const { return action_; }

 private:
  friend class RestTable;
  enum class Mode { Many, Single, MaybeSingle };

  RestQuery(net::HttpClient* http, QUrl tableUrl, QString table, Action action);

  RestQuery withParam(QString key, QString value) const;  // replaces a key
  net::HttpRequest buildRequest(Mode mode) const;
  QByteArray preferHeader() const;
  static QCoro::Task<RestResult> run(RestQuery query, Mode mode);

  net::HttpClient* http_ = nullptr;
  QUrl tableUrl_;  // the REST base; the table is appended when the request is built
  QString table_;
  Action action_ = Action::Read;
  QList<QPair<QString, QString>> params_;  // in order, not yet encoded
  QJsonValue body_;
  bool returnRows_ = false;  // writes: return=representation
  std::optional<Duplicates> duplicates_;
  std::optional<CountMode> count_;
  std::optional<QPair<qint64, qint64>> range_;
  bool head_ = false;
  int filterCount_ = 0;
};

// Column list text with white space outside double quotes removed.
QString stripSelectWhitespace(const QString& columns);

}  // namespace qor::backend
