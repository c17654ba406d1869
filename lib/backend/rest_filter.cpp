/*
 * Builds row conditions and renders them in their two wire forms. A condition is either a leaf
 * (column, operator, value) or a group holding further conditions, so rendering a group recurses
 * from term() through groupBody() into each member's term(). Both forms share operatorValue(),
 * which decides where quoting is needed.
 */
#include "lib/backend/rest_filter.h"

#include <stdexcept>

namespace qor::backend {

QString filterOpName(FilterOp op) {
  switch (op) {
    case FilterOp::Eq:
      return QStringLiteral("eq");
    case FilterOp::Neq:
      return QStringLiteral("neq");
    case FilterOp::Gt:
      return QStringLiteral("gt");
    case FilterOp::Gte:
      return QStringLiteral("gte");
    case FilterOp::Lt:
      return QStringLiteral("lt");
    case FilterOp::Lte:
      return QStringLiteral("lte");
    case FilterOp::Like:
      return QStringLiteral("like");
    case FilterOp::Ilike:
      return QStringLiteral("ilike");
    case FilterOp::Is:
      return QStringLiteral("is");
    case FilterOp::In:
      return QStringLiteral("in");
  }
  return {};
}

RestFilter RestFilter::leaf(QString column, FilterOp op, RestValue value) {
  RestFilter f;
  f.column_ = std::move(column);
  f.op_ = op;
  // The value is reduced to its text here; quoting waits until rendering, since it depends on
  // whether the leaf stands alone or in a group.
  f.value_ = value.text();
  return f;
}

RestFilter RestFilter::group(Shape shape, QList<RestFilter> terms) {
  // Refused early, since an empty group would render as a bare "()" with no condition in it.
  if (terms.isEmpty()) throw std::invalid_argument("an or/and filter needs at least one term");
  RestFilter f;
  f.shape_ = shape;
  f.terms_ = std::move(terms);
  return f;
}

RestFilter RestFilter::is(QString column, IsValue value) {
  const char* text = value == IsValue::Null ? "null" : value == IsValue::True ? "true" : "false";
  return leaf(std::move(column), FilterOp::Is, RestValue(text));
}

RestFilter RestFilter::in(QString column, RestValues values) {
  RestFilter f;
  f.column_ = std::move(column);
  f.op_ = FilterOp::In;
  f.list_ = values.values();
  return f;
}

RestFilter RestFilter::compare(QString column, FilterOp op, RestValue value) {
  // A single value becomes a one-item list, so the operator renders with its parentheses: 5 gives
  // in.(…) around that one item.
  if (op == FilterOp::In) return in(std::move(column), RestValues{std::move(value)});
  if (op == FilterOp::Is) {
    // Case is folded before the check and the folded text is what gets stored, so "NULL" is
    // accepted and sent as null.
    const QString v = value.text().toLower();
    if (v != QStringLiteral("null") && v != QStringLiteral("true") && v != QStringLiteral("false"))
      throw std::invalid_argument("an is filter takes null, true or false");
    return leaf(std::move(column), op, RestValue(v));
  }
  return leaf(std::move(column), op, std::move(value));
}

RestFilter RestFilter::negated() const {
  RestFilter f = *this;
  // Toggled rather than set, so a second negation restores the original condition.
  f.negated_ = !negated_;
  return f;
}

QString RestFilter::operatorValue(bool inGroup) const {
  QString out = negated_ ? QStringLiteral("not.") : QString();
  out += filterOpName(op_) + QLatin1Char('.');
  // List items are quoted in both forms, because commas separate them even when the condition is a
  // parameter of its own.
  if (op_ == FilterOp::In) {
    QStringList items;
    items.reserve(list_.size());
    for (const RestValue& v : list_) items.append(quoteListValue(v.text()));
    out += QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')');
  } else if (op_ == FilterOp::Is || !inGroup) {
    // A parameter's own value runs to its end, so it needs no quoting.
    out += value_;
  } else {
    // Inside a group a comma or parenthesis in the value would otherwise end the term. The Is
    // branch above skips this, as its value is one of three fixed words.
    out += quoteListValue(value_);
  }
  return out;
}

QString RestFilter::groupBody() const {
  QStringList parts;
  parts.reserve(terms_.size());
  for (const RestFilter& t : terms_) parts.append(t.term());
  return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The table prefix applies to groups only; a leaf ignores it. It goes before the negation: a
// negated or-group on table "t" gets the key t.not.or.
QPair<QString, QString> RestFilter::queryItem(const QString& referencedTable) const {
  if (shape_ == Shape::Leaf) return {column_, operatorValue(false)};
  QString key = negated_ ? QStringLiteral("not.") : QString();
  key += shape_ == Shape::Or ? QStringLiteral("or") : QStringLiteral("and");
  if (!referencedTable.isEmpty()) key = referencedTable + QLatin1Char('.') + key;
  return {key, groupBody()};
}

// The negation sits in different places: a leaf carries it after the column (a.not.eq.1), a group
// before its name (not.and(a.eq.1,b.eq.2)).
QString RestFilter::term() const {
  if (shape_ == Shape::Leaf) return column_ + QLatin1Char('.') + operatorValue(true);
  QString out = negated_ ? QStringLiteral("not.") : QString();
  out += shape_ == Shape::Or ? QStringLiteral("or") : QStringLiteral("and");
  return out + groupBody();
}

}  // namespace qor::backend
