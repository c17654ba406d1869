/*
 * Turns single JSON values into typed optionals, with an empty optional for a value that does not
 * fit. Integers go through the shared checked reader, which is told to refuse numbers out of
 * range, and timestamps go through parseIsoTimestamp. Texts meant as numbers are matched against a
 * pattern before they are converted, so the pattern sets which spellings count.
 */
#include "app/core/utils/json_readers.h"

#include "app/core/utils/iso_timestamp.h"

#include <QRegularExpression>

#include <cmath>

namespace qor {

namespace {

const QRegularExpression& decimalPattern() {
  static const QRegularExpression re(
      QRegularExpression::anchoredPattern(QStringLiteral("[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?")));
  return re;
}

}  // namespace

std::optional<qint64> readIntLoose(const QJsonValue& value) {
  return jsonIntegerOrText(value, OutOfRange::refuse);
}

std::optional<qint64> readIntOrNull(const QJsonValue& value) {
  return jsonInteger(value, OutOfRange::refuse);
}

std::optional<qint64> readIntTruncating(const QJsonValue& value) {
  if (value.isDouble()) return jsonInteger(value, OutOfRange::refuse);
  if (!value.isString()) return std::nullopt;
  // Keeps fractions, exponents and hexadecimal forms away from the conversion: "42" and "-7" pass,
  // "0x1F" and "1e3" do not.
  static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?\\d+")));
  const QString text = value.toString().trimmed();
  if (!whole.match(text).hasMatch()) return std::nullopt;
  return integerFromText(text, OutOfRange::refuse);
}

std::optional<QJsonObject> readStringMap(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  return value.toObject();
}

std::optional<double> readDouble(const QJsonValue& value) {
  if (value.isDouble()) return value.toDouble();
  if (!value.isString()) return std::nullopt;
  const QString text = value.toString().trimmed();
  if (!decimalPattern().match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const double d = text.toDouble(&ok);
  // The pattern does not limit the size: "1e999" matches it but overflows a double, and is refused
  // here.
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<QString> readNonBlankString(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  QString text = value.toString();
  if (text.trimmed().isEmpty()) return std::nullopt;
  return text;
}

std::optional<QString> readTrimmedString(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  QString text = value.toString().trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

std::optional<QDateTime> readDateTime(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return parseIsoTimestamp(value.toString());
}

std::optional<QDateTime> readLocalDateTime(const QJsonValue& value) {
  auto parsed = readDateTime(value);
  if (!parsed) return std::nullopt;
  // The instant stays the same; what changes is that date() and time() now read in the local zone.
  return parsed->toLocalTime();
}

bool readStrictBool(const QJsonValue& value) {
  // A missing key arrives as undefined and so reads as false, as null does.
  return value.isBool() && value.toBool();
}

}  // namespace qor
