#include "app/core/utils/json_readers.h"

#include "app/core/utils/iso_timestamp.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace qor {

namespace {

// 2^63: the first magnitude that no longer fits into a signed 64-bit integer.
constexpr double kInt64Limit = 9223372036854775808.0;

std::optional<qint64> truncateToInt(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  const double t = std::trunc(d);
  if (t >= kInt64Limit || t < -kInt64Limit) return std::nullopt;
  return static_cast<qint64>(t);
}

std::optional<qint64> numberToInt(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  if (auto exact = jsonExactInteger(value)) return exact;
  return truncateToInt(value.toDouble());
}

std::optional<qint64> parseIntegerLiteral(const QString& raw) {
  const QString text = raw.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  const QStringView digits = QStringView(text).mid(i);
  if (digits.isEmpty()) return std::nullopt;
  // Only plain digits of the base: no blanks, signs or separators inside.
  for (const QChar c : digits) {
    const bool ok = base == 10 ? (c >= u'0' && c <= u'9')
                               : ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (!ok) return std::nullopt;
  }
  bool ok = false;
  const qulonglong magnitude = digits.toULongLong(&ok, base);
  if (!ok) return std::nullopt;
  constexpr qulonglong maxPositive = 9223372036854775807ULL;
  if (negative) {
    if (magnitude > maxPositive + 1) return std::nullopt;
    return magnitude == maxPositive + 1 ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(magnitude);
  }
  if (magnitude > maxPositive) return std::nullopt;
  return static_cast<qint64>(magnitude);
}

const QRegularExpression& decimalPattern() {
  static const QRegularExpression re(QStringLiteral("^[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?$"));
  return re;
}

}  // namespace

std::optional<qint64> jsonExactInteger(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  // QJsonValue keeps integers parsed from text as 64-bit integers.
  const QVariant v = value.toVariant();
  if (v.typeId() == QMetaType::LongLong) return v.toLongLong();
  if (v.typeId() == QMetaType::Int) return v.toInt();
  return std::nullopt;
}

std::optional<qint64> readIntLoose(const QJsonValue& value) {
  if (value.isDouble()) return numberToInt(value);
  if (value.isString()) return parseIntegerLiteral(value.toString());
  return std::nullopt;
}

std::optional<qint64> readIntOrNull(const QJsonValue& value) {
  return numberToInt(value);
}

std::optional<double> readDouble(const QJsonValue& value) {
  if (value.isDouble()) return value.toDouble();
  if (!value.isString()) return std::nullopt;
  const QString text = value.toString().trimmed();
  if (!decimalPattern().match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const double d = text.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<QString> readNonBlankString(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  QString text = value.toString();
  if (text.trimmed().isEmpty()) return std::nullopt;
  return text;
}

std::optional<QDateTime> readDateTime(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return parseIsoTimestamp(value.toString());
}

std::optional<QDateTime> readLocalDateTime(const QJsonValue& value) {
  auto parsed = readDateTime(value);
  if (!parsed) return std::nullopt;
  return parsed->toLocalTime();
}

bool readStrictBool(const QJsonValue& value) {
  return value.isBool() && value.toBool();
}

}  // namespace qor
