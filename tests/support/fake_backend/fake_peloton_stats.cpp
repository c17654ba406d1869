#include "tests/support/fake_backend/fake_peloton_stats.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace qor::test {

namespace {

const QString kStaging = QStringLiteral("peloton_seed_figures");

// Copies the staged columns onto the rows of `table` keyed by `key`; staged
// riders without a row get one when `addMissing`.
void spread(FakeBackend& backend, const QHash<QString, QJsonObject>& staged, const QString& table, const QString& key,
            const QStringList& columns, bool addMissing) {
  QJsonArray rows = backend.table(table);
  QSet<QString> seen;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject row = rows[i].toObject();
    const QString id = row.value(key).toString();
    const auto found = staged.constFind(id);
    if (found == staged.constEnd()) continue;
    for (const QString& c : columns)
      if (found->contains(c)) row.insert(c, found->value(c));
    rows[i] = row;
    seen.insert(id);
  }
  if (addMissing) {
    for (auto it = staged.constBegin(); it != staged.constEnd(); ++it) {
      if (seen.contains(it.key())) continue;
      QJsonObject row{{key, it.key()}};
      for (const QString& c : columns)
        if (it->contains(c)) row.insert(c, it->value(c));
      rows.append(row);
    }
  }
  backend.setTable(table, rows);
}

}  // namespace

void installFakePelotonStats(FakeBackend& backend) {
  backend.rest().setPrimaryKey(QStringLiteral("rider_attributes"), {QStringLiteral("rider_id")});
  backend.rest().setPrimaryKey(QStringLiteral("peloton_rider_stats"), {QStringLiteral("rider_id")});
  if (!backend.rest().hasTable(kStaging)) return;
  QHash<QString, QJsonObject> staged;
  for (const QJsonValue& v : backend.table(kStaging)) {
    const QJsonObject row = v.toObject();
    if (row.value(QStringLiteral("rider_id")).isString()) staged.insert(row.value(QStringLiteral("rider_id")).toString(), row);
  }
  backend.rest().removeTable(kStaging);
  spread(backend, staged, QStringLiteral("riders"), QStringLiteral("id"), {QStringLiteral("birth_year")}, false);
  spread(backend, staged, QStringLiteral("rider_attributes"), QStringLiteral("rider_id"),
         {QStringLiteral("fitness"), QStringLiteral("fatigue")}, true);
}

}  // namespace qor::test
