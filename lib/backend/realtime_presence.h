#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace qor::backend {

// The metas of one presence key: every object holds the server's "phx_ref"
// and the fields that one connection tracked under that key.
using PresenceMetas = QList<QJsonObject>;
// A channel's presence: key -> metas. Keys are kept sorted, so every event
// list below comes out in one stable order.
using PresenceMap = QMap<QString, PresenceMetas>;

// One "presence_diff": what joined and what left.
struct PresenceDiff {
  PresenceMap joins;
  PresenceMap leaves;
};

// A join or leave found while folding a state or diff into the current state.
struct PresenceEvent {
  enum class Kind { Join, Leave };
  Kind kind = Kind::Join;
  QString key;
  // Join: the key's metas before the join (empty for a new key).
  // Leave: the key's metas left after removing `changed` (empty when the key went away).
  PresenceMetas current;
  // Join: the metas that joined. Leave: the metas that left, as the server named them.
  PresenceMetas changed;

  friend bool operator==(const PresenceEvent&, const PresenceEvent&) = default;
};
using PresenceEvents = QList<PresenceEvent>;

// {"<key>":{"metas":[{...}]}}; entries that are not objects are skipped.
PresenceMap parsePresenceMap(const QJsonObject& json);
// {"joins":{...},"leaves":{...}}
PresenceDiff parsePresenceDiff(const QJsonObject& json);
QJsonObject presenceMapToJson(const PresenceMap& map);

// Folds a full "presence_state" into `current`: keys and refs missing from
// `incoming` leave, refs new to it join. Appends the events (joins, then leaves).
PresenceMap syncPresenceState(const PresenceMap& current, const PresenceMap& incoming, PresenceEvents& events);
// Applies a diff: a join replaces the key's metas with the joined ones,
// keeping the current metas whose refs are not among them first; a leave
// removes metas by ref and a key without metas disappears. Appends the events
// (every join, then every leave).
PresenceMap syncPresenceDiff(const PresenceMap& current, const PresenceDiff& diff, PresenceEvents& events);

// The presence of one channel across joins. Every (re)join waits for a fresh
// "presence_state"; diffs that arrive before it are kept and replayed after it.
class PresenceTracker {
 public:
  // A new join was sent: diffs wait for its state.
  void awaitState() { awaitingState_ = true; }
  bool isAwaitingState() const { return awaitingState_; }

  // The events of folding the state and every buffered diff; a sync follows them.
  PresenceEvents applyState(const QJsonObject& payload);
  // The events of the diff, or nothing when it was buffered (no sync either).
  std::optional<PresenceEvents> applyDiff(const QJsonObject& payload);

  const PresenceMap& state() const { return state_; }
  void clear();

 private:
  PresenceMap state_;
  QList<PresenceDiff> pending_;
  bool awaitingState_ = true;
};

}  // namespace qor::backend
