/*
 * Reads reaction objects from JSON into a map of key to id list. Both public readers run through
 * one shared walk and differ only in the function they hand it, which decides what becomes of each
 * list item.
 */
#include "app/features/mail_dm/models/dm_reactions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor {

namespace {

QString itemText(const QJsonValue& item) {
  switch (item.type()) {
    case QJsonValue::String:
      return item.toString();
    case QJsonValue::Bool:
      return item.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
      const double d = item.toDouble();
      // Seventeen significant digits tell two different doubles apart; 7 still prints as "7",
      // while 0.1 prints as "0.10000000000000001".
      return QString::number(d, 'g', 17);
    }
    case QJsonValue::Null:
      return QStringLiteral("null");
    case QJsonValue::Array:
      return QString::fromUtf8(QJsonDocument(item.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
      return QString::fromUtf8(QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact));
    default:
      return {};
  }
}

template <class Keep>
DmReactions read(const QJsonValue& value, Keep keep) {
  DmReactions out;
  if (!value.isObject()) return out;
  const QJsonObject object = value.toObject();
  for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
    if (!it.value().isArray()) continue;
    QStringList ids;
    for (const QJsonValue& item : it.value().toArray()) keep(item, ids);
    // The key is kept even when no item was: from [1, "a"] the row reader keeps ["a"], and from
    // [1] it stores an empty list.
    out.insert(it.key(), ids);
  }
  return out;
}

}  // namespace

DmReactions dmReactionsFromRow(const QJsonValue& value) {
  return read(value, [](const QJsonValue& item, QStringList& ids) {
    if (item.isString()) ids.append(item.toString());
  });
}

DmReactions reactionsFromJson(const QJsonValue& value) {
  return read(value, [](const QJsonValue& item, QStringList& ids) { ids.append(itemText(item)); });
}

}  // namespace qor
