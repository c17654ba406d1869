/*
 * Reads single fields of a JSON row and throws when a value has the wrong type. Most scalar
 * readers go through typed(), which folds absent and null into one "not there" result that each
 * reader turns into none or its fallback. Integer readers build on one another: truncate to 64
 * bits first, then saturate to int where needed. Readers of embedded objects, lists and
 * identifying texts never throw for a wrong type but give none or an empty value.
 */
#include "app/core/utils/strict_fields.h"

#include "app/core/utils/record_format_error.h"
#include "app/core/utils/json_readers.h"

#include <cmath>

namespace qor::strict {

namespace {

QString typeName(QJsonValue::Type type) {
  switch (type) {
    case QJsonValue::Bool:
      return QStringLiteral("a boolean");
    case QJsonValue::Double:
      return QStringLiteral("a number");
    case QJsonValue::String:
      return QStringLiteral("a text");
    case QJsonValue::Array:
      return QStringLiteral("a list");
    case QJsonValue::Object:
      return QStringLiteral("an object");
    case QJsonValue::Null:
      return QStringLiteral("null");
    case QJsonValue::Undefined:
      break;
  }
  // Stands for an absent field, which the required readers report as Undefined.
  return QStringLiteral("nothing");
}

// Builds messages such as "name: expected a text, got a number". Being noreturn, it lets callers
// end without a return value or go on to use an iterator they have just checked.
[[noreturn]] void wrongType(QStringView key, const char* expected, QJsonValue::Type type) {
  throw RecordFormatError(key.toString() + QStringLiteral(": expected ") + QLatin1StringView(expected) +
                          QStringLiteral(", got ") + typeName(type));
}

// The field when it holds the type; end() when it is absent or null; throws
// for another type. Reading through the iterator avoids a QJsonValue copy per
// field, which matters for answers of thousands of rows.
QJsonObject::const_iterator typed(const QJsonObject& row, QStringView key, QJsonValue::Type type,
                                  const char* expected) {
  // The iterator points into the caller's row, so it is valid only while that row lives unchanged.
  // Callers must compare it with constEnd() of the same row before reading the value.
  const auto it = row.constFind(key);
  if (it == row.constEnd()) return it;
  const QJsonValue::Type actual = it.value().type();
  if (actual == type) return it;
  // Null is reported as end(), which is how the readers come to treat it like an absent key.
  if (actual == QJsonValue::Null || actual == QJsonValue::Undefined) return row.constEnd();
  wrongType(key, expected, actual);
}

qint64 truncated(QJsonValueConstRef number) {
  // Below 2^53 the double is the integer itself: no QJsonValue copy.
  const double d = number.toDouble();
  // Fractions are cut toward zero, so -3.7 gives -3. NaN fails this comparison and takes the
  // slower path, so the dereferenced result is always for a finite number in range.
  if (std::abs(d) < 9007199254740992.0) return *truncateChecked<qint64>(d, OutOfRange::saturate);
  return truncatedInteger(QJsonValue(number));
}

}  // namespace

qint64 truncatedInteger(const QJsonValue& number) {
  // A value that yields no integer at all becomes 0; one outside the range ends at the nearest
  // limit.
  return jsonInteger(number, OutOfRange::saturate).value_or(0);
}

qint64 truncatedInteger(const JsonNumber& number) {
  return wholeNumber(number.value, number.integer, OutOfRange::saturate).value_or(0);
}

// For example, 3000000000 becomes 2147483647.
int saturatedInt(qint64 value) {
  return *narrowChecked<int>(value, OutOfRange::saturate);
}

std::optional<QString> optText(const QJsonObject& row, QStringView key) {
  const auto it = typed(row, key, QJsonValue::String, "a text");
  if (it == row.constEnd()) return std::nullopt;
  return it.value().toString();
}

QString text(const QJsonObject& row, QStringView key, const QString& fallback) {
  const auto it = typed(row, key, QJsonValue::String, "a text");
  if (it == row.constEnd()) return fallback;
  return it.value().toString();
}

QString requiredText(const QJsonObject& row, QStringView key) {
  // Does not use typed(), because that would merge null with absent. Here both are errors, and the
  // message tells them apart: "got null" or "got nothing".
  const auto it = row.constFind(key);
  if (it == row.constEnd()) wrongType(key, "a text", QJsonValue::Undefined);
  if (!it.value().isString()) wrongType(key, "a text", it.value().type());
  return it.value().toString();
}

std::optional<qint64> optInteger(const QJsonObject& row, QStringView key) {
  const auto it = typed(row, key, QJsonValue::Double, "a number");
  if (it == row.constEnd()) return std::nullopt;
  return truncated(it.value());
}

qint64 integer(const QJsonObject& row, QStringView key, qint64 fallback) {
  return optInteger(row, key).value_or(fallback);
}

std::optional<int> optInt(const QJsonObject& row, QStringView key) {
  // Narrowing happens after truncation, so 2.9 gives 2, and a value too large for int ends at its
  // limit instead of wrapping.
  if (auto v = optInteger(row, key)) return saturatedInt(*v);
  return std::nullopt;
}

int int32(const QJsonObject& row, QStringView key, int fallback) {
  return optInt(row, key).value_or(fallback);
}

int requiredInt(const QJsonObject& row, QStringView key) {
  const auto it = row.constFind(key);
  if (it == row.constEnd()) wrongType(key, "a number", QJsonValue::Undefined);
  // Null fails here too, so a required number has no fallback.
  if (!it.value().isDouble()) wrongType(key, "a number", it.value().type());
  return saturatedInt(truncated(it.value()));
}

std::optional<double> optNumber(const QJsonObject& row, QStringView key) {
  const auto it = typed(row, key, QJsonValue::Double, "a number");
  if (it == row.constEnd()) return std::nullopt;
  return it.value().toDouble();
}

double number(const QJsonObject& row, QStringView key, double fallback) {
  return optNumber(row, key).value_or(fallback);
}

bool boolean(const QJsonObject& row, QStringView key, bool fallback) {
  // Only JSON true and false are accepted; a 1 or the text "true" throws.
  const auto it = typed(row, key, QJsonValue::Bool, "a boolean");
  if (it == row.constEnd()) return fallback;
  return it.value().toBool();
}

void expectText(const QJsonObject& row, QStringView key) {
  // The result is dropped on purpose: the call is made for the exception it throws on a wrong
  // type.
  typed(row, key, QJsonValue::String, "a text");
}

void expectNumber(const QJsonObject& row, QStringView key) {
  typed(row, key, QJsonValue::Double, "a number");
}

std::optional<QString> idText(const QJsonObject& row, QStringView key) {
  const auto it = row.constFind(key);
  // Unlike optText(), a number here gives none instead of an exception, so the caller can skip the
  // row. An empty text still counts as a text.
  if (it == row.constEnd() || !it.value().isString()) return std::nullopt;
  return it.value().toString();
}

std::optional<QJsonObject> object(const QJsonObject& row, QStringView key) {
  const auto it = row.constFind(key);
  if (it == row.constEnd() || !it.value().isObject()) return std::nullopt;
  return it.value().toObject();
}

QJsonObject objectOrEmpty(const QJsonObject& row, QStringView key) {
  // value() gives Undefined for an absent key, and toObject() turns whatever is not an object into
  // an empty one, so no test is needed.
  return row.value(key).toObject();
}

std::optional<QJsonObject> firstObject(const QJsonValue& value) {
  if (value.isObject()) return value.toObject();
  if (value.isArray()) {
    const QJsonArray list = value.toArray();
    // Only the first element is looked at: a list that starts with null gives none even if an
    // object follows.
    if (!list.isEmpty() && list.first().isObject()) return list.first().toObject();
  }
  return std::nullopt;
}

QJsonArray list(const QJsonObject& row, QStringView key) {
  // An absent key, null or another type gives an empty list, so callers can loop over the result
  // directly but cannot tell these cases from a list that is really empty.
  return row.value(key).toArray();
}

}  // namespace qor::strict
