/*
 * Builds a sorted JSON inventory of the names a backend answers. The registries for procedures,
 * functions, buckets and tables give the starting names, then the route prefixes add those that a
 * route alone serves. The second backend is consulted just for the shadowed list.
 */
#include "tests/support/fake_backend/fake_served.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QSet>

namespace qor::test {

namespace {

// A QSet iterates in hash order, which can differ between runs, so the names are sorted to keep
// the output comparable.
QJsonArray sorted(const QSet<QString>& names) {
  QStringList list(names.cbegin(), names.cend());
  list.sort();
  return QJsonArray::fromStringList(list);
}

}  // namespace

QJsonObject fakeServedCalls(FakeBackend& b, FakeBackend* rules) {
  const QStringList procedureNames = b.rpc().names();
  QSet<QString> procedures(procedureNames.cbegin(), procedureNames.cend());
  const QStringList functionNames = b.functions().names();
  QSet<QString> functions(functionNames.cbegin(), functionNames.cend());
  const QStringList bucketNames = b.storage().bucketNames();
  const QSet<QString> buckets(bucketNames.cbegin(), bucketNames.cend());
  QSet<QString> routedTables;
  const QString rpcPrefix = QStringLiteral("/rest/v1/rpc/");
  const QString restPrefix = QStringLiteral("/rest/v1/");
  const QString functionsPrefix = QStringLiteral("/functions/v1/");
  for (const QString& prefix : b.routePrefixes()) {
    // The procedure prefix has to be tested before the table one, since it begins with it. In the
    // other order "/rest/v1/rpc/f" would leave "rpc/f" as a table name and be dropped for its
    // slash.
    if (prefix.startsWith(rpcPrefix)) {
      const QString name = prefix.mid(rpcPrefix.size());
      if (!name.isEmpty() && !name.contains(u'/')) procedures.insert(name);
    } else if (prefix.startsWith(restPrefix)) {
      const QString name = prefix.mid(restPrefix.size());
      if (!name.isEmpty() && !name.contains(u'/')) routedTables.insert(name);
    } else if (prefix.startsWith(functionsPrefix)) {
      // Deeper function routes count for their first segment: "/functions/v1/a/b" serves "a".
      const QString name = prefix.mid(functionsPrefix.size()).section(u'/', 0, 0);
      if (!name.isEmpty()) functions.insert(name);
    }
  }
  QJsonObject tables;
  QStringList names = b.rest().tableNames();
  for (const QString& name : std::as_const(routedTables))
    if (!names.contains(name)) names.append(name);
  names.sort();
  for (const QString& name : std::as_const(names)) {
    const QStringList columns = b.rest().columns(name);
    QStringList embeds = b.rest().embeds(name);
    embeds.sort();
    tables.insert(name, QJsonObject{{QStringLiteral("columns"), QJsonArray::fromStringList(columns)},
                                    {QStringLiteral("embeds"), QJsonArray::fromStringList(embeds)},
                                    {QStringLiteral("writes"), QJsonArray::fromStringList(b.rest().clientWrites(name))}});
  }
  // A fixed answer where the local backend has the procedure itself reports
  // whatever it was seeded with, to anyone, and changes nothing.
  QSet<QString> shadowed;
  // Walks the registered procedures, not those added from routes. Without `rules` the list stays
  // empty, but its key is still present.
  if (rules)
    for (const QString& name : procedureNames)
      if (b.rpc().canned(name) && rules->rpc().has(name) && !rules->rpc().canned(name)) shadowed.insert(name);
  return QJsonObject{{QStringLiteral("procedures"), sorted(procedures)},
                     {QStringLiteral("tables"), tables},
                     {QStringLiteral("buckets"), sorted(buckets)},
                     {QStringLiteral("functions"), sorted(functions)},
                     {QStringLiteral("shadowed"), sorted(shadowed)}};
}

}  // namespace qor::test
