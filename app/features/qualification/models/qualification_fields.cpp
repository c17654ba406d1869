/*
 * Reads single JSON values leniently: a value of another type gives nullopt, the fallback or an
 * empty list instead of an error. whole builds on optWhole, so both share one rule for numbers.
 */
#include "app/features/qualification/models/qualification_fields.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/checked_number.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::qualfields {

std::optional<int> optWhole(const QJsonValue& value) {
  // A text such as "5" does not count as a number and gives nullopt.
  if (!value.isDouble()) return std::nullopt;
  // 2.9 gives 2, -2.9 gives -2 and 3000000000 gives 2147483647.
  return strict::saturatedInt(strict::truncatedInteger(value));
}

int whole(const QJsonValue& value, int fallback) {
  return optWhole(value).value_or(fallback);
}

std::optional<QString> text(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

QStringList textList(const QJsonValue& value) {
  QStringList out;
  if (!value.isArray()) return out;
  // Each element adds exactly one entry, so positions match the source: ["a", null, [1, 2]] gives
  // "a", "null" and "[1,2]".
  for (const QJsonValue& v : value.toArray()) {
    if (v.isString()) {
      out << v.toString();
    } else if (v.isDouble()) {
      const auto whole = jsonWholeInteger(v, OutOfRange::refuse);
      out << (whole ? QString::number(*whole) : QString::number(v.toDouble()));
    } else if (v.isBool()) {
      out << (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    } else if (v.isNull() || v.isUndefined()) {
      out << QStringLiteral("null");
    } else if (v.isArray()) {
      out << QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    } else {
      out << QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
  }
  return out;
}

}  // namespace qor::qualfields
