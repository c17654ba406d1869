/*
 * Converts values into the text that REST filters carry, and escapes that text for the two places
 * where characters have special meaning: value lists and like patterns. The list constructors pass
 * each item through RestValue, so a number reads the same alone or in a list. Escaping is separate
 * from conversion and is not applied by the constructors.
 */
#include "lib/backend/rest_value.h"

#include "lib/backend/backend_wire.h"

#include <QLocale>

#include <cmath>

namespace qor::backend {

// Whole numbers below 2^53 are printed without an exponent: 3.0 gives "3" and 2.5 gives "2.5". The
// finite and magnitude tests must come before the cast, which is undefined for values outside
// qint64.
QString RestValue::numberText(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.007199254740992e15)
    return QString::number(static_cast<qint64>(value));
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

RestValue::RestValue(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      text_ = QStringLiteral("null");
      break;
    case QJsonValue::Bool:
      text_ = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
      break;
    case QJsonValue::Double: {
      // Integers kept as integers keep every digit (past 2^53 too).
      const double d = value.toDouble();
      // toInteger gives 0 for a fraction, so 2.5 fails the comparison below and goes to
      // numberText.
      const qint64 i = value.toInteger();
      text_ = static_cast<double>(i) == d ? QString::number(i) : numberText(d);
      break;
    }
    case QJsonValue::String:
      text_ = value.toString();
      break;
    case QJsonValue::Array:
    case QJsonValue::Object:
      text_ = QString::fromUtf8(wire::toJson(value));
      break;
  }
}

RestValues::RestValues(const QStringList& values) {
  values_.reserve(values.size());
  for (const QString& v : values) values_.append(RestValue(v));
}

RestValues::RestValues(const QList<int>& values) {
  values_.reserve(values.size());
  for (int v : values) values_.append(RestValue(v));
}

RestValues::RestValues(const QList<qint64>& values) {
  values_.reserve(values.size());
  for (qint64 v : values) values_.append(RestValue(v));
}

QString quoteListValue(const QString& value) {
  bool quote = value.isEmpty();
  for (const QChar c : value) {
    // The default case overwrites the flag, so without this stop a plain character after a comma
    // would clear it again.
    if (quote) break;
    switch (c.unicode()) {
      case ',':
      case '.':
      case ':':
      case '(':
      case ')':
      case '"':
      case '\\':
      case '{':
      case '}':
        quote = true;
        break;
      default:
        quote = c.isSpace();
    }
  }
  if (!quote) return value;
  QString out;
  out.reserve(value.size() + 2);
  out += QLatin1Char('"');
  for (const QChar c : value) {
    // The text a"b becomes "a\"b" with its outer quotes.
    if (c == QLatin1Char('"') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
    out += c;
  }
  out += QLatin1Char('"');
  return out;
}

// One pass over the input keeps added backslashes from being escaped themselves: 50%_a becomes
// 50\%\_a. Apply it once only, since a second call would escape those backslashes.
QString escapeLikePattern(QString userText) {
  QString out;
  out.reserve(userText.size());
  for (const QChar c : userText) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('*'))
      out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

}  // namespace qor::backend
