#pragma once

#include "lib/base/json_pull_reader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringView>
#include <QString>

#include <optional>

// Strict field readers, for the records whose reading fails on a value of
// the wrong JSON type (the league records: a row that is not what the
// backend promises is a fault, not a missing value). They are strict about
// JSON types and lenient about presence: an absent key or JSON null gives the
// fallback (or none), a value of another JSON type throws RecordFormatError.
// Numbers read into integers are truncated toward zero (and saturate at the
// integer's range). Embedded objects and lists are shape-tested, never
// failed: a value that is not an object or list reads as none or empty.
// Everything else reads through the lenient readers of json_readers.h.
namespace qor::strict {

std::optional<QString> optText(const QJsonObject& row, QStringView key);
QString text(const QJsonObject& row, QStringView key, const QString& fallback);
// A text that must be there: absent, null or another type throws.
QString requiredText(const QJsonObject& row, QStringView key);

std::optional<qint64> optInteger(const QJsonObject& row, QStringView key);
qint64 integer(const QJsonObject& row, QStringView key, qint64 fallback = 0);
std::optional<int> optInt(const QJsonObject& row, QStringView key);
int int32(const QJsonObject& row, QStringView key, int fallback = 0);
// A number that must be there, truncated into an integer.
int requiredInt(const QJsonObject& row, QStringView key);

std::optional<double> optNumber(const QJsonObject& row, QStringView key);
double number(const QJsonObject& row, QStringView key, double fallback = 0);

bool boolean(const QJsonObject& row, QStringView key, bool fallback);

// Checks a field that the records do not keep: it must have this type or be absent (or null).
void expectText(const QJsonObject& row, QStringView key);
void expectNumber(const QJsonObject& row, QStringView key);

// A row's identifying text: the value when it is a text, none for anything
// else (rows without one are skipped by their callers, not failed).
std::optional<QString> idText(const QJsonObject& row, QStringView key);

// The embedded value when it is an object, else none.
std::optional<QJsonObject> object(const QJsonObject& row, QStringView key);
// The embedded value when it is an object, else an empty object.
QJsonObject objectOrEmpty(const QJsonObject& row, QStringView key);
// An embedded relation that may come as one object or as a list: the object,
// or the first element of a non-empty list when that is an object; else none.
std::optional<QJsonObject> firstObject(const QJsonValue& value);
// The value when it is a list, else an empty list.
QJsonArray list(const QJsonObject& row, QStringView key);

// A number value truncated toward zero into an integer; saturates.
qint64 truncatedInteger(const QJsonValue& number);
// The same for a number read straight from an answer's bytes.
qint64 truncatedInteger(const JsonNumber& number);
int saturatedInt(qint64 value);

}  // namespace qor::strict
