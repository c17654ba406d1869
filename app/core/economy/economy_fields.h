#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>

// The field readers of the economy records. They are strict about JSON types
// (a present value of the wrong type fails the record with RecordFormatError)
// and read absent and null as missing. Whole numbers are cut toward zero
// through the checked reader and saturate at the 64-bit range.
namespace qor::economy {

// The value under `key`, or under `alternative` when the first is absent or null.
QJsonValue valueOr(const QJsonObject& row, QStringView key, QStringView alternative);

QString requiredText(const QJsonValue& value, QStringView name);
std::optional<QString> optionalText(const QJsonValue& value, QStringView name);

qint64 requiredInteger(const QJsonValue& value, QStringView name);
std::optional<qint64> optionalInteger(const QJsonValue& value, QStringView name);
qint64 integerOr(const QJsonValue& value, QStringView name, qint64 fallback);
std::optional<double> optionalNumber(const QJsonValue& value, QStringView name);

bool flagOr(const QJsonValue& value, QStringView name, bool fallback);
std::optional<bool> optionalFlag(const QJsonValue& value, QStringView name);

// Strict ISO-8601 times: a present text that does not parse fails the record.
QDateTime requiredTime(const QJsonValue& value, QStringView name);
std::optional<QDateTime> optionalTime(const QJsonValue& value, QStringView name);

// Whether a value counts as missing (absent or null).
inline bool isMissing(const QJsonValue& value) {
  return value.isUndefined() || value.isNull();
}

}  // namespace qor::economy
