/*
 * Reads numbers from kit JSON in two grades: the lenient readers replace unusable values with a
 * fallback, and the strict ones first reject wrong types, then share the lenient conversion.
 */
#include "app/core/kit/kit_json_read.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/record_format_error.h"

#include <cmath>

namespace qor::kitjson {

int lenientInt(const QJsonValue& v, int fallback) {
  if (!v.isDouble()) return fallback;
  // Truncation comes before saturation: 2.9 gives 2 and -2.9 gives -2.
  return strict::saturatedInt(strict::truncatedInteger(v));
}

double lenientDouble(const QJsonValue& v, double fallback) {
  if (!v.isDouble()) return fallback;
  const double d = v.toDouble();
  return std::isfinite(d) ? d : fallback;
}

namespace {
void expectNumber(const QJsonValue& v, QStringView key) {
  if (v.isUndefined() || v.isNull() || v.isDouble()) return;
  throw RecordFormatError(QStringLiteral("kit: \"") + key.toString() + QStringLiteral("\" must be a number"));
}
}  // namespace

int strictInt(const QJsonObject& o, QStringView key, int fallback) {
  const QJsonValue v = o.value(key);
  // This check must come first, since the lenient reader would silently turn a string into the
  // fallback.
  expectNumber(v, key);
  return lenientInt(v, fallback);
}

double strictDouble(const QJsonObject& o, QStringView key, double fallback) {
  const QJsonValue v = o.value(key);
  expectNumber(v, key);
  return lenientDouble(v, fallback);
}

}  // namespace qor::kitjson
