/*
 * Collects a query's rows by reading one window after another. Each page is checked before it is
 * appended, and a failed check throws, so the caller gets the whole result or none.
 */
#include "app/core/backend/paged_reads.h"

#include "app/core/utils/record_format_error.h"

#include <algorithm>

namespace qor {

QCoro::Task<QJsonArray> readAllPages(backend::RestQuery query, qint64 pageSize, qint64 rowLimit) {
  pageSize = std::max<qint64>(1, pageSize);
  QJsonArray all;
  QJsonArray previous;
  for (qint64 from = 0;; from += pageSize) {
    // Both ends are inclusive: with 1000 rows a page, the windows are 0 to 999, then 1000 to 1999.
    const backend::RestResult page = co_await query.range(from, from + pageSize - 1).execute();
    const QJsonArray rows = page.rows();
    if (rows.size() > pageSize)
      throw RecordFormatError(QStringLiteral("paged read: %1 rows for a page of %2").arg(rows.size()).arg(pageSize));
    if (from > 0 && !rows.isEmpty() && rows == previous)
      throw RecordFormatError(QStringLiteral("paged read: rows from %1 repeat the page before").arg(from));
    if (all.size() + rows.size() > rowLimit)
      throw RecordFormatError(QStringLiteral("paged read: more than %1 rows").arg(rowLimit));
    for (const QJsonValue& row : rows) all.append(row);
    // Without a total, exactly 2000 rows take a third, empty page to end the loop.
    if (rows.size() < pageSize) break;
    if (page.count && all.size() >= *page.count) break;
    previous = rows;
  }
  co_return all;
}

}  // namespace qor
