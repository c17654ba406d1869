/*
 * Answers PostgREST-style requests from tables held in memory. handle() checks the schema, the
 * table and the permissions, then passes the request to read, insert, update or remove. These
 * parse the query string with parseQuery, pick rows, shape them with project and reply with JSON
 * or a coded error. A write prepares its result apart from the stored rows and commits it after
 * its last check, so a refused write changes nothing. caller_ has to be set before the dispatch,
 * because embed handlers and representation() read the user from there.
 */
#include "tests/support/fake_backend/fake_rest.h"

#include "lib/base/clock.h"

#include <QSet>
#include <QUuid>

#include <algorithm>
#include <limits>

namespace qor::test {

namespace {

// Parameters that steer a request instead of filtering its rows. The set is built once, on the
// first call.
const QSet<QString>& reservedParameters() {
  static const QSet<QString> names = {"select", "order", "limit", "offset", "on_conflict", "columns"};
  return names;
}

// The value of one preference in the Prefer header ("return" → "representation").
QString preference(const FakeRequest& request, QStringView name) {
  // Prefer may come as several headers or as one comma-separated list, and the first item with the
  // name wins: "return=minimal, count=exact" asked for "count" gives "exact".
  for (const FakeHeaderList::value_type& field : request.headers) {
    if (field.first.compare("Prefer", Qt::CaseInsensitive) != 0) continue;
    for (const QByteArray& part : field.second.split(',')) {
      const QByteArray item = part.trimmed();
      const qsizetype eq = item.indexOf('=');
      // An item without "=" or without a name before it is passed over, so a bare word counts as
      // not given.
      if (eq > 0 && QString::fromUtf8(item.left(eq)).trimmed() == name) {
        return QString::fromUtf8(item.mid(eq + 1)).trimmed();
      }
    }
  }
  // Callers test the result with isEmpty() to learn that the preference was not sent.
  return {};
}

// A substring test, so the media type still matches with "+json" or parameters after it, or among
// other types.
bool wantsSingle(const FakeRequest& request) {
  return request.header("Accept").contains("application/vnd.pgrst.object");
}

// Used for no rows as well as for several: the single-object form needs exactly one.
FakeReply singleError(qsizetype count) {
  return FakeReply::restError(406, QStringLiteral("PGRST116"),
                              QStringLiteral("Cannot coerce the result to a single JSON object"),
                              QStringLiteral("The result contains %1 rows").arg(count));
}

FakeReply parseError(const QString& message) {
  return FakeReply::restError(400, QStringLiteral("PGRST100"), message);
}

// Builds the "(…)" value part of a duplicate-key message. Double quotes are removed everywhere,
// also inside a value.
QString keyText(const QJsonObject& row, const QStringList& columns) {
  QStringList values;
  for (const QString& c : columns) values.append(QString::fromUtf8(fakeJsonText(row.value(c))).remove(u'"'));
  return values.join(QStringLiteral(", "));
}

// Compares two rows on all key columns together; one differing column is enough to make the keys
// differ.
bool sameKey(const QJsonObject& a, const QJsonObject& b, const QStringList& columns) {
  for (const QString& c : columns) {
    const QJsonValue va = a.value(c);
    const QJsonValue vb = b.value(c);
    // A null never collides, as in a unique index.
    if (va.isNull() || va.isUndefined() || vb.isNull() || vb.isUndefined()) return false;
    if (fakeCompareValues(va, vb) != 0) return false;
  }
  // With no columns the loop finds no difference, so an empty key would make any two rows
  // duplicates. A table without a primary key relies on this.
  return !columns.isEmpty();
}

// What the database fills in a new row: the declared column defaults, then
// an id for a table keyed by "id" (the next integer after number ids, else
// a UUID).
void fillDefaultColumns(const QJsonObject& defaults, QJsonObject& row) {
  for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
    // Only an absent column is filled. One that was sent as null stays null.
    if (row.contains(it.key())) continue;
    // The text "now()" is the one default that is computed: it becomes the time of qor::clock() in
    // UTC, so a test clock also governs these stamps.
    if (it.value() == QJsonValue(QStringLiteral("now()")))
      row.insert(it.key(), qor::clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs));
    else
      row.insert(it.key(), it.value());
  }
}

// Ids 3 and 7 give 8. One number id is enough to choose integers, even beside text ids, which are
// skipped. An empty table has no number id and gets a UUID.
QJsonValue generatedId(const QList<QJsonObject>& rows) {
  qint64 next = 0;
  bool numbers = false;
  for (const QJsonObject& other : rows) {
    const QJsonValue id = other.value(QStringLiteral("id"));
    if (!id.isDouble()) continue;
    numbers = true;
    next = std::max(next, id.toInteger());
  }
  if (numbers) return next + 1;
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
}  // namespace

// A parsed read: select list, filters, order and paging.
struct FakeRest::Query {
  QList<FakeSelectItem> select;
  bool hasSelect = false;
  QList<FakeCondition> filters;
  QList<FakeOrderTerm> order;
  qint64 offset = 0;
  // Negative means no limit was asked for; zero is a real limit that gives an empty page.
  qint64 limit = -1;
};

// Decides which query items parseQuery turns into row conditions. The rest are skipped there
// without an error.
bool FakeRest::isFilterParameter(const QString& name) {
  if (reservedParameters().contains(name)) return false;
  // "rel.col=eq.x" filters an embedded relation, which is not modelled.
  if (name.contains(u'.') && name != u"not.or" && name != u"not.and") return false;
  return true;
}

// Replaces the rows only: keys, defaults, declared columns and embeds set earlier stay. An entry
// that is not an object becomes an empty row.
void FakeRest::setTable(const QString& name, const QJsonArray& rows) {
  Table& data = tableData(name);
  data.rows.clear();
  for (const QJsonValue& row : rows) data.rows.append(row.toObject());
}

// Gives the stored rows with no row policy or column rule applied. An unknown table gives an empty
// array, just like an empty one.
QJsonArray FakeRest::table(const QString& name) const {
  QJsonArray out;
  const auto it = tables_.constFind(name);
  if (it == tables_.constEnd()) return out;
  for (const QJsonObject& row : it->rows) out.append(row);
  return out;
}

// The key is used for the duplicate check, as the default match of an upsert, and to decide
// whether ids may be generated.
void FakeRest::setPrimaryKey(const QString& table, const QStringList& columns) {
  tableData(table).primaryKey = columns;
}

// Each call adds one more key. Rows already stored are not checked here, so duplicates among them
// show up as a 409 on the next insert or update.
void FakeRest::addUniqueKey(const QString& table, const QStringList& columns) {
  tableData(table).uniqueKeys.append(columns);
}

// The function runs on each row an insert adds, after the serial column and before the column
// defaults. Rows merged by an upsert do not get it.
void FakeRest::setInsertDefaults(const QString& table, InsertDefaults defaults) {
  tableData(table).defaults = std::move(defaults);
}

void FakeRest::setSerialId(const QString& table, const QString& column) {
  tableData(table).serialColumn = column;
}

// Replaces the earlier set of defaults as a whole.
void FakeRest::setColumnDefaults(const QString& table, const QJsonObject& defaults) {
  tableData(table).columnDefaults = defaults;
}

// Adds to the columns declared before. The first declared column turns on the strict checks: from
// then on unknown columns are refused in written rows, and in queries even when the table is
// empty.
void FakeRest::declareColumns(const QString& table, const QStringList& columns) {
  for (const QString& column : columns) tableData(table).declared.insert(column);
}

// Joins the declared columns, the keys found in stored rows, the default columns and the serial
// column. A key that some stored row has is therefore known without being declared.
QStringList FakeRest::columns(const QString& table) const {
  const auto it = tables_.constFind(table);
  if (it == tables_.constEnd()) return {};
  QSet<QString> names = it->declared;
  for (const QJsonObject& row : it->rows)
    for (auto c = row.constBegin(); c != row.constEnd(); ++c) names.insert(c.key());
  for (auto c = it->columnDefaults.constBegin(); c != it->columnDefaults.constEnd(); ++c) names.insert(c.key());
  if (!it->serialColumn.isEmpty()) names.insert(it->serialColumn);
  QStringList out(names.cbegin(), names.cend());
  out.sort();
  return out;
}

// Without declared columns any key may be written. This must run before the new rows are stored,
// since columns() would then count their keys as known.
std::optional<FakeReply> FakeRest::unknownWrittenColumn(const QString& table, const QList<QJsonObject>& written) const {
  const auto it = tables_.constFind(table);
  if (it == tables_.constEnd() || it->declared.isEmpty()) return std::nullopt;
  const QStringList known = columns(table);
  for (const QJsonObject& row : written) {
    for (auto c = row.constBegin(); c != row.constEnd(); ++c) {
      if (known.contains(c.key())) continue;
      return FakeReply::restError(
          400, QStringLiteral("PGRST204"),
          QStringLiteral("Could not find the '%1' column of '%2' in the schema cache").arg(c.key(), table));
    }
  }
  return std::nullopt;
}

// Works only when the primary key is exactly "id" and "id" is not the serial column; insert()
// checks both.
void FakeRest::setGeneratedIds(const QString& table, bool on) {
  tableData(table).generatedIds = on;
}

// An empty function counts as no policy, which leaves the rows visible to everyone.
void FakeRest::setRowPolicy(const QString& table, RowPolicy policy) {
  policies_.insert(table, std::move(policy));
}

// Replaces the whole set of write rules, so a part left empty in the new one is no longer set.
void FakeRest::setWritePolicy(const QString& table, WritePolicy policy) {
  writePolicies_.insert(table, std::move(policy));
}

// Adds to the earlier list. refusedWrite() turns down a POST or PATCH whose body names one of
// these columns, whatever the value.
void FakeRest::setServerColumns(const QString& table, const QStringList& columns) {
  for (const QString& column : columns) serverColumns_[table].insert(column);
}

bool FakeRest::rowVisible(const QString& table, const QJsonObject& row, const QString& userId) const {
  const auto it = policies_.constFind(table);
  return it == policies_.constEnd() || !*it || (*it)(row, userId);
}

// Without an insert rule of its own, a table accepts a new row only if the row policy would show
// it to the user.
bool FakeRest::insertAllowed(const QString& table, const QJsonObject& row, const QString& userId) const {
  const WritePolicy write = writePolicies_.value(table);
  return write.insertCheck ? write.insertCheck(row, userId) : rowVisible(table, row, userId);
}

// A row must be visible before the update rule is asked, so that rule can only narrow the choice.
// update() skips a row that fails, while an upsert that meets one is refused.
bool FakeRest::updateReaches(const QString& table, const QJsonObject& row, const QString& userId) const {
  if (!rowVisible(table, row, userId)) return false;
  const WritePolicy write = writePolicies_.value(table);
  return !write.updateUsing || write.updateUsing(row, userId);
}

// Judges the result of the change. Without an update check the new row must still be visible: if
// users see only the rows they own, handing a row to another owner is refused.
bool FakeRest::updateAllowed(const QString& table, const QJsonObject& before, const QJsonObject& after,
                             const QString& userId) const {
  const WritePolicy write = writePolicies_.value(table);
  return write.updateCheck ? write.updateCheck(before, after, userId) : rowVisible(table, after, userId);
}

// Decides by table, operation and column names, before any stored row is looked at. An empty
// result lets the request go on to the row rules.
std::optional<FakeReply> FakeRest::refusedWrite(const FakeRequest& request, const QString& table) const {
  const auto denied = [&table] {
    return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("permission denied for table %1").arg(table));
  };
  if (readOnly_.contains(table)) return denied();
  // In this mode a write needs a user and a rule for its operation; a missing rule means refusal
  // here, not the fallback to the row policy.
  if (writesNeedRules_) {
    if (request.userId.isEmpty()) return denied();
    const WritePolicy write = writePolicies_.value(table);
    const bool updates = write.updateUsing || write.updateCheck;
    if (request.method == "POST") {
      if (!write.insertCheck) return denied();
      // An upsert that merges is an update of the row it meets as well.
      const QString resolution = preference(request, u"resolution");
      // "ignore-duplicates" leaves the row it meets alone, so the insert rule is enough for it.
      if (resolution == u"merge-duplicates" && !updates) return denied();
    }
    if (request.method == "PATCH" && !updates) return denied();
    if (request.method == "DELETE" && !write.deleteUsing) return denied();
  }
  // A DELETE writes no columns, so the column check does not concern it.
  const auto columns = serverColumns_.constFind(table);
  if (columns == serverColumns_.constEnd() || request.method == "DELETE") return std::nullopt;
  const QJsonValue body = request.json();
  // One object is wrapped to share the loop with an array. An entry that is not an object has no
  // keys and passes here; insert() or update() then rejects the body.
  const QJsonArray rows = body.isArray() ? body.toArray() : QJsonArray{body};
  for (const QJsonValue& row : rows) {
    const QJsonObject object = row.toObject();
    for (auto c = object.constBegin(); c != object.constEnd(); ++c)
      if (columns->contains(c.key())) return denied();
  }
  return std::nullopt;
}

// Names the operations the table-level rules leave open, in line with refusedWrite(). A listed
// operation can still be refused for a certain row, column or missing user.
QStringList FakeRest::clientWrites(const QString& table) const {
  if (closed_.contains(table) || readOnly_.contains(table)) return {};
  if (!writesNeedRules_) return {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete")};
  const WritePolicy write = writePolicies_.value(table);
  QStringList out;
  if (write.insertCheck) out.append(QStringLiteral("insert"));
  if (write.updateUsing || write.updateCheck) out.append(QStringLiteral("update"));
  if (write.deleteUsing) out.append(QStringLiteral("delete"));
  return out;
}

void FakeRest::setColumnRule(const QString& table, const QString& column, RowPolicy policy) {
  columnRules_[table].insert(column, std::move(policy));
}

// A hidden column keeps its key and reads as null, so the shape of the row does not tell the
// client more than the value does.
QJsonObject FakeRest::readable(const QString& table, QJsonObject row, const QString& userId) const {
  const auto rules = columnRules_.constFind(table);
  if (rules == columnRules_.constEnd()) return row;
  for (auto it = rules->constBegin(); it != rules->constEnd(); ++it)
    if (row.contains(it.key()) && !(*it)(row, userId)) row.insert(it.key(), QJsonValue::Null);
  return row;
}

QList<QJsonObject> FakeRest::visibleRows(const QString& table, const QList<QJsonObject>& rows,
                                         const QString& userId) const {
  // With neither kind of rule there is nothing to hide, so the list is returned as it is.
  if (!policies_.contains(table) && !columnRules_.contains(table)) return rows;
  QList<QJsonObject> out;
  for (const QJsonObject& row : rows)
    if (rowVisible(table, row, userId)) out.append(readable(table, row, userId));
  return out;
}

void FakeRest::onEmbed(const QString& table, const QString& relation, EmbedHandler handler) {
  tableData(table).embeds.insert(relation, std::move(handler));
}

// With posts.author_id joined to users.id, many = false embeds one user object or null, and many =
// true embeds an array. The handler reads tables_ when a request runs, so rows added later are
// found. It keeps this object's address, so the object must outlive it and stay in place.
void FakeRest::joinEmbed(const QString& table, const QString& relation, const QString& localColumn,
                         const QString& foreignColumn, bool many) {
  onEmbed(table, relation,
          [this, relation, localColumn, foreignColumn, many](const QJsonObject& row, const FakeSelectItem& item) {
            const QJsonValue key = row.value(localColumn);
            QList<QJsonObject> matches;
            // A null or absent key joins to nothing, not to rows whose foreign column is null as
            // well.
            if (!key.isNull() && !key.isUndefined()) {
              for (const QJsonObject& candidate : tables_.value(relation).rows) {
                // Related rows obey the same row policy and column rules as a direct read, for the
                // user in caller_.
                if (!rowVisible(relation, candidate, caller_)) continue;
                const QJsonValue v = candidate.value(foreignColumn);
                if (!v.isNull() && !v.isUndefined() && fakeCompareValues(v, key) == 0)
                  matches.append(readable(relation, candidate, caller_));
              }
            }
            // The select "rel(count)" gives an array with one object, such as [{"count": 2}], and
            // counts only the rows the caller may see.
            if (many && item.innerSelect == u"count")
              return QJsonValue(QJsonArray{QJsonObject{{"count", matches.size()}}});
            const auto inner = fakeParseSelect(item.innerSelect);
            QJsonArray projected;
            for (const QJsonObject& match : matches) {
              // project() may come back here for embeds nested in the related table, and an inner
              // embed without a match drops that related row. A select list that does not parse
              // gives the whole row.
              if (auto p = inner ? project(relation, match, *inner) : std::optional<QJsonObject>(match))
                projected.append(*p);
            }
            if (many) return QJsonValue(projected);
            // When several rows match a to-one join, the first in table order is taken.
            return projected.isEmpty() ? QJsonValue(QJsonValue::Null) : projected.first();
          });
}

// Fills the query, or returns the reply for the first error and leaves the query half filled. The
// rows passed in serve only to tell which columns exist; none are filtered here.
std::optional<FakeReply> FakeRest::parseQuery(const FakeRequest& request, const QString& table,
                                              const QList<QJsonObject>& rows, Query& query) const {
  QString error;
  const QString selectText = request.queryValue(u"select");
  query.hasSelect = request.hasQueryItem(u"select");
  // No select parameter means all columns. One that is present but empty goes to the parser as it
  // is.
  const auto select = fakeParseSelect(query.hasSelect ? selectText : QStringLiteral("*"), &error);
  if (!select) return parseError(error);
  query.select = *select;

  // A column no row has is taken as a column the table lacks (a typo in the
  // client), and so is one outside a declared schema, rows or none. The rows
  // are the ones read and the table's own: a route that answers from the few
  // rows it picked still has every column its table has.
  const QStringList schema = tables_.value(table).declared.isEmpty() ? QStringList() : columns(table);
  const QList<QJsonObject> stored = tables_.value(table).rows;
  auto missing = [&rows, &stored, &table, &schema](const QString& columnWithPath) -> std::optional<FakeReply> {
    // Only the part before the first arrow is a column: "data->a->b" is checked as "data", and
    // keys inside the JSON value are not.
    const QString column = columnWithPath.section(QStringLiteral("->"), 0, 0);
    if (column == u"*" || schema.contains(column)) return std::nullopt;
    // With no rows and no declared columns nothing shows what the table has, so any name is
    // accepted.
    if (rows.isEmpty() && schema.isEmpty()) return std::nullopt;
    for (const QList<QJsonObject>* some : {&rows, &stored})
      for (const QJsonObject& row : *some)
        if (row.contains(column)) return std::nullopt;
    return FakeReply::restError(400, QStringLiteral("42703"),
                                QStringLiteral("column %1.%2 does not exist").arg(table, column));
  };
  // A std::function, since a lambda held in auto could not call itself by name. Groups carry only
  // children, so the check goes down to each leaf and its column.
  std::function<std::optional<FakeReply>(const FakeCondition&)> checkCondition =
      [&](const FakeCondition& c) -> std::optional<FakeReply> {
    if (c.type == FakeCondition::Type::Leaf) return missing(c.column);
    for (const FakeCondition& child : c.children) {
      if (auto bad = checkCondition(child)) return bad;
    }
    return std::nullopt;
  };

  for (const FakeSelectItem& item : query.select) {
    // An embed names a relation, so looking for it among the columns would refuse it.
    if (!item.embed) {
      if (auto bad = missing(item.name)) return bad;
    }
  }
  // Walks all items instead of looking names up, so a column may be filtered twice:
  // "age=gte.18&age=lt.65" gives two conditions, and a row must meet both.
  for (const auto& [name, value] : request.queryItems) {
    if (!isFilterParameter(name)) continue;
    auto filter = fakeParseFilter(name, value, &error);
    if (!filter) return parseError(error);
    if (auto bad = checkCondition(*filter)) return bad;
    query.filters.append(*filter);
  }
  if (request.hasQueryItem(u"order")) {
    const auto order = fakeParseOrder(request.queryValue(u"order"), &error);
    if (!order) return parseError(error);
    for (const FakeOrderTerm& term : *order) {
      if (auto bad = missing(term.column)) return bad;
    }
    query.order = *order;
  }
  bool ok = true;
  if (request.hasQueryItem(u"limit")) {
    query.limit = request.queryValue(u"limit").toLongLong(&ok);
    // Text that is no number and negative numbers are refused, which keeps -1 free to mean "no
    // limit".
    if (!ok || query.limit < 0) return parseError(QStringLiteral("failed to parse limit"));
  }
  if (request.hasQueryItem(u"offset")) {
    query.offset = request.queryValue(u"offset").toLongLong(&ok);
    if (!ok || query.offset < 0) return parseError(QStringLiteral("failed to parse offset"));
  }
  // "Range: 0-19" pages when the query does not.
  const QByteArray range = request.header("Range").trimmed();
  // Either parameter turns the header off completely. A malformed header is ignored, where a
  // malformed parameter gives an error.
  if (!range.isEmpty() && !request.hasQueryItem(u"limit") && !request.hasQueryItem(u"offset")) {
    const qsizetype dash = range.indexOf('-');
    const qint64 first = range.left(dash).toLongLong(&ok);
    // "5-" has a start but no end and sets the offset alone. "-5" and text without a dash change
    // nothing.
    if (dash > 0 && ok && first >= 0) {
      query.offset = first;
      bool lastOk = false;
      const qint64 last = range.mid(dash + 1).toLongLong(&lastOk);
      // Both ends are included, so "0-19" gives a limit of 20. The min() keeps the + 1 from
      // overflowing when the end is the largest qint64.
      if (lastOk && last >= first)
        query.limit = std::min<qint64>(last - first, std::numeric_limits<qint64>::max() - 1) + 1;
    }
  }
  return std::nullopt;
}

// Conditions are joined by "and"; without any, all rows pass.
QList<QJsonObject> FakeRest::filtered(const QList<QJsonObject>& rows, const Query& query) const {
  QList<QJsonObject> out;
  for (const QJsonObject& row : rows) {
    bool pass = true;
    for (const FakeCondition& filter : query.filters) pass = pass && fakeMatches(row, filter);
    if (pass) out.append(row);
  }
  return out;
}

// An empty result means the row itself must be left out, because an inner embed found nothing.
// Callers skip such rows.
std::optional<QJsonObject> FakeRest::project(const QString& table, const QJsonObject& row,
                                             const QList<FakeSelectItem>& items) const {
  QJsonObject out;
  const auto tableIt = tables_.constFind(table);
  for (const FakeSelectItem& item : items) {
    // Items are applied in order, so a later item with the same output key overwrites what "*"
    // copied.
    if (item.name == u"*" && !item.embed) {
      for (auto it = row.constBegin(); it != row.constEnd(); ++it) out.insert(it.key(), it.value());
      continue;
    }
    if (!item.embed) {
      QString column = item.name;
      // Puts the path back into one text, "data" with keys a and b giving "data->a->b", as
      // fakeColumnValue takes a single name.
      for (const QString& key : item.jsonPath) column += QStringLiteral("->") + key;
      const QJsonValue value = fakeColumnValue(row, column);
      // An absent value is written as null, so the selected key is present in each result row.
      out.insert(item.outputKey(), value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
      continue;
    }
    // Embeds are served only by a programmed handler; others are left out.
    if (tableIt == tables_.constEnd() || !tableIt->embeds.contains(item.name)) continue;
    // The handler gets the full row, not the part selected so far, so a join works even when its
    // key column is not selected.
    const QJsonValue value = tableIt->embeds.value(item.name)(row, item);
    const bool empty = value.isNull() || value.isUndefined() || (value.isArray() && value.toArray().isEmpty());
    // Null, undefined and an empty array all count as no match. Without the inner mark the parent
    // row stays and shows the empty value.
    if (item.inner && empty) return std::nullopt;
    // Only an object can be spread into the parent row. An array or null goes under the item's
    // output key instead.
    if (item.spread && value.isObject()) {
      const QJsonObject spread = value.toObject();
      for (auto it = spread.constBegin(); it != spread.constEnd(); ++it) out.insert(it.key(), it.value());
    } else {
      out.insert(item.outputKey(), value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
    }
  }
  return out;
}

// The rows given serve as data and for the column check alike.
FakeReply FakeRest::read(const FakeRequest& request, const QString& table, const QList<QJsonObject>& rows) {
  return read(request, table, rows, rows);
}

FakeReply FakeRest::read(const FakeRequest& request, const QString& table, const QList<QJsonObject>& rows,
                         const QList<QJsonObject>& schemaRows) {
  Query query;
  // handle() passes all stored rows as schemaRows, so a column found only in rows hidden from the
  // caller is not reported as missing.
  if (auto bad = parseQuery(request, table, schemaRows, query)) return *bad;
  QList<QJsonObject> matching = filtered(rows, query);
  // Sorting comes before shaping, so the order may use a column that is not selected.
  fakeSort(matching, query.order);
  QList<QJsonObject> shaped;
  for (const QJsonObject& row : matching) {
    if (auto p = project(table, row, query.select)) shaped.append(*p);
  }

  // Counted after shaping, because inner embeds drop rows, and before paging, because the total
  // covers all pages.
  const qint64 total = shaped.size();
  const QString count = preference(request, u"count");
  const bool counted = !count.isEmpty();
  // Only a counted read can fail this way. With 5 rows an offset of 5 gives an empty page and an
  // offset of 6 gives the 416.
  if (counted && query.offset > 0 && query.offset > total) {
    return FakeReply::restError(
        416, QStringLiteral("PGRST103"), QStringLiteral("Requested range not satisfiable"),
        QStringLiteral("An offset of %1 was requested, but there are only %2 rows.").arg(query.offset).arg(total));
  }
  const qint64 first = std::min<qint64>(query.offset, total);
  qint64 limit = query.limit;
  // The cap also applies when no limit was asked for. A negative maxRows_ means there is no cap.
  if (maxRows_ >= 0 && (limit < 0 || limit > maxRows_)) limit = maxRows_;
  // With 25 rows, offset 20 and limit 10, first is 20, the smaller of 10 and 5 is 5, and end is
  // 25. Comparing with the rows left avoids an overflow of first + limit.
  const qint64 end = limit < 0 ? total : first + std::min<qint64>(limit, total - first);
  const QList<QJsonObject> page = shaped.mid(first, end - first);

  const QString totalText = counted ? QString::number(total) : QStringLiteral("*");
  const QString rangeText = page.isEmpty() ? QStringLiteral("*/%1").arg(totalText)
                                           : QStringLiteral("%1-%2/%3").arg(first).arg(end - 1).arg(totalText);
  if (wantsSingle(request)) {
    // Tested on the page, not the total, so limit=1 turns a result of many rows into a valid
    // single object.
    if (page.size() != 1) return singleError(page.size());
    FakeReply reply = FakeReply::json(page.first());
    reply.setHeader("Content-Type", "application/vnd.pgrst.object+json; charset=utf-8");
    reply.setHeader("Content-Range", rangeText.toUtf8());
    return reply;
  }
  QJsonArray array;
  for (const QJsonObject& row : page) array.append(row);
  // Without a count the client cannot be told that rows are left out, so a cut page is still a
  // 200.
  const bool partial = counted && (first > 0 || end < total);
  FakeReply reply = FakeReply::json(array, partial ? 206 : 200);
  reply.setHeader("Content-Range", rangeText.toUtf8());
  if (counted) reply.setHeader("Preference-Applied", "count=" + count.toUtf8());
  return reply;
}

// Builds the closing reply of all writes. Rows are sent only for return=representation; otherwise
// the body is empty.
FakeReply FakeRest::representation(const FakeRequest& request, const QString& table, const QList<QJsonObject>& rows,
                                   const QList<FakeSelectItem>& select, int status) const {
  const QString returning = preference(request, u"return");
  const QString count = preference(request, u"count");
  const QByteArray range = count.isEmpty() ? QByteArray("*/*") : "*/" + QByteArray::number(rows.size());
  if (returning != u"representation") {
    // Without a body 200 turns into 204, while the 201 of an insert stays.
    FakeReply reply = FakeReply::empty(status == 200 ? 204 : status);
    reply.setHeader("Content-Range", range);
    if (!returning.isEmpty()) reply.setHeader("Preference-Applied", "return=" + returning.toUtf8());
    return reply;
  }
  QJsonArray array;
  for (const QJsonObject& row : rows) {
    // Column rules hide values here too, so a write does not reveal a column its caller may not
    // read.
    if (auto p = project(table, readable(table, row, caller_), select)) array.append(*p);
  }
  FakeReply reply;
  if (wantsSingle(request)) {
    reply = FakeReply::json(array.at(0), status);
    reply.setHeader("Content-Type", "application/vnd.pgrst.object+json; charset=utf-8");
  } else {
    reply = FakeReply::json(array, status);
  }
  reply.setHeader("Content-Range", range);
  reply.setHeader("Preference-Applied", "return=representation");
  return reply;
}

// Compares each pair of rows in the table as the write would leave it, so the time grows with the
// square of the row count. The primary key goes first and is the one reported when several keys
// clash.
std::optional<FakeReply> FakeRest::checkUnique(const QString& table, const Table& data) const {
  QList<QStringList> keys = data.uniqueKeys;
  keys.prepend(data.primaryKey);
  for (const QStringList& key : keys) {
    for (qsizetype i = 0; i < data.rows.size(); ++i) {
      for (qsizetype j = i + 1; j < data.rows.size(); ++j) {
        if (!sameKey(data.rows[i], data.rows[j], key)) continue;
        // For a table "items" this gives "items_pkey", or "items_owner_slug_key" for a key on
        // owner and slug.
        const QString name = key == data.primaryKey ? QString(table + QStringLiteral("_pkey"))
                                                    : QString(table + u'_' + key.join(u'_') + QStringLiteral("_key"));
        return FakeReply::restError(409, QStringLiteral("23505"),
                                    QStringLiteral("duplicate key value violates unique constraint \"%1\"").arg(name),
                                    QStringLiteral("Key (%1)=(%2) already exists.")
                                        .arg(key.join(QStringLiteral(", ")), keyText(data.rows[j], key)));
      }
    }
  }
  return std::nullopt;
}

FakeReply FakeRest::handle(const FakeRequest& request, const QString& table) {
  for (const char* header : {"Accept-Profile", "Content-Profile"}) {
    const QByteArray profile = request.header(header);
    // A missing header means the default schema and passes.
    if (!profile.isEmpty() && profile != "public") {
      return FakeReply::restError(406, QStringLiteral("PGRST106"),
                                  QStringLiteral("The schema must be one of the following: public"));
    }
  }
  // Both errors are a 404 for an unknown table; schemaCacheErrors_ picks which code and message
  // the client sees.
  if (!hasTable(table) && schemaCacheErrors_) {
    return FakeReply::restError(404, QStringLiteral("PGRST205"),
                                QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(table));
  }
  if (!hasTable(table)) {
    return FakeReply::restError(404, QStringLiteral("42P01"),
                                QStringLiteral("relation \"public.%1\" does not exist").arg(table));
  }
  // A closed table refuses a POST, while PATCH and DELETE succeed on no rows and reads come back
  // empty. The query is still checked for errors. Other methods go on to the 405 at the end.
  if (closed_.contains(table)) {
    if (request.method == "POST") {
      return FakeReply::restError(
          403, QStringLiteral("42501"),
          QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(table));
    }
    if (request.method == "PATCH" || request.method == "DELETE") {
      Query query;
      if (auto bad = parseQuery(request, table, tables_.value(table).rows, query)) return *bad;
      return representation(request, table, {}, query.select, 200);
    }
    if (request.method == "GET" || request.method == "HEAD") return read(request, table, {});
  }
  // Must come before any read or write below: with the previous user left here, embeds and
  // returned rows would follow that user's rules.
  caller_ = request.userId;
  if (request.method == "GET" || request.method == "HEAD")
    return read(request, table, visibleRows(table, tables_.value(table).rows, request.userId),
                tables_.value(table).rows);
  // Permission is settled before the body is validated, so a caller without it gets the 403 even
  // for a malformed body.
  if (request.method == "POST" || request.method == "PATCH" || request.method == "DELETE") {
    if (auto refused = refusedWrite(request, table)) return *refused;
  }
  if (request.method == "POST") return insert(request, table);
  if (request.method == "PATCH") return update(request, table);
  if (request.method == "DELETE") return remove(request, table);
  return FakeReply::restError(405, QStringLiteral("PGRST117"),
                              QStringLiteral("Unsupported HTTP method: %1").arg(QString::fromUtf8(request.method)));
}

FakeReply FakeRest::insert(const FakeRequest& request, const QString& table) {
  // A copy that the whole insert works on. Returning early at any point simply discards it.
  Table data = tables_.value(table);
  const QJsonValue body = request.json();
  QList<QJsonObject> incoming;
  if (body.isObject()) {
    incoming.append(body.toObject());
  } else if (body.isArray()) {
    // An empty array is valid: nothing is written and the reply is still a 201.
    for (const QJsonValue& v : body.toArray()) {
      if (!v.isObject())
        return FakeReply::restError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
      incoming.append(v.toObject());
    }
  } else {
    return FakeReply::restError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
  }
  if (request.hasQueryItem(u"columns")) {
    // Keys outside the list are dropped silently. A listed key the row lacks stays absent, so a
    // default can still fill it.
    const QStringList columns = request.queryValue(u"columns").remove(u'"').split(u',', Qt::SkipEmptyParts);
    for (QJsonObject& row : incoming) {
      QJsonObject kept;
      for (const QString& c : columns) {
        if (row.contains(c.trimmed())) kept.insert(c.trimmed(), row.value(c.trimmed()));
      }
      row = kept;
    }
  } else {
    for (const QJsonObject& row : incoming) {
      // keys() is sorted, so the order of keys in the body does not matter. first() is only
      // reached when there is at least one row.
      if (row.keys() != incoming.first().keys()) {
        return FakeReply::restError(400, QStringLiteral("PGRST102"), QStringLiteral("All object keys must match"));
      }
    }
  }

  // Comes after the cut to the listed columns, so an unknown key that was dropped there is no
  // error.
  if (auto unknown = unknownWrittenColumn(table, incoming)) return *unknown;
  Query query;
  // A column the schema declares a default for exists even in an empty table,
  // and so do the ids the table gives its new rows.
  QList<QJsonObject> known = data.rows + incoming;
  // These extra rows only lend their keys to the column check and are never stored.
  if (!data.columnDefaults.isEmpty()) known.append(data.columnDefaults);
  if (!data.serialColumn.isEmpty()) known.append(QJsonObject{{data.serialColumn, QJsonValue()}});
  if (data.generatedIds && data.primaryKey == QStringList{QStringLiteral("id")})
    known.append(QJsonObject{{QStringLiteral("id"), QJsonValue()}});
  if (auto bad = parseQuery(request, table, known, query)) return *bad;

  const QString resolution = preference(request, u"resolution");
  // Any other resolution, or none, leaves a plain insert, where a duplicate ends in the 409 of
  // checkUnique().
  const bool upsert = resolution == u"merge-duplicates" || resolution == u"ignore-duplicates";
  QStringList conflictKey = data.primaryKey;
  if (request.hasQueryItem(u"on_conflict")) {
    // Replaces the primary key as the match. Quotes and spaces are removed, so "a, b" gives the
    // columns a and b.
    conflictKey = request.queryValue(u"on_conflict").remove(u'"').remove(u' ').split(u',', Qt::SkipEmptyParts);
  }
  const auto violation = [&table] {
    return FakeReply::restError(
        403, QStringLiteral("42501"),
        QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(table));
  };
  // All rows are judged as they were sent, before defaults and ids are filled in. Rows that will
  // merge into a stored one must pass as well.
  for (const QJsonObject& row : incoming)
    if (!insertAllowed(table, row, request.userId)) return violation();
  QList<QJsonObject> written;
  for (QJsonObject row : incoming) {
    qsizetype existing = -1;
    if (upsert) {
      // data.rows grows during the outer loop, so a row can also meet one added earlier by the
      // same request.
      for (qsizetype i = 0; i < data.rows.size() && existing < 0; ++i) {
        if (sameKey(data.rows[i], row, conflictKey)) existing = i;
      }
    }
    if (existing >= 0) {
      // A skipped row is not added to written, so it is missing from the returned rows and from
      // the count.
      if (resolution == u"ignore-duplicates") continue;
      QJsonObject merged = data.rows[existing];
      // Only the keys sent are overwritten; other columns keep their stored values, and no
      // defaults are applied.
      for (auto it = row.constBegin(); it != row.constEnd(); ++it) merged.insert(it.key(), it.value());
      // The update half of an upsert keeps the update's rules on the row it meets.
      if (!updateReaches(table, data.rows[existing], request.userId) ||
          !updateAllowed(table, data.rows[existing], merged, request.userId))
        return violation();
      data.rows[existing] = merged;
      written.append(merged);
      continue;
    }
    // A null serial value counts as not given. With stored values 4 and 9 the new row gets 10 and
    // the next one in the request 11, as each added row is already in data.rows; an empty table
    // starts at 1.
    if (!data.serialColumn.isEmpty() && (!row.contains(data.serialColumn) || row.value(data.serialColumn).isNull())) {
      qint64 next = 1;
      for (const QJsonObject& other : data.rows) next = std::max(next, other.value(data.serialColumn).toInteger() + 1);
      row.insert(data.serialColumn, next);
    }
    // The order sets the precedence: the function comes first, column defaults fill only what it
    // left absent, and an id is generated only if neither gave one.
    if (data.defaults) data.defaults(row);
    fillDefaultColumns(data.columnDefaults, row);
    const QString id = QStringLiteral("id");
    const QJsonValue given = row.value(id);
    if (data.generatedIds && data.serialColumn != id && data.primaryKey == QStringList{id} &&
        (given.isNull() || given.isUndefined()))
      row.insert(id, generatedId(data.rows));
    data.rows.append(row);
    written.append(row);
  }
  // Runs once after all rows are in place, so clashes between rows of the same request are found
  // too.
  if (auto conflict = checkUnique(table, data)) return *conflict;
  // Must come before the commit, so a request that cannot be answered with one object does not
  // write its rows.
  if (preference(request, u"return") == u"representation" && wantsSingle(request) && written.size() != 1) {
    return singleError(written.size());
  }
  // Commit only now: a failing insert leaves the table as it was.
  tables_[table].rows = data.rows;
  FakeReply reply = representation(request, table, written, query.select, 201);
  if (upsert) {
    // Adds to what representation() set, giving for example "return=representation,
    // resolution=merge-duplicates".
    const QByteArray applied = reply.header("Preference-Applied");
    reply.setHeader("Preference-Applied",
                    (applied.isEmpty() ? QByteArray() : applied + ", ") + "resolution=" + resolution.toUtf8());
  }
  return reply;
}

FakeReply FakeRest::update(const FakeRequest& request, const QString& table) {
  Table data = tables_.value(table);
  const QJsonValue body = request.json();
  if (!body.isObject())
    return FakeReply::restError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
  const QJsonObject changes = body.toObject();
  if (auto unknown = unknownWrittenColumn(table, {changes})) return *unknown;
  Query query;
  // The changes count as a row for the column check, so the query may name a column this update is
  // the first to write.
  if (auto bad = parseQuery(request, table, data.rows + QList<QJsonObject>{changes}, query)) return *bad;
  // Tested on the parsed filters, so a request with only select or order is refused and cannot
  // change the whole table.
  if (query.filters.isEmpty()) {
    return FakeReply::restError(400, QStringLiteral("21000"), QStringLiteral("UPDATE requires a WHERE clause"));
  }
  QList<QJsonObject> written;
  // Rows are changed in place, but in the copy, so a refusal halfway undoes the rows already
  // changed.
  for (QJsonObject& row : data.rows) {
    // A row the caller may not update is passed over without an error, so the update can succeed
    // with no rows.
    bool pass = updateReaches(table, row, request.userId);
    for (const FakeCondition& filter : query.filters) pass = pass && fakeMatches(row, filter);
    if (!pass) continue;
    // The check below compares old and new, and the loop is about to overwrite the old values.
    const QJsonObject before = row;
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) row.insert(it.key(), it.value());
    // The row as the change leaves it must still be one the caller may have.
    if (!updateAllowed(table, before, row, request.userId))
      return FakeReply::restError(
          403, QStringLiteral("42501"),
          QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(table));
    written.append(row);
  }
  // Needs the finished table: giving two rows the same unique value is a conflict only once both
  // have changed.
  if (auto conflict = checkUnique(table, data)) return *conflict;
  if (preference(request, u"return") == u"representation" && wantsSingle(request) && written.size() != 1) {
    return singleError(written.size());
  }
  tables_[table].rows = data.rows;
  return representation(request, table, written, query.select, 200);
}

FakeReply FakeRest::remove(const FakeRequest& request, const QString& table) {
  // A reference to the stored table, not a copy as in insert() and update(). Its rows must stay
  // untouched until the checks are over, so the split goes into two separate lists.
  Table& data = tables_[table];
  Query query;
  if (auto bad = parseQuery(request, table, data.rows, query)) return *bad;
  if (query.filters.isEmpty()) {
    return FakeReply::restError(400, QStringLiteral("21000"), QStringLiteral("DELETE requires a WHERE clause"));
  }
  QList<QJsonObject> kept;
  QList<QJsonObject> removed;
  const RowPolicy deleteUsing = writePolicies_.value(table).deleteUsing;
  for (const QJsonObject& row : data.rows) {
    // A row that is hidden or that the delete rule does not allow stays in kept, and the caller
    // gets no error for it.
    bool pass = rowVisible(table, row, request.userId) && (!deleteUsing || deleteUsing(row, request.userId));
    for (const FakeCondition& filter : query.filters) pass = pass && fakeMatches(row, filter);
    (pass ? removed : kept).append(row);
  }
  // Returns while the table is still whole, so nothing is deleted.
  if (preference(request, u"return") == u"representation" && wantsSingle(request) && removed.size() != 1) {
    return singleError(removed.size());
  }
  // Embeds in the reply are resolved after this, so a join back to the same table no longer finds
  // the removed rows.
  data.rows = kept;
  return representation(request, table, removed, query.select, 200);
}

}  // namespace qor::test
