#pragma once

// What the pull reader reads of a text, built into a value as QJsonDocument
// holds it, for checks that read one text both ways: the reader's tests and
// its fuzz target.
#include "lib/base/json_pull_reader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace qor::test {

// Everything the reader gives, built into a value as the document would hold
// it (integers as integers), so a text can be read both ways and compared.
inline std::optional<QJsonValue> readAll(JsonPullReader& r) {
  using Kind = JsonPullReader::Kind;
  switch (r.peek()) {
    case Kind::object: {
      QJsonObject o;
      r.beginObject();
      QByteArrayView key;
      while (r.nextKey(key)) {
        const QString name = QString::fromUtf8(key);
        if (auto v = readAll(r)) o.insert(name, *v);
      }
      return o;
    }
    case Kind::array: {
      QJsonArray a;
      r.beginArray();
      while (r.nextElement())
        if (auto v = readAll(r)) a.append(*v);
      return a;
    }
    case Kind::text:
      if (auto t = r.readText()) return QJsonValue(*t);
      return std::nullopt;
    case Kind::number:
      if (auto n = r.readNumber()) return n->integer ? QJsonValue(*n->integer) : QJsonValue(n->value);
      return std::nullopt;
    case Kind::boolean:
      if (auto b = r.readBoolean()) return QJsonValue(*b);
      return std::nullopt;
    case Kind::null:
      if (r.readNull()) return QJsonValue(QJsonValue::Null);
      return std::nullopt;
    case Kind::none:
      break;
  }
  return std::nullopt;
}

}  // namespace qor::test
