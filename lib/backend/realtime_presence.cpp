/*
 * Keeps a map from presence key to metas up to date, telling metas apart by their ref alone. A
 * full state is first reduced to a diff against the held map, so both kinds of update pass through
 * syncPresenceDiff(), which returns the new map and appends the events. After clear(), the tracker
 * holds diffs back until a full state has arrived.
 */
#include "lib/backend/realtime_presence.h"

#include <QJsonArray>
#include <QSet>

namespace qor::backend {

namespace {

const QString kPhxRef = QStringLiteral("phx_ref");

QString refOf(const QJsonObject& meta) {
  // A missing or non-text ref reads as an empty string, so all metas without one count as the
  // same.
  return meta.value(kPhxRef).toString();
}

QSet<QString> refsOf(const PresenceMetas& metas) {
  QSet<QString> refs;
  for (const auto& m : metas) refs.insert(refOf(m));
  return refs;
}

PresenceMetas without(const PresenceMetas& metas, const QSet<QString>& refs) {
  PresenceMetas out;
  for (const auto& m : metas)
    if (!refs.contains(refOf(m))) out.append(m);
  return out;
}

}  // namespace

PresenceMap parsePresenceMap(const QJsonObject& json) {
  PresenceMap map;
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (!it.value().isObject()) continue;
    const QJsonValue metas = it.value().toObject().value(QStringLiteral("metas"));
    if (!metas.isArray()) continue;
    PresenceMetas list;
    for (const auto& m : metas.toArray())
      if (m.isObject()) list.append(m.toObject());
    // A key with an empty metas array is kept, with an empty list; only malformed entries are
    // skipped.
    map.insert(it.key(), list);
  }
  return map;
}

PresenceDiff parsePresenceDiff(const QJsonObject& json) {
  return PresenceDiff{parsePresenceMap(json.value(QStringLiteral("joins")).toObject()),
                      parsePresenceMap(json.value(QStringLiteral("leaves")).toObject())};
}

QJsonObject presenceMapToJson(const PresenceMap& map) {
  QJsonObject out;
  for (auto it = map.begin(); it != map.end(); ++it) {
    QJsonArray metas;
    for (const auto& m : it.value()) metas.append(m);
    out.insert(it.key(), QJsonObject{{QStringLiteral("metas"), metas}});
  }
  return out;
}

PresenceMap syncPresenceState(const PresenceMap& current, const PresenceMap& incoming, PresenceEvents& events) {
  PresenceDiff diff;
  for (auto it = current.begin(); it != current.end(); ++it)
    if (!incoming.contains(it.key())) diff.leaves.insert(it.key(), it.value());

  for (auto it = incoming.begin(); it != incoming.end(); ++it) {
    const auto cur = current.constFind(it.key());
    if (cur == current.end()) {
      diff.joins.insert(it.key(), it.value());
      continue;
    }
    const QSet<QString> newRefs = refsOf(it.value());
    const QSet<QString> curRefs = refsOf(cur.value());
    // With held refs 1, 2 and incoming refs 2, 3, ref 3 joins and ref 1 leaves. Ref 2 is in
    // neither list, so its held copy stays even if its other fields differ.
    const PresenceMetas joined = without(it.value(), curRefs);
    const PresenceMetas left = without(cur.value(), newRefs);
    if (!joined.isEmpty()) diff.joins.insert(it.key(), joined);
    if (!left.isEmpty()) diff.leaves.insert(it.key(), left);
  }
  return syncPresenceDiff(current, diff, events);
}

PresenceMap syncPresenceDiff(const PresenceMap& current, const PresenceDiff& diff, PresenceEvents& events) {
  PresenceMap state = current;

  // Joins go before leaves. When ref 1 is replaced by ref 2, the key passes through [1, 2] to [2];
  // the other way round it would be erased and added anew.
  for (auto it = diff.joins.begin(); it != diff.joins.end(); ++it) {
    // Taken before the merge, because the join event reports the metas as they were.
    const PresenceMetas before = state.value(it.key());
    // Metas already held whose refs are not joining again stay, ahead of the new ones.
    PresenceMetas merged = without(before, refsOf(it.value()));
    merged.append(it.value());
    state.insert(it.key(), merged);
    events.append(PresenceEvent{PresenceEvent::Kind::Join, it.key(), before, it.value()});
  }

  for (auto it = diff.leaves.begin(); it != diff.leaves.end(); ++it) {
    auto cur = state.find(it.key());
    // A leave for an unknown key changes nothing and raises no event.
    if (cur == state.end()) continue;
    const PresenceMetas remaining = without(cur.value(), refsOf(it.value()));
    events.append(PresenceEvent{PresenceEvent::Kind::Leave, it.key(), remaining, it.value()});
    // A key goes away with its last meta, so a leave never stores an empty list.
    if (remaining.isEmpty())
      state.erase(cur);
    else
      cur.value() = remaining;
  }
  return state;
}

PresenceEvents PresenceTracker::applyState(const QJsonObject& payload) {
  PresenceEvents events;
  state_ = syncPresenceState(state_, parsePresenceMap(payload), events);
  // These diffs came in before the state and are replayed on top of it in order. A join the state
  // already contains replaces the meta with the same ref, so it is not held twice, though it
  // raises another join event.
  const auto pending = std::move(pending_);
  pending_.clear();
  for (const auto& diff : pending) state_ = syncPresenceDiff(state_, diff, events);
  awaitingState_ = false;
  return events;
}

std::optional<PresenceEvents> PresenceTracker::applyDiff(const QJsonObject& payload) {
  PresenceDiff diff = parsePresenceDiff(payload);
  if (awaitingState_) {
    // Nothing returned means the diff was put aside; an empty event list means it was applied
    // without effect.
    pending_.append(std::move(diff));
    return std::nullopt;
  }
  PresenceEvents events;
  state_ = syncPresenceDiff(state_, diff, events);
  return events;
}

void PresenceTracker::clear() {
  // With the map empty, the next full state reports every key in it as a join. Waiting diffs are
  // dropped too, so they cannot be replayed onto that state.
  state_.clear();
  pending_.clear();
  awaitingState_ = true;
}

}  // namespace qor::backend
