/*
 * Reads the backend answer leniently into a hash for lookup and a list for order. Both change only
 * in insert(), which keeps them holding the same teams.
 */
#include "app/core/team/capability_map.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

CapabilityMap CapabilityMap::fromAnswer(const QJsonValue& answer) {
  CapabilityMap map;
  if (!answer.isArray()) return map;
  for (const QJsonValue& element : answer.toArray()) {
    if (!element.isObject()) continue;
    const QJsonObject row = element.toObject();
    const QJsonValue team = row.value(QStringLiteral("team_id"));
    if (!team.isString()) continue;
    QSet<QString> keys;
    const QJsonValue capabilities = row.value(QStringLiteral("capabilities"));
    if (capabilities.isArray()) {
      for (const QJsonValue& key : capabilities.toArray())
        if (key.isString()) keys.insert(key.toString());
    }
    // A team without usable capabilities is still inserted, so contains() is true for it while
    // value() is empty.
    map.insert(team.toString(), std::move(keys));
  }
  return map;
}

void CapabilityMap::insert(const QString& teamId, QSet<QString> keys) {
  // Must run before the hash insert, or a new team would look known and miss the order list.
  if (!keys_.contains(teamId)) order_.append(teamId);
  keys_.insert(teamId, std::move(keys));
}

}  // namespace qor
