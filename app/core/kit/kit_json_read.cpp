#include "app/core/kit/kit_json_read.h"

#include "app/core/models/record_fields.h"
#include "app/core/models/record_format_error.h"

#include <cmath>

namespace qor::kitjson {

int lenientInt(const QJsonValue& v, int fallback) {
  if (!v.isDouble()) return fallback;
  return fields::saturatedInt(fields::truncatedInteger(v));
}

double lenientDouble(const QJsonValue& v, double fallback) {
  if (!v.isDouble()) return fallback;
  const double d = v.toDouble();
  return std::isfinite(d) ? d : fallback;
}

namespace {
void expectNumber(const QJsonValue& v, QLatin1StringView key) {
  if (v.isUndefined() || v.isNull() || v.isDouble()) return;
  throw RecordFormatError(QStringLiteral("kit: \"") + QString(key) + QStringLiteral("\" must be a number"));
}
}  // namespace

int strictInt(const QJsonObject& o, QLatin1StringView key, int fallback) {
  const QJsonValue v = o.value(key);
  expectNumber(v, key);
  return lenientInt(v, fallback);
}

double strictDouble(const QJsonObject& o, QLatin1StringView key, double fallback) {
  const QJsonValue v = o.value(key);
  expectNumber(v, key);
  return lenientDouble(v, fallback);
}

}  // namespace qor::kitjson
