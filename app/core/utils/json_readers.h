#pragma once

#include "lib/base/checked_number.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// The lenient readers: each turns one decoded JSON value of a backend answer
// (any type, possibly undefined) into a typed field, or into nothing when it
// does not fit. None of them throws. Every answer reads through these, except
// the records that fail on a wrong type (strict_fields.h).

// A JSON number truncated toward zero, or a text holding an integer literal
// (optional sign, decimal digits or a 0x hexadecimal form, white space
// around it ignored). Numbers outside the 64-bit range give nothing. Both
// read through the checked reader (lib/base/checked_number.h).
std::optional<qint64> readIntLoose(const QJsonValue& value);

// A JSON number truncated toward zero; anything else, texts included, nothing.
std::optional<qint64> readIntOrNull(const QJsonValue& value);

// An integer as it is, another number truncated toward zero, a text holding
// a whole decimal number (sign allowed, white space around it ignored) as that
// number; anything else nothing ("3.5" as a text gives nothing).
std::optional<qint64> readIntTruncating(const QJsonValue& value);

// A JSON object as it is; anything else nothing.
std::optional<QJsonObject> readStringMap(const QJsonValue& value);

// A JSON number, or a text holding a finite decimal number (white space
// around it ignored, exponent allowed).
std::optional<double> readDouble(const QJsonValue& value);

// A text that is not blank, returned untrimmed.
std::optional<QString> readNonBlankString(const QJsonValue& value);

// A text that is not blank, trimmed of surrounding white space.
std::optional<QString> readTrimmedString(const QJsonValue& value);

// A text holding an ISO-8601 date or date-time (parseIsoTimestamp): with a
// zone designator the instant in UTC, without one the local wall time.
std::optional<QDateTime> readDateTime(const QJsonValue& value);

// As readDateTime, converted to the local time zone.
std::optional<QDateTime> readLocalDateTime(const QJsonValue& value);

// True only for the JSON value true (not "true", not 1).
bool readStrictBool(const QJsonValue& value);

}  // namespace qor
