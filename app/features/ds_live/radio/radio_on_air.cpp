/*
 * Steadies the list of speakers with two timers, one for starting and one for ending. While
 * someone is on air the others' waiting time still counts, so a speaker who has waited long enough
 * can start on the update after the end edge.
 */
#include "app/features/ds_live/radio/radio_on_air.h"

namespace qor {

std::optional<OnAirEdge> RadioOnAir::update(Micros now, const QList<RadioSender>& senders) {
  QHash<QString, const RadioSender*> present;
  for (const RadioSender& s : senders)
    if (!present.contains(s.key())) present.insert(s.key(), &s);
  // Missing from one update is enough to lose the first-seen time, and the wait begins again.
  for (auto it = firstSeen_.begin(); it != firstSeen_.end();)
    it = present.contains(it.key()) ? std::next(it) : firstSeen_.erase(it);
  for (auto it = present.cbegin(); it != present.cend(); ++it)
    if (!firstSeen_.contains(it.key())) firstSeen_.insert(it.key(), now);

  if (!state_.sender) {
    // In list order, so that on equal times a directeur sportif replaces whoever came before.
    const RadioSender* pick = nullptr;
    Micros pickedAt{0};
    for (const RadioSender& s : senders) {
      const Micros seen = firstSeen_.value(s.key());
      if (now - seen < kStartDelay) continue;
      if (!pick || seen < pickedAt || (seen == pickedAt && s.role == RadioSenderRole::ds)) {
        pick = &s;
        pickedAt = seen;
      }
    }
    if (!pick) return std::nullopt;
    state_ = {*pick, now};
    lastHeard_ = now;
    return OnAirEdge::start;
  }
  if (present.contains(state_.sender->key())) {
    lastHeard_ = now;
    return std::nullopt;
  }
  // Last heard at 1000 ms, the sender ends on the first update from 1320 ms on.
  if (now - lastHeard_ >= kEndDelay) {
    state_ = OnAirState::none();
    return OnAirEdge::end;
  }
  return std::nullopt;
}

}  // namespace qor
