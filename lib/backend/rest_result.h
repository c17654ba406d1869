#pragma once

#include "lib/backend/backend_errors.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor::backend {

// The answer of a REST read or write.
struct RestResult {
  // Rows as an array; one object for single(); the row or null for
  // maybeSingle(); null when the answer had no body (return=minimal, HEAD).
  QJsonValue data = QJsonValue(QJsonValue::Null);
  // The total from Content-Range when the server counted (Prefer: count=...).
  std::optional<qint64> count;
  int status = 0;

  QJsonArray rows() const { return data.toArray(); }
  QJsonObject row() const { return data.toObject(); }
};

// An answer with no rows, for a branch that skips its read but still awaits one.
QCoro::Task<RestResult> noRowsResult();

// A parsed Content-Range header: "0-24/3573458", "0-14/*", "*/0".
struct ContentRange {
  std::optional<qint64> first;
  std::optional<qint64> last;
  std::optional<qint64> total;  // none for "*"
};
std::optional<ContentRange> parseContentRange(const QByteArray& header);

// The error of a non-2xx REST answer: {"code","message","details","hint"}
// (details and hint may be null or absent); a body that is not a JSON object
// becomes the message.
RestError restErrorFromResponse(int status, const QByteArray& body);

// The error maybeSingle() gives for more than one row.
RestError multipleRowsError(qsizetype rows);

}  // namespace qor::backend
