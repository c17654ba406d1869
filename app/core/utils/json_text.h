#pragma once

#include <QJsonValue>
#include <QString>

namespace qor {

// The text form of any JSON value, for fields read "as text whatever the
// value": a text as it is, integers without a fraction ("5"), other numbers
// in their shortest form ("5.0", "0.1"), "true" / "false", "null", and
// arrays and objects as compact JSON. Undefined gives an empty text.
QString jsonTextForm(const QJsonValue& value);

}  // namespace qor
