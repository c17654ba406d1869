#pragma once

#include "lib/backend/rest_query.h"

#include <QJsonArray>

#include <qcoro/qcorotask.h>

namespace qor {

// The server's default row cap: a read without a window never gets more
// than this in one answer.
inline constexpr qint64 kBackendRowCap = 1000;

// The most rows one paged read holds. No table a screen reads whole comes
// near it; a backend that keeps answering full pages past it is broken.
inline constexpr qint64 kPagedReadRowLimit = 100'000;

// Every row of a read that has no window of its own, in pages of `pageSize`
// rows (the Range header), so that a table past the server's row cap is read
// whole. The read ends at a short page, or once the rows reach the total the
// server gives in Content-Range. A backend that ignores the window (a page
// longer than asked for, or the same page again) or whose pages never end
// (past `rowLimit` rows) fails the read with a format error: the caller's
// failure path runs, and memory stays bounded. The query keeps its order,
// which should name a unique key last so that pages neither skip nor repeat
// rows.
QCoro::Task<QJsonArray> readAllPages(backend::RestQuery query, qint64 pageSize = kBackendRowCap,
                                     qint64 rowLimit = kPagedReadRowLimit);

}  // namespace qor
