/*
 * Gives any JSON value a text form by switching on its type, with numbers split into exact
 * integers and the rest.
 */
#include "app/core/utils/json_text.h"

#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace qor {

QString jsonTextForm(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
      return QStringLiteral("null");
    case QJsonValue::Double: {
      if (const auto exact = jsonExactInteger(value)) return QString::number(*exact);
      QString text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
      // Marks a fractional type: a double printed as "5" becomes "5.0". Texts with an exponent,
      // such as "1e+25", and "inf" or "nan" stay as they are, since ".0" would spoil them.
      if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
      return text;
    }
    case QJsonValue::Array:
      return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
      return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // A missing value stays apart from a JSON null, which reads "null".
    case QJsonValue::Undefined:
      return {};
  }
  return {};
}

}  // namespace qor
