/*
 * Turns a list of riders into a map of their figures by reading three tables in parallel. The
 * entry ids are first made distinct, then cut into batches, and each batch is read from every
 * table by its own coroutine. Those coroutines turn a failure into an empty list, so the
 * collecting loop needs no error handling. The rows, joined per table, then go to
 * buildPelotonRiderStats with the ids and the zrs values taken from the entries.
 */
#include "app/features/peloton/services/peloton_stats_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QDateTime>
#include <QJsonArray>

#include <array>
#include <vector>

namespace qor {

namespace {

const QString kArea = QStringLiteral("PelotonStats");

QString attributeColumns() {
  // The attribute names come from kPelotonAttributes, so an entry added there is also requested
  // here and its column must exist in the table.
  QStringList columns{QStringLiteral("rider_id"), QStringLiteral("fitness"), QStringLiteral("fatigue")};
  for (const PelotonAttribute& a : kPelotonAttributes) columns.append(QLatin1String(a.column));
  return columns.join(QStringLiteral(", "));
}

// One batch of one table: its object rows, or nothing when the read fails or
// answers with something else than a list.
QCoro::Task<QList<QJsonObject>> readBatch(QString table, QString columns, QString idColumn, QStringList ids) {
  // The parameters are taken by value because the task outlives the loop pass that started it, and
  // with it the batch list made there.
  QList<QJsonObject> rows;
  try {
    const auto result = co_await SupabaseService::client()
                            .from(table)
                            .select(columns)
                            .in(idColumn, backend::RestValues(ids))
                            .execute();
    if (!result.data.isArray()) {
      log(kArea, QStringLiteral("%1 answered with something else than a list").arg(table));
      co_return rows;
    }
    for (const QJsonValue& v : result.rows()) {
      if (v.isObject())
        rows.append(v.toObject());
      else
        log(kArea, QStringLiteral("%1: an element that is not an object is skipped").arg(table));
    }
  } catch (...) {
    log(kArea, QStringLiteral("%1 could not be read: %2").arg(table, errorText(std::current_exception())));
    // Rows gathered before the exception are dropped, so a failed batch counts as wholly unread.
    rows.clear();
  }
  co_return rows;
}

struct TableRead {
  QString table;
  QString columns;
  QString idColumn;
};

}  // namespace

PelotonStatsService& PelotonStatsService::instance() {
  static PelotonStatsService service;
  return service;
}

QCoro::Task<PelotonStatsMap> PelotonStatsService::statsFor(QList<PelotonRiderEntry> entries) {
  QStringList ids;
  QHash<QString, std::optional<double>> zrs;
  for (const PelotonRiderEntry& e : entries) {
    // This check must come before the insert below, which makes the id known; the other way round
    // no id would ever be listed.
    if (!zrs.contains(e.id)) ids.append(e.id);
    zrs.insert(e.id, e.zrs);  // a later entry of the same rider replaces an earlier one
  }
  if (ids.isEmpty()) co_return PelotonStatsMap{};

  const std::array<TableRead, 3> reads{{
      {QStringLiteral("riders"), QStringLiteral("id, birth_year"), QStringLiteral("id")},
      {QStringLiteral("rider_attributes"), attributeColumns(), QStringLiteral("rider_id")},
      {QStringLiteral("peloton_rider_stats"),
       QStringLiteral("rider_id, fitness_peak, morale, stage_wins, gc_position, gc_division_tier"),
       QStringLiteral("rider_id")},
  }};
  // Every batch of every table starts before the first is awaited, so they
  // run side by side.
  std::array<std::vector<QCoro::Task<QList<QJsonObject>>>, 3> pending;
  // With 120 distinct ids the batches hold 50, 50 and 20, which makes nine reads over the three
  // tables.
  for (qsizetype from = 0; from < ids.size(); from += kIdsPerRead) {
    const QStringList batch = ids.mid(from, kIdsPerRead);
    for (size_t t = 0; t < reads.size(); ++t)
      pending[t].push_back(readBatch(reads[t].table, reads[t].columns, reads[t].idColumn, batch));
  }
  std::array<QList<QJsonObject>, 3> rows;
  for (size_t t = 0; t < pending.size(); ++t)
    for (auto& task : pending[t]) rows[t].append(co_await std::move(task));

  const int year = clock().nowDateTime().toLocalTime().date().year();
  // The rows keep the order of reads, so index 0 is riders, 1 the attributes and 2 the rider
  // stats; the attributes are passed first, and reordering reads means changing these indexes too.
  co_return buildPelotonRiderStats(rows[1], rows[0], year, ids, rows[2], zrs);
}

}  // namespace qor
