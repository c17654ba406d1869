#pragma once

#include "lib/backend/rest_query.h"

#include <QJsonArray>

#include <qcoro/qcorotask.h>

namespace qor {

// The server's default row cap: a read without a window never gets more
// than this in one answer.
inline constexpr qint64 kBackendRowCap = 1000;

// Every row of a read that has no window of its own: pages of `pageSize`
// rows (the Range header) until a short page comes back, so a table past the
// server's row cap is read whole. The query keeps its order, which should
// name a unique key last so that pages neither skip nor repeat rows.
QCoro::Task<QJsonArray> readAllPages(backend::RestQuery query, qint64 pageSize = kBackendRowCap);

}  // namespace qor
