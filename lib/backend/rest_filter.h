#pragma once

#include "lib/backend/rest_value.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace qor::backend {

enum class FilterOp { Eq, Neq, Gt, Gte, Lt, Lte, Like, Ilike, Is, In };
enum class IsValue { Null, True, False };

// One row condition of a REST read or write: a column compared with a value,
// or an or(...)/and(...) group of conditions, each possibly negated. It knows
// its two wire forms: as a query parameter of its own (`col=eq.v`,
// `or=(a.lt.18,b.gt.21)`) and as a term inside a group (`col.eq.v`,
// `and(a.eq.1,b.eq.2)`). Values inside in(...) lists and groups are quoted as
// the list grammar needs, so user text cannot add terms.
class RestFilter {
 public:
  static RestFilter eq(QString column, RestValue value) {
    return leaf(std::move(column), FilterOp::Eq, std::move(value));
  }
  static RestFilter neq(QString column, RestValue value) {
    return leaf(std::move(column), FilterOp::Neq, std::move(value));
  }
  static RestFilter gt(QString column, RestValue value) {
    return leaf(std::move(column), FilterOp::Gt, std::move(value));
  }
  static RestFilter gte(QString column, RestValue value) {
    return leaf(std::move(column), FilterOp::Gte, std::move(value));
  }
  static RestFilter lt(QString column, RestValue value) {
    return leaf(std::move(column), FilterOp::Lt, std::move(value));
  }
  static RestFilter lte(QString column, RestValue value) {
    return leaf(std::move(column), FilterOp::Lte, std::move(value));
  }
  // Patterns use % and _ (and * for %); pass user text through escapeLikePattern.
  static RestFilter like(QString column, QString pattern) { return leaf(std::move(column), FilterOp::Like, pattern); }
  static RestFilter ilike(QString column, QString pattern) { return leaf(std::move(column), FilterOp::Ilike, pattern); }
  static RestFilter is(QString column, IsValue value);
  static RestFilter in(QString column, RestValues values);
  // A comparison chosen at run time; for Is the value must be null, true or false.
  static RestFilter compare(QString column, FilterOp op, RestValue value);
  static RestFilter anyOf(QList<RestFilter> terms) { return group(Shape::Or, std::move(terms)); }
  static RestFilter allOf(QList<RestFilter> terms) { return group(Shape::And, std::move(terms)); }

  // The same condition negated (not.<op> / not.or(...)); negating twice gives it back.
  RestFilter negated() const;

  // The query parameter of this condition on its own (with `table.` before the
  // key of a group applied to an embedded table). Keys and values are not yet
  // percent-encoded.
  QPair<QString, QString> queryItem(const QString& referencedTable = {}) const;
  // The term of this condition inside an or(...)/and(...) group.
  QString term() const;

 private:
  enum class Shape { Leaf, Or, And };
  static RestFilter leaf(QString column, FilterOp op, RestValue value);
  static RestFilter group(Shape shape, QList<RestFilter> terms);
  QString operatorValue(bool inGroup) const;
  QString groupBody() const;

  Shape shape_ = Shape::Leaf;
  bool negated_ = false;
  QString column_;
  FilterOp op_ = FilterOp::Eq;
  QString value_;          // scalar ops and Is
  QList<RestValue> list_;  // In
  QList<RestFilter> terms_;
};

QString filterOpName(FilterOp op);

}  // namespace qor::backend
