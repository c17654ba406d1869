/*
 * Joins the rows of consecutive windows until one comes back short: with pageSize 1000, 2000 rows
 * take three reads, the last empty.
 */
#include "app/features/economy/services/paged_rows.h"

namespace qor {

QCoro::Task<QJsonArray> readAllPages(backend::RestQuery query, qint64 pageSize) {
  QJsonArray all;
  for (qint64 from = 0;; from += pageSize) {
    const backend::RestResult page = co_await query.range(from, from + pageSize - 1).execute();
    const QJsonArray rows = page.rows();
    for (const QJsonValue& row : rows) all.append(row);
    if (rows.size() < pageSize) break;
  }
  co_return all;
}

}  // namespace qor
