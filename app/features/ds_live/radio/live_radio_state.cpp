/*
 * Gives the radio's value types their wording, lookups and choices. The functions read only their
 * arguments and the object itself, so the same state gives the same answer.
 */
#include "app/features/ds_live/radio/live_radio_state.h"

#include <QHashFunctions>

namespace qor {

QString RadioSender::key() const {
  return (role == RadioSenderRole::ds ? QStringLiteral("ds") : QStringLiteral("roadCaptain")) + QLatin1Char(':') + name;
}

QString RadioSender::onAirLine() const {
  if (me) return QStringLiteral("You are on air");
  return (role == RadioSenderRole::ds ? QStringLiteral("DS") : QStringLiteral("Road captain")) +
         QStringLiteral(" on air");
}

// Hashes just what equality compares, the key and `me`, so equal senders get equal hashes.
size_t qHash(const RadioSender& sender, size_t seed) {
  return qHashMulti(seed, sender.key(), sender.me);
}

std::optional<RadioMemberState> LiveRadioState::of(const QString& rk) const {
  const auto it = members.constFind(rk);
  if (it == members.constEnd()) return std::nullopt;
  return *it;
}

int LiveRadioState::onAirCount() const {
  int count = 0;
  for (const RadioMemberState& m : members)
    if (m.state == RadioState::onRadio || m.state == RadioState::muted || m.state == RadioState::deafened) ++count;
  return count;
}

QString LiveRadioState::freshness(const QDateTime& now) const {
  if (live) return QStringLiteral("Live");
  if (!updatedAt) return QStringLiteral("No radio data");
  // Whole minutes, rounded down: 119 s gives 1, 59 s gives 0. A time ahead of `now` gives no
  // positive count and reads as just now.
  const qint64 minutes = updatedAt->msecsTo(now) / 60000;
  if (minutes > 0) return QStringLiteral("updated ") + QString::number(minutes) + QStringLiteral(" min ago");
  return QStringLiteral("updated just now");
}

namespace {

int rankOf(const RadioMemberState& m) {
  int rank = 3;
  if (m.state == RadioState::onRadio) rank = 0;
  if (m.state == RadioState::muted) rank = 1;
  if (m.state == RadioState::deafened) rank = 2;
  // The 10 outweighs the ranks 0 to 3, so someone off radio outside the 1:1 room (3) still goes
  // before someone on radio inside it (10).
  return rank + (m.oneToOne ? 10 : 0);
}

}  // namespace

std::pair<RadioMemberState, bool> LiveRadioState::pickDs(const QList<std::pair<RadioMemberState, bool>>& pairs) {
  for (const auto& [state, me] : pairs)
    if (me) return {state, true};
  if (pairs.isEmpty()) return {RadioMemberState::offRadioState(), false};
  const std::pair<RadioMemberState, bool>* best = &pairs.front();
  // The strict comparison keeps the earliest of equals.
  for (const auto& pair : pairs)
    if (rankOf(pair.first) < rankOf(best->first)) best = &pair;
  return {best->first, false};
}

}  // namespace qor
