/*
 * Plays a fixed radio script against the race clock. `tick` turns the race time into scenario
 * seconds, `at` builds the full state for that second from the tables, and the result is published
 * when a listener would notice a difference. `at` depends on nothing but the second and the
 * constructor's values, so a jump in time lands on the right state without the steps between.
 */
#include "app/features/ds_live/radio/simulated_radio_presence.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qor {

namespace {

struct RiderWindow {
  int index;
  double from;
  double to;
};
struct Window {
  double from;
  double to;
};

// Half-open windows, seconds of the scenario.
constexpr RiderWindow kRiderTalk[] = {
    {4, 17.6, 19.4}, {0, 21.0, 22.2}, {4, 23.5, 25.0},   {2, 27.6, 28.6},
    {4, 30.0, 31.2}, {1, 60.0, 62.0}, {4, 120.0, 123.0},
};
// The pauses inside a burst last 0.1 to 0.15 s, shorter than RadioOnAir's end delay, while the
// bursts themselves lie many seconds apart.
constexpr Window kDsTalk[] = {
    {10.4, 11.0},  {11.12, 11.9}, {12.05, 12.8}, {12.9, 13.5}, {33.2, 33.9},  {34.0, 34.8},
    {34.95, 36.1}, {62.0, 62.6},  {62.7, 63.9},  {87.6, 88.3}, {88.42, 89.1}, {89.2, 89.9},
};
constexpr int kMutedRider = 3;  // the sprinter
const QString kScriptedDs = QStringLiteral("Lars Brenner");

bool inside(double t, double from, double to) {
  // The end is left out, so at second 48 the muted window is over and the deafened one applies.
  return from <= t && t < to;
}

// What a listener would notice: who is on air, who sends, the directeur sportif's state.
bool sameOnAir(const LiveRadioState& a, const LiveRadioState& b) {
  if (a.senders != b.senders) return false;
  // A missing directeur sportif is read as off radio here, and the presence test below still tells
  // the two apart.
  const RadioState dsA = a.ds ? a.ds->state : RadioState::offRadio;
  const RadioState dsB = b.ds ? b.ds->state : RadioState::offRadio;
  if (a.ds.has_value() != b.ds.has_value() || dsA != dsB) return false;
  if (a.members.size() != b.members.size()) return false;
  // With equal sizes, finding each key of one side in the other proves that both hold the same
  // riders.
  for (auto it = a.members.begin(); it != a.members.end(); ++it) {
    const auto other = b.members.constFind(it.key());
    if (other == b.members.constEnd() || other->onAir != it->onAir) return false;
  }
  return true;
}

}  // namespace

// `at` reads the roster, the viewer's role and the origin, so `presence_` must stay declared after
// them. Second -1 lies before the first window: nobody talks yet.
SimulatedRadioPresence::SimulatedRadioPresence(LiveRoster roster, bool meIsDs, QDateTime origin)
    : roster_(std::move(roster)), meIsDs_(meIsDs), origin_(std::move(origin)), presence_(at(-1)) {}

RadioState SimulatedRadioPresence::dsLinkAt(double t) {
  if (inside(t, 40, 48)) return RadioState::muted;
  if (inside(t, 48, 52)) return RadioState::deafened;
  if (inside(t, 70, 76)) return RadioState::offRadio;
  return RadioState::onRadio;
}

LiveRadioState SimulatedRadioPresence::at(double t) const {
  QList<int> talking;
  for (const RiderWindow& w : kRiderTalk)
    if (inside(t, w.from, w.to) && !talking.contains(w.index)) talking.append(w.index);
  const bool dsTalks =
      std::any_of(std::begin(kDsTalk), std::end(kDsTalk), [t](const Window& w) { return inside(t, w.from, w.to); });

  LiveRadioState state;
  for (int i = 0; i < roster_.riders.size(); ++i) {
    RadioMemberState member;
    if (i == kMutedRider) {
      member.state = RadioState::muted;
    } else {
      member.state = RadioState::onRadio;
      // The on-air flag goes to whichever rider talks, but further down only a road captain also
      // becomes a sender.
      member.onAir = talking.contains(i);
    }
    state.members.insert(roster_.riders.at(i).rk, member);
  }
  state.ds = RadioMemberState{dsLinkAt(t), false, false};
  if (dsTalks)
    state.senders.append(RadioSender{meIsDs_ ? QStringLiteral("You") : kScriptedDs, RadioSenderRole::ds, meIsDs_});
  for (int i = 0; i < roster_.riders.size(); ++i) {
    if (i == kMutedRider || !talking.contains(i)) continue;
    const LiveRosterRider& rider = roster_.riders.at(i);
    if (rider.role == RaceRole::roadCaptain)
      state.senders.append(RadioSender{rider.name, RadioSenderRole::roadCaptain, false});
  }
  state.dsIsMe = meIsDs_;
  state.speakingLive = true;
  state.live = true;
  state.available = true;
  // The origin rather than the current time, so the stamp stays the same through the script.
  state.updatedAt = origin_;
  return state;
}

void SimulatedRadioPresence::tick(const QDateTime& now) {
  if (disposed_) return;
  // A race time 17600 ms after the origin gives second 17.6, when the fifth rider starts to talk.
  // Times before the origin give negative seconds, which no window holds.
  const double t = double(origin_.msecsTo(now)) / 1000.0;
  LiveRadioState next = at(t);
  if (sameOnAir(next, presence_.value())) return;
  presence_.setValue(std::move(next));
}

void SimulatedRadioPresence::dispose() {
  disposed_ = true;
  // Listeners are cut off, while the last value can still be read.
  QObject::disconnect(&presence_, nullptr, nullptr, nullptr);
}

}  // namespace qor
