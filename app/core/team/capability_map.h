#pragma once

#include <QHash>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>

namespace qor {

// Team id -> the capability keys the user holds for that team, in the order
// the backend listed the teams (a later entry for a team replaces its keys
// and keeps its place).
class CapabilityMap {
 public:
  // The answer of "fn_my_capabilities": an array of objects with a text
  // "team_id" and an array "capabilities" (its text elements; missing or
  // not an array gives an empty set). Anything that is not an array gives
  // an empty map; elements without a text "team_id" are skipped.
  static CapabilityMap fromAnswer(const QJsonValue& answer);

  void insert(const QString& teamId, QSet<QString> keys);
  // The team's keys; empty for an unknown team.
  QSet<QString> value(const QString& teamId) const { return keys_.value(teamId); }
  bool contains(const QString& teamId) const { return keys_.contains(teamId); }
  const QStringList& teamIds() const { return order_; }
  bool isEmpty() const { return order_.isEmpty(); }
  qsizetype size() const { return order_.size(); }

  bool operator==(const CapabilityMap& other) const { return order_ == other.order_ && keys_ == other.keys_; }

 private:
  QStringList order_;
  QHash<QString, QSet<QString>> keys_;
};

}  // namespace qor
