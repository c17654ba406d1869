#pragma once

#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace qor {

// The records of a list of backend rows, in order. A row that does not read
// (a required field missing, a value of the wrong type) is skipped and logged
// under `area` ("[JoinApi] skipped a row: ..."): one bad row never fails the
// whole read. `read` turns one row into its record, throwing when it cannot.
template <class Record, class Read>
QList<Record> readableRecords(const QJsonArray& rows, const QString& area, Read read) {
  QList<Record> out;
  out.reserve(rows.size());
  for (const QJsonValue& row : rows) {
    try {
      out.append(read(row.toObject()));
    } catch (const std::exception& e) {
      log(area, QStringLiteral("skipped a row: ") + errorText(e));
    }
  }
  return out;
}

// The first row's record; none when there is no row or it does not read (logged).
template <class Record, class Read>
std::optional<Record> firstReadableRecord(const QJsonArray& rows, const QString& area, Read read) {
  if (rows.isEmpty()) return std::nullopt;
  QList<Record> first = readableRecords<Record>(QJsonArray{rows.first()}, area, read);
  if (first.isEmpty()) return std::nullopt;
  return first.first();
}

}  // namespace qor
