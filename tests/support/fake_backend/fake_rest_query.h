#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qor::test {

// One entry of a `select` list: a column (with alias, cast and JSON path) or an embedded relation.
struct FakeSelectItem {
  QString name;          // column or relation ("*" for every column)
  QString alias;         // the output key; empty: derived from the name
  QStringList jsonPath;  // "data->a->>b": name "data", path {"a", "b"}
  bool embed = false;
  bool spread = false;  // "...rel(cols)"
  bool inner = false;   // "rel!inner(...)"
  QString hint;         // "rel!fk(...)": "fk"
  QString innerSelect;  // the text between the parentheses

  QString outputKey() const;
};

// Parses a select list; nullopt with `error` on bad syntax.
std::optional<QList<FakeSelectItem>> fakeParseSelect(const QString& text, QString* error = nullptr);

// A filter: a leaf "col op value" or an and/or of filters, each maybe negated.
struct FakeCondition {
  enum class Type { Leaf, And, Or };
  Type type = Type::Leaf;
  bool negate = false;
  QString column;  // with a JSON path ("data->>a") when given so
  QString op;      // eq, neq, gt, gte, lt, lte, like, ilike, is, in
  QString value;
  QStringList list;  // for `in`
  QList<FakeCondition> children;
};

// A top-level filter parameter (`col=not.eq.5`, or `or=(...)` with column "or"/"and").
std::optional<FakeCondition> fakeParseFilter(const QString& column, const QString& value, QString* error = nullptr);
// Whether a row passes a filter (SQL rules: comparisons with null pass nothing).
bool fakeMatches(const QJsonObject& row, const FakeCondition& condition);

struct FakeOrderTerm {
  QString column;
  bool descending = false;
  bool nullsFirst = false;
};

std::optional<QList<FakeOrderTerm>> fakeParseOrder(const QString& text, QString* error = nullptr);
// Stable sort by the terms.
void fakeSort(QList<QJsonObject>& rows, const QList<FakeOrderTerm>& terms);

// The value of a column with an optional JSON path ("data->a->>b"); undefined when absent.
QJsonValue fakeColumnValue(const QJsonObject& row, const QString& columnWithPath);

// Splits at `separator` outside parentheses and double quotes.
QStringList fakeSplitTopLevel(const QString& text, QChar separator);
// Removes surrounding double quotes and backslash escapes ("\"a,b\"" → "a,b").
QString fakeUnquote(const QString& text);

// Three-way comparison of a stored value with a filter's text; nullopt when not comparable (null).
std::optional<int> fakeCompareToText(const QJsonValue& value, const QString& text);
// Orders two stored values (nulls handled by the caller).
int fakeCompareValues(const QJsonValue& a, const QJsonValue& b);

}  // namespace qor::test
