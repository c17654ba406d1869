/*
 * Turns the text of PostgREST-style select, filter and order parameters into small structures,
 * then tests and sorts rows held as JSON objects with them. The parsers cut their text at commas
 * outside quotes and parentheses; and/or lists recurse through parseLogic and parseLogicItem until
 * single comparisons are left as leaves. fakeMatches walks that tree with evaluate, which reads
 * columns through fakeColumnValue and compares them with the filter's text through
 * fakeCompareToText, while fakeSort compares two stored values through fakeCompareValues. Bad
 * syntax comes back as nullopt with an optional error text, and no call changes anything that a
 * later call reads.
 */
#include "tests/support/fake_backend/fake_rest_query.h"

#include "tests/support/fake_backend/fake_http.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace qor::test {

namespace {

// The public parsers default `error` to null, so messages are written through this check.
void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

// Removes whitespace outside double quotes.
QString stripSpaces(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // An escaped pair is copied whole, so that \" inside quotes does not end the quoted stretch.
    if (c == u'\\' && quoted && i + 1 < text.size()) {
      out += c;
      out += text[++i];
      continue;
    }
    if (c == u'"') quoted = !quoted;
    if (!quoted && c.isSpace()) continue;
    out += c;
  }
  return out;
}

// "data->a->>b" → {"data", "a", "b"}.
QStringList splitJsonPath(const QString& text) {
  QStringList parts;
  QString current;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'-' && i + 1 < text.size() && text[i + 1] == u'>') {
      parts.append(current);
      current.clear();
      // Leaves i on the arrow's last character, and the loop's ++i steps past it. In "a->>b" the
      // arrow starts at 1, i becomes 3 and reading resumes at "b". Which arrow it was is not
      // recorded, so "->" and "->>" give the same path.
      i += (i + 2 < text.size() && text[i + 2] == u'>') ? 2 : 1;
      continue;
    }
    current += text[i];
  }
  parts.append(current);
  return parts;
}

// The index of the alias colon ("a:b", not the cast "a::int"); -1 when none.
qsizetype aliasColon(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u':') continue;
    // Only the first colon decides: "a::int" has no alias, while "a:b::int" returns 1 because the
    // colon found first stands alone.
    if (i + 1 < text.size() && text[i + 1] == u':') return -1;
    return i;
  }
  return -1;
}

// Reads a date or timestamp, nullopt for other text. The length test comes first because positions
// 4 and 7 are read right after it; a bare date means midnight UTC.
std::optional<QDateTime> parseTimestamp(QString text) {
  if (text.size() < 10 || text[4] != u'-' || text[7] != u'-') return std::nullopt;
  if (text.size() == 10) {
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid()) return std::nullopt;
    return date.startOfDay(QTimeZone::utc());
  }
  // Brings PostgreSQL's own notation to the full ISO form: "2024-01-02 03:04:05+00" becomes
  // "2024-01-02T03:04:05+00:00".
  if (text[10] == u' ') text[10] = u'T';
  static const QRegularExpression shortOffset(QStringLiteral("[+-]\\d\\d$"));
  if (shortOffset.match(text).hasMatch()) text += QStringLiteral(":00");
  QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!parsed.isValid()) return std::nullopt;
  // A time without an offset is taken as UTC with its clock reading unchanged, so results do not
  // depend on the time zone of the machine running the tests.
  if (parsed.timeSpec() == Qt::LocalTime) parsed.setTimeZone(QTimeZone::utc());
  return parsed;
}

// Accepts several spellings in any letter case; other text gives nullopt, which fakeCompareToText
// passes on as "not comparable".
std::optional<bool> parseBool(const QString& text) {
  const QString t = text.toLower();
  if (t == u"true" || t == u"t" || t == u"yes" || t == u"on" || t == u"1") return true;
  if (t == u"false" || t == u"f" || t == u"no" || t == u"off" || t == u"0") return false;
  return std::nullopt;
}

// The text that like and ilike match against. Whole numbers carry no decimal point (42 gives
// "42"); arrays and objects give an empty text.
QString valueText(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
  return {};
}

// Translates the pattern into a regular expression anchored at both ends, so "a_c*" becomes
// "^a.c.*$". Both % and * stand for any run of characters, and a backslash makes the next
// character literal. Everything else is escaped, so a dot in the pattern matches only a dot.
bool likeMatches(const QString& text, const QString& pattern, bool caseInsensitive) {
  QString regex = QStringLiteral("^");
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == u'\\' && i + 1 < pattern.size()) {
      regex += QRegularExpression::escape(QString(pattern[++i]));
    } else if (c == u'%' || c == u'*') {
      regex += QStringLiteral(".*");
    } else if (c == u'_') {
      regex += u'.';
    } else {
      regex += QRegularExpression::escape(QString(c));
    }
  }
  regex += u'$';
  // Lets % and * run across line breaks in the stored text.
  QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
  if (caseInsensitive) options |= QRegularExpression::CaseInsensitiveOption;
  return QRegularExpression(regex, options).match(text).hasMatch();
}

// evaluate handles lte in its final else, so an operator added here without a branch of its own
// there would behave as lte.
const QStringList& knownOps() {
  static const QStringList ops = {"eq", "neq", "gt", "gte", "lt", "lte", "like", "ilike", "is", "in"};
  return ops;
}

// "not.eq.5" / "eq.5" (the part after the column) into a leaf.
std::optional<FakeCondition> parseLeaf(const QString& column, QString rest, bool quotedValues, QString* error) {
  FakeCondition leaf;
  leaf.column = column;
  if (rest.startsWith(QStringLiteral("not."))) {
    leaf.negate = true;
    rest = rest.mid(4);
  }
  // Only the first dot separates operator from value, so "eq.1.5" gives "eq" and "1.5". Without a
  // dot the filter is refused even if the operator is known; "eq." passes with an empty value.
  const qsizetype dot = rest.indexOf(u'.');
  leaf.op = dot < 0 ? rest : rest.left(dot);
  leaf.value = dot < 0 ? QString() : rest.mid(dot + 1);
  if (!knownOps().contains(leaf.op) || dot < 0) {
    setError(error, QStringLiteral("failed to parse filter (%1)").arg(rest));
    return std::nullopt;
  }
  if (leaf.op == u"in") {
    if (!leaf.value.startsWith(u'(') || !leaf.value.endsWith(u')')) {
      setError(error, QStringLiteral("failed to parse filter (%1)").arg(rest));
      return std::nullopt;
    }
    const QString inner = leaf.value.mid(1, leaf.value.size() - 2);
    // Splitting an empty text yields one empty part, so "in.()" must skip the split to get an
    // empty list, which matches no row.
    if (!inner.isEmpty()) {
      for (const QString& item : fakeSplitTopLevel(inner, u',')) leaf.list.append(fakeUnquote(item));
    }
  } else if (leaf.op == u"is") {
    const QString v = leaf.value.toLower();
    if (v != u"null" && v != u"true" && v != u"false" && v != u"unknown") {
      setError(error, QStringLiteral("failed to parse filter (%1)").arg(rest));
      return std::nullopt;
    }
    // Stored in lower case because evaluate compares it with lower-case words.
    leaf.value = v;
  } else if (quotedValues) {
    // Only members of a logic list come here with quotedValues set. In a top-level filter, quotes
    // stay part of the value, except inside an `in` list.
    leaf.value = fakeUnquote(leaf.value);
  }
  return leaf;
}

// Declared ahead because parseLogicItem and parseLogic call each other for nested lists.
std::optional<FakeCondition> parseLogic(FakeCondition::Type type, bool negate, const QString& list, QString* error);

// One member of a logic list: "a.eq.1", "a.not.eq.1", "and(...)", "not.or(...)".
std::optional<FakeCondition> parseLogicItem(const QString& item, QString* error) {
  QString text = item;
  bool negate = false;
  if (text.startsWith(QStringLiteral("not.and(")) || text.startsWith(QStringLiteral("not.or("))) {
    negate = true;
    text = text.mid(4);
  }
  if ((text.startsWith(QStringLiteral("and(")) || text.startsWith(QStringLiteral("or("))) && text.endsWith(u')')) {
    const bool isAnd = text.startsWith(QStringLiteral("and("));
    const qsizetype open = text.indexOf(u'(');
    // The text keeps its parentheses, since parseLogic checks for them and strips them itself.
    return parseLogic(isAnd ? FakeCondition::Type::And : FakeCondition::Type::Or, negate, text.mid(open), error);
  }
  const qsizetype dot = text.indexOf(u'.');
  // Refuses a member with no dot ("abc") or no column before it (".eq.1"). An empty member, as a
  // trailing comma leaves, fails here too.
  if (dot <= 0) {
    setError(error, QStringLiteral("failed to parse logic tree (%1)").arg(item));
    return std::nullopt;
  }
  return parseLeaf(text.left(dot), text.mid(dot + 1), true, error);
}

std::optional<FakeCondition> parseLogic(FakeCondition::Type type, bool negate, const QString& list, QString* error) {
  // The size test refuses "()", so a parsed and/or node has at least one child.
  if (!list.startsWith(u'(') || !list.endsWith(u')') || list.size() < 3) {
    setError(error, QStringLiteral("failed to parse logic tree (%1)").arg(list));
    return std::nullopt;
  }
  FakeCondition node;
  node.type = type;
  node.negate = negate;
  for (const QString& item : fakeSplitTopLevel(list.mid(1, list.size() - 2), u',')) {
    auto child = parseLogicItem(item, error);
    if (!child) return std::nullopt;
    node.children.append(*child);
  }
  return node;
}

// SQL's three-valued logic: nullopt is "unknown", which passes no filter.
std::optional<bool> evaluate(const QJsonObject& row, const FakeCondition& c) {
  std::optional<bool> result;
  if (c.type == FakeCondition::Type::Leaf) {
    const QJsonValue value = fakeColumnValue(row, c.column);
    const bool isNull = value.isNull() || value.isUndefined();
    // Handled before the null test because `is` gives a definite answer for null: is.true on a
    // null column is false, not unknown, and its negation passes.
    if (c.op == u"is") {
      if (c.value == u"null" || c.value == u"unknown")
        result = isNull;
      else
        result = value.isBool() && value.toBool() == (c.value == u"true");
    } else if (isNull) {
      result = std::nullopt;
    } else if (c.op == u"in") {
      bool any = false;
      // An item that cannot be compared with the value, such as "abc" against a number, counts as
      // no match rather than as unknown.
      for (const QString& item : c.list) any = any || fakeCompareToText(value, item) == 0;
      result = any;
    } else if (c.op == u"like" || c.op == u"ilike") {
      result = likeMatches(valueText(value), c.value, c.op == u"ilike");
    } else {
      const auto cmp = fakeCompareToText(value, c.value);
      if (!cmp) {
        result = std::nullopt;
      } else if (c.op == u"eq") {
        result = *cmp == 0;
      } else if (c.op == u"neq") {
        result = *cmp != 0;
      } else if (c.op == u"gt") {
        result = *cmp > 0;
      } else if (c.op == u"gte") {
        result = *cmp >= 0;
      } else if (c.op == u"lt") {
        result = *cmp < 0;
      } else {
        result = *cmp <= 0;
      }
    }
  } else {
    const bool isAnd = c.type == FakeCondition::Type::And;
    bool unknown = false;
    // Starts from the answer that holds if no child objects: true for and, false for or.
    result = isAnd;
    for (const FakeCondition& child : c.children) {
      const auto r = evaluate(row, child);
      if (!r) {
        unknown = true;
      } else if (*r != isAnd) {
        // One opposite child settles the node, even after an unknown one: or(unknown, true) is
        // true, while or(unknown, false) stays unknown. Clearing the flag keeps the settled result
        // from being overwritten below.
        result = !isAnd;
        unknown = false;
        break;
      }
    }
    if (unknown) result = std::nullopt;
  }
  // Unknown stays unknown when negated, so "not.eq.5" does not pass a row whose column is null.
  if (c.negate && result) result = !*result;
  return result;
}

}  // namespace

// The alias wins, then the last step of the JSON path, then the name: "data->a->>b" comes out
// under "b".
QString FakeSelectItem::outputKey() const {
  if (!alias.isEmpty()) return alias;
  if (!jsonPath.isEmpty()) return jsonPath.last();
  return name;
}

// Quotes and escapes stay in the parts for fakeUnquote to remove later. The result has at least
// one part: "a,b(c,d)" gives "a" and "b(c,d)", and an empty text gives one empty part.
QStringList fakeSplitTopLevel(const QString& text, QChar separator) {
  QStringList parts;
  QString current;
  int depth = 0;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted && c == u'\\' && i + 1 < text.size()) {
      current += c;
      current += text[++i];
      continue;
    }
    if (c == u'"') quoted = !quoted;
    if (!quoted) {
      if (c == u'(') ++depth;
      if (c == u')') --depth;
      if (c == separator && depth == 0) {
        parts.append(current);
        current.clear();
        continue;
      }
    }
    current += c;
  }
  parts.append(current);
  return parts;
}

QString fakeUnquote(const QString& text) {
  if (text.size() < 2 || !text.startsWith(u'"') || !text.endsWith(u'"')) return text;
  QString out;
  for (qsizetype i = 1; i + 1 < text.size(); ++i) {
    // The bound leaves out the closing quote, so a backslash directly before it is kept as a
    // character instead of pulling the quote into the result.
    if (text[i] == u'\\' && i + 2 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

std::optional<QList<FakeSelectItem>> fakeParseSelect(const QString& text, QString* error) {
  QList<FakeSelectItem> items;
  const QString stripped = stripSpaces(text);
  // An absent or blank select means every column.
  if (stripped.isEmpty()) {
    FakeSelectItem all;
    all.name = QStringLiteral("*");
    items.append(all);
    return items;
  }
  for (QString part : fakeSplitTopLevel(stripped, u',')) {
    if (part.isEmpty()) {
      setError(error, QStringLiteral("failed to parse select parameter (%1)").arg(text));
      return std::nullopt;
    }
    FakeSelectItem item;
    if (part.startsWith(QStringLiteral("..."))) {
      item.spread = true;
      part = part.mid(3);
    }
    const qsizetype open = part.indexOf(u'(');
    if (open >= 0) {
      if (!part.endsWith(u')')) {
        setError(error, QStringLiteral("failed to parse select parameter (%1)").arg(text));
        return std::nullopt;
      }
      item.embed = true;
      item.innerSelect = part.mid(open + 1, part.size() - open - 2);
      QString head = part.left(open);
      // The alias is sought only before the parenthesis, so colons of the inner list are left
      // alone. "team:teams!inner(id,name)" gives alias "team", name "teams", inner set and
      // innerSelect "id,name", which stays unparsed text.
      const qsizetype colon = aliasColon(head);
      if (colon >= 0) {
        item.alias = head.left(colon);
        head = head.mid(colon + 1);
      }
      const QStringList bits = head.split(u'!');
      item.name = bits.first();
      for (qsizetype i = 1; i < bits.size(); ++i) {
        // "left" is accepted but sets nothing, as it is the default; any other word becomes the
        // hint.
        if (bits[i] == u"inner")
          item.inner = true;
        else if (bits[i] != u"left")
          item.hint = bits[i];
      }
    } else if (item.spread) {
      setError(error, QStringLiteral("failed to parse select parameter (%1)").arg(text));
      return std::nullopt;
    } else {
      const qsizetype colon = aliasColon(part);
      if (colon >= 0) {
        item.alias = part.left(colon);
        part = part.mid(colon + 1);
      }
      // The alias is cut off first, then the cast, then the path is split: "n:data->a::int" gives
      // alias "n", name "data" and path {"a"}. The cast is dropped, so values keep their stored
      // type.
      const qsizetype cast = part.indexOf(QStringLiteral("::"));
      if (cast >= 0) part.truncate(cast);
      QStringList path = splitJsonPath(part);
      item.name = path.takeFirst();
      item.jsonPath = path;
    }
    if (item.name.isEmpty()) {
      setError(error, QStringLiteral("failed to parse select parameter (%1)").arg(text));
      return std::nullopt;
    }
    items.append(item);
  }
  return items;
}

// The four logic names take a parenthesised list whose unquoted spaces are removed. For a plain
// column the value is passed on untouched, so "eq.two words" keeps its space.
std::optional<FakeCondition> fakeParseFilter(const QString& column, const QString& value, QString* error) {
  if (column == u"or" || column == u"and" || column == u"not.or" || column == u"not.and") {
    const bool negate = column.startsWith(QStringLiteral("not."));
    const bool isAnd = column.endsWith(QStringLiteral("and"));
    return parseLogic(isAnd ? FakeCondition::Type::And : FakeCondition::Type::Or, negate, stripSpaces(value), error);
  }
  return parseLeaf(column, value, false, error);
}

bool fakeMatches(const QJsonObject& row, const FakeCondition& condition) {
  // Unknown becomes false only here at the root; turning it false deeper down would let a
  // surrounding "not" make it true.
  return evaluate(row, condition).value_or(false);
}

std::optional<QList<FakeOrderTerm>> fakeParseOrder(const QString& text, QString* error) {
  QList<FakeOrderTerm> terms;
  for (const QString& part : fakeSplitTopLevel(stripSpaces(text), u',')) {
    if (part.isEmpty()) continue;
    if (part.contains(u'(')) continue;  // ordering by an embedded relation: not modelled
    const QStringList bits = part.split(u'.');
    FakeOrderTerm term;
    term.column = bits.first();
    // Stays empty until the text names a placement, because the default depends on the direction
    // and is chosen only after all the words are read.
    std::optional<bool> nullsFirst;
    for (qsizetype i = 1; i < bits.size(); ++i) {
      if (bits[i] == u"asc")
        term.descending = false;
      else if (bits[i] == u"desc")
        term.descending = true;
      else if (bits[i] == u"nullsfirst")
        nullsFirst = true;
      else if (bits[i] == u"nullslast")
        nullsFirst = false;
      else {
        setError(error, QStringLiteral("failed to parse order (%1)").arg(text));
        return std::nullopt;
      }
    }
    // PostgreSQL: nulls sort last ascending, first descending, unless told.
    term.nullsFirst = nullsFirst.value_or(term.descending);
    terms.append(term);
  }
  return terms;
}

void fakeSort(QList<QJsonObject>& rows, const QList<FakeOrderTerm>& terms) {
  if (terms.isEmpty()) return;
  // Rows equal under every term keep their incoming order.
  std::stable_sort(rows.begin(), rows.end(), [&terms](const QJsonObject& a, const QJsonObject& b) {
    for (const FakeOrderTerm& term : terms) {
      const QJsonValue va = fakeColumnValue(a, term.column);
      const QJsonValue vb = fakeColumnValue(b, term.column);
      const bool nullA = va.isNull() || va.isUndefined();
      const bool nullB = vb.isNull() || vb.isUndefined();
      if (nullA && nullB) continue;
      // Null placement ignores the direction, which nullsFirst already took into account when
      // parsed. If only a is null, it goes first when nullsFirst is set; if only b is null, a goes
      // first when it is not.
      if (nullA != nullB) return nullA == term.nullsFirst;
      const int cmp = fakeCompareValues(va, vb);
      if (cmp != 0) return term.descending ? cmp > 0 : cmp < 0;
    }
    return false;
  });
}

// A missing column gives undefined rather than null, so callers can tell the two apart; evaluate
// and fakeSort treat both as null.
QJsonValue fakeColumnValue(const QJsonObject& row, const QString& columnWithPath) {
  if (!columnWithPath.contains(QStringLiteral("->"))) {
    const auto it = row.constFind(columnWithPath);
    return it == row.constEnd() ? QJsonValue(QJsonValue::Undefined) : it.value();
  }
  const QStringList path = splitJsonPath(columnWithPath);
  QJsonValue value = row.value(path.first());
  for (qsizetype i = 1; i < path.size(); ++i) {
    bool isIndex = false;
    const int index = path[i].toInt(&isIndex);
    // A numeric step indexes an array, as in "tags->0"; on an object the same step is looked up as
    // a key. Stepping into a plain value gives undefined.
    if (value.isArray() && isIndex)
      value = value.toArray().at(index);
    else if (value.isObject())
      value = value.toObject().value(path[i]);
    else
      return QJsonValue(QJsonValue::Undefined);
  }
  return value;
}

std::optional<int> fakeCompareToText(const QJsonValue& value, const QString& text) {
  // Generic so that the millisecond difference of two timestamps is tested at full width, not
  // narrowed to int.
  auto sign = [](auto d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); };
  switch (value.type()) {
    case QJsonValue::Bool: {
      const auto b = parseBool(text);
      if (!b) return std::nullopt;
      return sign(int(value.toBool()) - int(*b));
    }
    case QJsonValue::Double: {
      bool ok = false;
      const double d = text.toDouble(&ok);
      if (!ok) return std::nullopt;
      return sign(value.toDouble() - d);
    }
    case QJsonValue::String: {
      const QString s = value.toString();
      const auto ts = parseTimestamp(s);
      const auto tt = ts ? parseTimestamp(text) : std::nullopt;
      // When both sides read as timestamps they compare as instants, so "2024-01-01T00:00:00Z"
      // equals "2024-01-01 00:00:00+00". Otherwise they compare as plain text.
      if (ts && tt) return sign(ts->toMSecsSinceEpoch() - tt->toMSecsSinceEpoch());
      return sign(s.compare(text));
    }
    case QJsonValue::Array:
    case QJsonValue::Object:
      // Compared by serialised JSON, so eq needs exactly the text that fakeJsonText writes.
      return sign(QString::compare(QString::fromUtf8(fakeJsonText(value)), text));
    default:
      return std::nullopt;
  }
}

// Values of different types order by type first (booleans, numbers, strings, arrays, objects),
// which gives fakeSort a consistent order for columns of mixed types.
int fakeCompareValues(const QJsonValue& a, const QJsonValue& b) {
  auto rank = [](const QJsonValue& v) {
    switch (v.type()) {
      case QJsonValue::Bool:
        return 1;
      case QJsonValue::Double:
        return 2;
      case QJsonValue::String:
        return 3;
      case QJsonValue::Array:
        return 4;
      case QJsonValue::Object:
        return 5;
      default:
        return 0;
    }
  };
  if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
  switch (a.type()) {
    case QJsonValue::Bool:
      return int(a.toBool()) - int(b.toBool());
    case QJsonValue::Double:
      return a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
    case QJsonValue::String: {
      // Plain text order: unlike fakeCompareToText, sorting does not parse timestamps.
      const int c = a.toString().compare(b.toString());
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default: {
      const int c = fakeJsonText(a).compare(fakeJsonText(b));
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
  }
}

}  // namespace qor::test
