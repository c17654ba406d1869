#include "tests/support/fake_backend/fake_peloton_stats.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

namespace {

void foldByKey(FakeBackend& backend, const QString& table, const QString& key) {
  if (!backend.rest().hasTable(table)) return;
  const QJsonArray rows = backend.table(table);
  QJsonArray folded;
  QHash<QString, qsizetype> at;
  for (const QJsonValue& value : rows) {
    const QJsonObject row = value.toObject();
    const QJsonValue id = row.value(key);
    if (!id.isString()) {
      folded.append(value);
      continue;
    }
    const auto found = at.constFind(id.toString());
    if (found == at.constEnd()) {
      at.insert(id.toString(), folded.size());
      folded.append(row);
      continue;
    }
    QJsonObject merged = folded[*found].toObject();
    for (auto it = row.begin(); it != row.end(); ++it) merged.insert(it.key(), it.value());
    folded[*found] = merged;
  }
  if (folded.size() != rows.size()) backend.setTable(table, folded);
}

}  // namespace

void installFakePelotonStats(FakeBackend& backend) {
  foldByKey(backend, QStringLiteral("riders"), QStringLiteral("id"));
  foldByKey(backend, QStringLiteral("rider_attributes"), QStringLiteral("rider_id"));
  foldByKey(backend, QStringLiteral("peloton_rider_stats"), QStringLiteral("rider_id"));
  backend.rest().setPrimaryKey(QStringLiteral("rider_attributes"), {QStringLiteral("rider_id")});
  backend.rest().setPrimaryKey(QStringLiteral("peloton_rider_stats"), {QStringLiteral("rider_id")});
}

}  // namespace qor::test
