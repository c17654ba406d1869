#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>

// The lenient number readers of the kit formats: a number is taken (an
// integer truncated towards zero and held inside int's range, so a stored
// 1e20 never overflows), anything else gives the field's default.
namespace qor::kitjson {

int lenientInt(const QJsonValue& v, int fallback);
double lenientDouble(const QJsonValue& v, double fallback);

// The same, but a value that is neither a number nor null (nor absent)
// throws RecordFormatError naming the key.
int strictInt(const QJsonObject& o, QStringView key, int fallback);
double strictDouble(const QJsonObject& o, QStringView key, double fallback);

// A JSON null for an absent optional value.
template <class T, class F>
QJsonValue orNull(const std::optional<T>& v, F&& toJson) {
  return v ? QJsonValue(toJson(*v)) : QJsonValue(QJsonValue::Null);
}

}  // namespace qor::kitjson
