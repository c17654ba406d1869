/*
 * Implements the strict field readers that the economy records share. The required readers throw
 * on a missing or mistyped value; the optional ones first turn absent or null into none, then
 * apply the same type check. The readers with a fallback build on the optional ones, so a fallback
 * replaces a missing value but never a malformed one.
 */
#include "app/core/economy/economy_fields.h"

#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/checked_number.h"

namespace qor::economy {

namespace {

// Being noreturn, it lets callers use the value straight after their check. The message reads like
// "tier: expected a number".
[[noreturn]] void unreadable(QStringView name, const char* expected) {
  throw RecordFormatError(name.toString() + QStringLiteral(": expected ") + QLatin1StringView(expected));
}

}  // namespace

// Only a missing first value leads to the alternative. When both are missing the result is missing
// too, and the reader it is passed to decides what that means.
QJsonValue valueOr(const QJsonObject& row, QStringView key, QStringView alternative) {
  const QJsonValue first = row.value(key);
  if (!isMissing(first)) return first;
  return row.value(alternative);
}

QString requiredText(const QJsonValue& value, QStringView name) {
  if (!value.isString()) unreadable(name, "a text");
  return value.toString();
}

std::optional<QString> optionalText(const QJsonValue& value, QStringView name) {
  if (isMissing(value)) return std::nullopt;
  if (!value.isString()) unreadable(name, "a text");
  return value.toString();
}

qint64 requiredInteger(const QJsonValue& value, QStringView name) {
  // Saturating keeps a huge number readable: 1e30 becomes the largest qint64 instead of failing
  // the record.
  const auto number = jsonInteger<qint64>(value, OutOfRange::saturate);
  if (!number) unreadable(name, "a number");
  return *number;
}

std::optional<qint64> optionalInteger(const QJsonValue& value, QStringView name) {
  if (isMissing(value)) return std::nullopt;
  return requiredInteger(value, name);
}

// With fallback 0, null gives 0, but the text "3" throws.
qint64 integerOr(const QJsonValue& value, QStringView name, qint64 fallback) {
  return optionalInteger(value, name).value_or(fallback);
}

std::optional<double> optionalNumber(const QJsonValue& value, QStringView name) {
  if (isMissing(value)) return std::nullopt;
  if (!value.isDouble()) unreadable(name, "a number");
  return value.toDouble();
}

bool flagOr(const QJsonValue& value, QStringView name, bool fallback) {
  return optionalFlag(value, name).value_or(fallback);
}

std::optional<bool> optionalFlag(const QJsonValue& value, QStringView name) {
  if (isMissing(value)) return std::nullopt;
  if (!value.isBool()) unreadable(name, "a truth value");
  return value.toBool();
}

QDateTime requiredTime(const QJsonValue& value, QStringView name) {
  if (!value.isString()) unreadable(name, "an ISO-8601 time");
  const auto time = parseIsoTimestamp(value.toString());
  if (!time) unreadable(name, "an ISO-8601 time");
  return *time;
}

std::optional<QDateTime> optionalTime(const QJsonValue& value, QStringView name) {
  if (isMissing(value)) return std::nullopt;
  return requiredTime(value, name);
}

}  // namespace qor::economy
