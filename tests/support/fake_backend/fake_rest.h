#pragma once

#include "tests/support/fake_backend/fake_http.h"
#include "tests/support/fake_backend/fake_rest_query.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <functional>

namespace qor::test {

// The tables behind /rest/v1/<table>: rows kept in memory, read with
// PostgREST's select, filters, order, paging and single-object rules, and
// written by insert, upsert, update and delete.
class FakeRest {
 public:
  // Gives the value of an embedded relation ("team:teams(id,name)") for one parent row.
  using EmbedHandler = std::function<QJsonValue(const QJsonObject& row, const FakeSelectItem& item)>;
  // Fills the columns the database would (ids, timestamps) in a row about to be inserted.
  using InsertDefaults = std::function<void(QJsonObject& row)>;

  FakeRest() = default;
  FakeRest(const FakeRest&) = delete;
  FakeRest& operator=(const FakeRest&) = delete;

  void setTable(const QString& name, const QJsonArray& rows);
  QJsonArray table(const QString& name) const;
  bool hasTable(const QString& name) const { return tables_.contains(name); }
  void removeTable(const QString& name) { tables_.remove(name); }
  // An unknown table answers as today's backend does (404 "PGRST205", "Could not find the
  // table ... in the schema cache") instead of the database's 404 "42P01" (the default).
  void setSchemaCacheErrors(bool on) { schemaCacheErrors_ = on; }
  // The server's row cap (PostgREST's max-rows, 1000 on the hosted backend):
  // no read answers more rows, whatever its limit or window. None unless set.
  void setMaxRows(qint64 rows) { maxRows_ = rows; }
  // A table whose row rules grant the app's roles nothing (row-level security
  // on, no policy): its rows are reached only through the backend's own
  // procedures. Reads answer no rows, inserts fail with 42501, updates and
  // deletes touch nothing.
  void closeToClients(const QString& table) { closed_.insert(table); }

  // A table's row rules as the hosted policies grant them (row-level
  // security with a policy): whether the caller (`userId`, empty when
  // anonymous) may see a row. Every read answers only the rows it lets the
  // caller see, embeds of the table included; updates and deletes touch only
  // those; and, as a policy without a separate check has it, a row inserted
  // or upserted, and a row as an update leaves it, must be one the caller
  // could see, else the write is refused with 42501 ("new row violates
  // row-level security policy"). A table without one serves every row to
  // every caller, and takes every write unless writes need rules (below).
  using RowPolicy = std::function<bool(const QJsonObject& row, const QString& userId)>;
  void setRowPolicy(const QString& table, RowPolicy policy);
  bool hasRowPolicy(const QString& table) const { return policies_.contains(table); }
  // Whether the caller may see the row under the table's rules (true without any).
  bool rowVisible(const QString& table, const QJsonObject& row, const QString& userId) const;
  // The table's write policies where they differ from its row policy above
  // (each left empty falls back to it): `insertCheck` for a new row (an
  // upsert's too); `updateUsing` for the rows an update or upsert may touch,
  // the others staying as they are; `updateCheck` for a row as an update
  // leaves it, given the row before (42501 when it fails); `deleteUsing` for
  // the rows a delete may remove.
  using ChangeCheck = std::function<bool(const QJsonObject& before, const QJsonObject& after, const QString& userId)>;
  struct WritePolicy {
    RowPolicy insertCheck;
    RowPolicy updateUsing;
    ChangeCheck updateCheck;
    RowPolicy deleteUsing;
  };
  void setWritePolicy(const QString& table, WritePolicy policy);
  // A table the app's roles may read (under its row policy, if any) but not
  // write, as a grant of SELECT alone has it: the rows that decide rights
  // (roles, rosters, bans) are written by the procedures and the admin tools
  // only. Every client insert, update and delete answers 403 "42501"
  // "permission denied for table <name>".
  void setReadOnlyToClients(const QString& table) { readOnly_.insert(table); }
  // Columns the server keeps (no column grant for the app's roles): an insert
  // or update that writes one answers 403 "42501" "permission denied for table
  // <name>", and changes nothing.
  void setServerColumns(const QString& table, const QStringList& columns);
  // A column only some callers may read (the rest read the row without it,
  // as the hosted table's view of the column has it): every read, embed and
  // returned row gives the column as null to a caller `policy` refuses.
  void setColumnRule(const QString& table, const QString& column, RowPolicy policy);
  // Deny by default, as row-level security on every hosted table has it: a
  // client write goes through only where the table's write policy above
  // names a rule for it (`insertCheck` for an insert, and `updateUsing` or
  // `updateCheck` too for an upsert that merges; `updateUsing` or
  // `updateCheck` for an update; `deleteUsing` for a delete), and the
  // anonymous key writes nothing. Every other write answers 403 "42501"
  // "permission denied for table <name>". Off unless set: a table a test
  // programs on its own takes every write.
  void setWritesNeedRules(bool on) { writesNeedRules_ = on; }
  // The writes some client may make to the table ("insert", "update",
  // "delete"), for the listing of what this backend serves.
  QStringList clientWrites(const QString& table) const;

  // The columns of the table's schema, for a table whose rows do not show them
  // all (an empty table, one whose rows leave a column out): a read, filter,
  // order or returned column outside the schema (these, the columns of its
  // rows and its declared defaults) answers 400 "42703", even while the table
  // is empty, and an insert or update of one answers 400 "PGRST204".
  void declareColumns(const QString& table, const QStringList& columns);

  // What the tables serve, for the listing of everything this backend answers:
  // every table, a table's columns (its schema above, its rows' columns and its
  // defaults) and the relations it embeds.
  QStringList tableNames() const { return tables_.keys(); }
  QStringList columns(const QString& table) const;
  QStringList embeds(const QString& table) const { return tables_.value(table).embeds.keys(); }

  // The key that inserts collide on and upserts match by default ({"id"} unless told).
  void setPrimaryKey(const QString& table, const QStringList& columns);
  // A further unique key (a unique index): inserts colliding on it fail with 23505.
  void addUniqueKey(const QString& table, const QStringList& columns);
  // Runs before the column defaults and the id below, so what it fills stays.
  void setInsertDefaults(const QString& table, InsertDefaults defaults);
  // Inserted rows without `column` get the next integer (max + 1).
  void setSerialId(const QString& table, const QString& column = QStringLiteral("id"));
  // The columns' defaults, as the table's schema would declare them: an
  // inserted row without one of these columns gets its value; the text
  // "now()" stands for the time of the insert (UTC, ISO 8601).
  void setColumnDefaults(const QString& table, const QJsonObject& defaults);
  // Inserts also fill an absent or null "id" of a table keyed by it, as the
  // database's default does: the next integer where the table's ids are
  // numbers, else a random UUID. On unless turned off for the table.
  void setGeneratedIds(const QString& table, bool on);

  void onEmbed(const QString& table, const QString& relation, EmbedHandler handler);
  // Serves `relation` embedded in `table` from the fake table `relation`: the rows whose
  // `foreignColumn` equals the parent's `localColumn`; an array when `many`, else one object or null.
  void joinEmbed(const QString& table, const QString& relation, const QString& localColumn,
                 const QString& foreignColumn, bool many);

  // Answers a request for /rest/v1/<table>.
  FakeReply handle(const FakeRequest& request, const QString& table);
  // Answers as a read of `rows` would (filters, order, paging, select, single object);
  // `table` names them in errors and for embeds.
  FakeReply read(const FakeRequest& request, const QString& table, const QList<QJsonObject>& rows);

  // Whether a query parameter is a filter (not select, order, limit, ...).
  static bool isFilterParameter(const QString& name);

 private:
  struct Table {
    QList<QJsonObject> rows;
    QStringList primaryKey{QStringLiteral("id")};
    QList<QStringList> uniqueKeys;
    InsertDefaults defaults;
    QString serialColumn;
    QJsonObject columnDefaults;
    QSet<QString> declared;
    bool generatedIds = true;
    QHash<QString, EmbedHandler> embeds;
  };

  struct Query;
  // A read of `rows` whose columns are those of `schemaRows` (every row of the
  // table, the ones the caller may not see included).
  FakeReply read(const FakeRequest& request, const QString& table, const QList<QJsonObject>& rows,
                 const QList<QJsonObject>& schemaRows);
  std::optional<FakeReply> parseQuery(const FakeRequest& request, const QString& table, const QList<QJsonObject>& rows,
                                      Query& query) const;
  QList<QJsonObject> filtered(const QList<QJsonObject>& rows, const Query& query) const;
  std::optional<QJsonObject> project(const QString& table, const QJsonObject& row,
                                     const QList<FakeSelectItem>& items) const;
  FakeReply representation(const FakeRequest& request, const QString& table, const QList<QJsonObject>& rows,
                           const QList<FakeSelectItem>& select, int status) const;
  std::optional<FakeReply> checkUnique(const QString& table, const Table& data) const;
  // PGRST204 for a written column outside a declared schema.
  std::optional<FakeReply> unknownWrittenColumn(const QString& table, const QList<QJsonObject>& written) const;

  FakeReply insert(const FakeRequest& request, const QString& table);
  FakeReply update(const FakeRequest& request, const QString& table);
  FakeReply remove(const FakeRequest& request, const QString& table);

  Table& tableData(const QString& name) { return tables_[name]; }

  QHash<QString, Table> tables_;
  QSet<QString> closed_;
  QHash<QString, RowPolicy> policies_;
  QHash<QString, WritePolicy> writePolicies_;
  QSet<QString> readOnly_;
  QHash<QString, QSet<QString>> serverColumns_;
  QHash<QString, QHash<QString, RowPolicy>> columnRules_;
  // The row as the caller may read it (its guarded columns null where refused).
  QJsonObject readable(const QString& table, QJsonObject row, const QString& userId) const;
  // 403 42501 for a write the table's grants or row rules refuse.
  std::optional<FakeReply> refusedWrite(const FakeRequest& request, const QString& table) const;
  bool insertAllowed(const QString& table, const QJsonObject& row, const QString& userId) const;
  bool updateReaches(const QString& table, const QJsonObject& row, const QString& userId) const;
  bool updateAllowed(const QString& table, const QJsonObject& before, const QJsonObject& after,
                     const QString& userId) const;
  // The caller of the request being answered, for the row rules of embedded tables.
  QString caller_;
  QList<QJsonObject> visibleRows(const QString& table, const QList<QJsonObject>& rows, const QString& userId) const;
  qint64 maxRows_ = -1;
  bool schemaCacheErrors_ = false;
  bool writesNeedRules_ = false;
};

}  // namespace qor::test
