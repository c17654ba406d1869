#pragma once

#include "lib/base/clock.h"

#include <QJsonValue>
#include <QStringView>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace qor {

// The one reader of whole numbers that come from outside: backend rows, auth
// answers, realtime frames, stored preferences. Casting a double that does
// not fit into an integer is undefined behaviour (1e20 into int, or into
// qint64), and so is a sum or difference that leaves its type; outside
// numbers therefore never meet a bare static_cast or an unchecked + - *.
//
// A number is truncated toward zero in double (12.9 reads as 12, -12.9 as
// -12), then checked against the target type. What happens beyond the range
// is the field's own rule: saturate to the type's nearest bound, or refuse
// (no value: the caller takes its fallback or fails the record).

enum class OutOfRange {
  saturate,  // the type's nearest bound
  refuse,    // no value
};

// A double truncated toward zero into T. NaN gives none; a value past T's
// range (infinities too) gives T's bound or none, as `rule` says.
template <std::signed_integral T>
std::optional<T> truncateChecked(double value, OutOfRange rule) {
  if (std::isnan(value)) return std::nullopt;
  // 2^digits: the first magnitude T cannot hold; -2^digits is T's minimum.
  constexpr double limit = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
  const double t = std::trunc(value);
  if (t >= limit) return rule == OutOfRange::saturate ? std::optional<T>(std::numeric_limits<T>::max()) : std::nullopt;
  if (t < -limit) return rule == OutOfRange::saturate ? std::optional<T>(std::numeric_limits<T>::min()) : std::nullopt;
  return static_cast<T>(t);
}

// A 64-bit integer narrowed into T under `rule`.
template <std::signed_integral T>
std::optional<T> narrowChecked(qint64 value, OutOfRange rule) {
  if (value > static_cast<qint64>(std::numeric_limits<T>::max()))
    return rule == OutOfRange::saturate ? std::optional<T>(std::numeric_limits<T>::max()) : std::nullopt;
  if (value < static_cast<qint64>(std::numeric_limits<T>::min()))
    return rule == OutOfRange::saturate ? std::optional<T>(std::numeric_limits<T>::min()) : std::nullopt;
  return static_cast<T>(value);
}

// The number an integer literal of the JSON text held exactly, when the
// parser kept it as an integer (9007199254740993 is no double); else none.
std::optional<qint64> jsonExactInteger(const QJsonValue& value);

// The whole number of a JSON number given as its double and, when its text
// was an integer literal kept exactly, that integer (a number read straight
// from the bytes: JsonNumber of json_pull_reader.h): exact integers as they
// were written, every other number truncated in double; then checked into T.
template <std::signed_integral T = qint64>
std::optional<T> wholeNumber(double value, std::optional<qint64> exact, OutOfRange rule) {
  if (exact && std::abs(value) >= 9007199254740992.0) return narrowChecked<T>(*exact, rule);
  return truncateChecked<T>(value, rule);
}

// The whole number of a JSON number: exact integers as they were written,
// every other number truncated in double; then checked into T. A value that is
// no JSON number (a text, a boolean, null, absent) gives none.
template <std::signed_integral T = qint64>
std::optional<T> jsonInteger(const QJsonValue& value, OutOfRange rule) {
  if (!value.isDouble()) return std::nullopt;
  const double d = value.toDouble();
  // Below 2^53 every integer is exact in double: no need to ask for the
  // integer form (the common case, thousands of times in one answer).
  if (std::abs(d) < 9007199254740992.0) return truncateChecked<T>(d, rule);
  return wholeNumber<T>(d, jsonExactInteger(value), rule);
}

// As jsonInteger, for fields whose value must be an integer: a number with a
// fraction (12.5) gives none, as does anything that is no number.
template <std::signed_integral T = qint64>
std::optional<T> jsonWholeInteger(const QJsonValue& value, OutOfRange rule) {
  if (!value.isDouble()) return std::nullopt;
  const double d = value.toDouble();
  if (std::isfinite(d) && d != std::trunc(d)) return std::nullopt;
  return jsonInteger<T>(value, rule);
}

// An integer literal in a text: an optional sign, then decimal digits or a
// 0x hexadecimal form, white space around it ignored; nothing else (no
// fraction, no exponent, no separators). A literal beyond the 64-bit range
// gives the bound or none, as `rule` says.
std::optional<qint64> integerFromText(QStringView text, OutOfRange rule);

// jsonInteger for a number; integerFromText for a text; checked into T.
template <std::signed_integral T = qint64>
std::optional<T> jsonIntegerOrText(const QJsonValue& value, OutOfRange rule) {
  if (value.isDouble()) return jsonInteger<T>(value, rule);
  if (!value.isString()) return std::nullopt;
  const auto parsed = integerFromText(value.toString(), rule);
  if (!parsed) return std::nullopt;
  return narrowChecked<T>(*parsed, rule);
}

// Arithmetic on outside values: the result saturates at the 64-bit range
// instead of overflowing.
qint64 saturatingAdd(qint64 a, qint64 b);
qint64 saturatingSub(qint64 a, qint64 b);
qint64 saturatingMul(qint64 a, qint64 b);

// Unix seconds as a time; beyond what UtcTime holds (about 292,000 years
// either side of 1970) the nearest end of its range.
UtcTime utcFromUnixSeconds(qint64 seconds);
// a - b, saturating at the ends of Micros' range.
Micros saturatingDifference(UtcTime a, UtcTime b);

}  // namespace qor
