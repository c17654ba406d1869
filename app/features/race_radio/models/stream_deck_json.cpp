/*
 * Turns a JSON value into compact text by walking it depth first. One byte array is handed down by
 * reference, so the functions here append to the same buffer in reading order. Object keys and
 * string values go through the same escaping. Key order, escapes and number form are settled here,
 * so a change to one of them changes the bytes that callers get.
 */
#include "app/features/race_radio/models/stream_deck_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qor::streamdeck {

namespace {

// Built as text first, so a character outside the basic plane (a pair of
// code units) becomes its four UTF-8 bytes.
void writeString(const QString& text, QByteArray& out) {
  QString escaped;
  escaped.reserve(text.size() + 2);
  escaped += u'"';
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'"')
      escaped += QStringLiteral("\\\"");
    else if (u == u'\\')
      escaped += QStringLiteral("\\\\");
    else if (u == u'\n')
      escaped += QStringLiteral("\\n");
    else if (u == u'\r')
      escaped += QStringLiteral("\\r");
    else if (u == u'\t')
      escaped += QStringLiteral("\\t");
    else if (u == u'\b')
      escaped += QStringLiteral("\\b");
    else if (u == u'\f')
      escaped += QStringLiteral("\\f");
    else if (u < 0x20)
      escaped += QStringLiteral("\\u%1").arg(int(u), 4, 16, QChar(u'0'));
    else
      escaped += c;
  }
  escaped += u'"';
  out += escaped.toUtf8();
}

void write(const QJsonValue& value, QByteArray& out);

// Whole numbers below 2^53 in size are exact in a double, so they pass through qint64 and 5.0 is
// written as 5. Other finite numbers get 17 significant digits, enough to read back the same
// double: 0.1 becomes 0.10000000000000001.
void writeNumber(double d, QByteArray& out) {
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
    out += QByteArray::number(qint64(d));
  else
    out += QByteArray::number(d, 'g', 17);
}

void write(const QJsonValue& value, QByteArray& out) {
  switch (value.type()) {
    case QJsonValue::Object: {
      const QJsonObject object = value.toObject();
      QStringList keys = object.keys();
      std::sort(keys.begin(), keys.end());  // QString orders by UTF-16 code units
      out += '{';
      for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i) out += ',';
        writeString(keys[i], out);
        out += ':';
        write(object.value(keys[i]), out);
      }
      out += '}';
      return;
    }
    case QJsonValue::Array: {
      const QJsonArray array = value.toArray();
      out += '[';
      for (qsizetype i = 0; i < array.size(); ++i) {
        if (i) out += ',';
        write(array.at(i), out);
      }
      out += ']';
      return;
    }
    case QJsonValue::String:
      writeString(value.toString(), out);
      return;
    case QJsonValue::Double:
      writeNumber(value.toDouble(), out);
      return;
    case QJsonValue::Bool:
      out += value.toBool() ? "true" : "false";
      return;
    // An undefined value is written as null too, which keeps the text valid JSON.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      break;
  }
  out += "null";
}

}  // namespace

QByteArray streamDeckJson(const QJsonValue& value) {
  QByteArray out;
  write(value, out);
  return out;
}

}  // namespace qor::streamdeck
