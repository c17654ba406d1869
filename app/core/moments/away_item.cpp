/*
 * Converts a digest line to a compact JSON object and back, rejecting input that lacks a usable
 * key, label or time.
 */
#include "app/core/moments/away_item.h"

namespace qor {

QJsonObject AwayItem::toJson() const {
  QJsonObject json;
  json.insert(QStringLiteral("k"), key);
  json.insert(QStringLiteral("l"), label);
  // A missing route is written as null; reading treats null, absent or non-text alike, as no
  // route.
  json.insert(QStringLiteral("r"), route ? QJsonValue(*route) : QJsonValue(QJsonValue::Null));
  json.insert(QStringLiteral("a"), at.toString(Qt::ISODateWithMs));
  return json;
}

std::optional<AwayItem> AwayItem::fromJson(const QJsonValue& value) {
  // A value that is not an object becomes an empty one and fails the text check below.
  const QJsonObject json = value.toObject();
  const QJsonValue k = json.value(QStringLiteral("k"));
  const QJsonValue l = json.value(QStringLiteral("l"));
  if (!k.isString() || !l.isString()) return std::nullopt;
  const QDateTime at = QDateTime::fromString(json.value(QStringLiteral("a")).toVariant().toString(), Qt::ISODateWithMs);
  if (!at.isValid()) return std::nullopt;
  AwayItem item{k.toString(), l.toString(), std::nullopt, at};
  if (const QJsonValue r = json.value(QStringLiteral("r")); r.isString()) item.route = r.toString();
  return item;
}

}  // namespace qor
