/*
 * Maps the team's radio presence onto the live roster and publishes the result through a value
 * notifier. The constructor listens and maps once; each later change runs `remap`, which replaces
 * the whole value. `map` keeps nothing between calls: roster riders end up under their key, while
 * people the roster does not know are candidates for the directeur sportif. After `dispose` the
 * last mapped value stays readable.
 */
#include "app/features/ds_live/radio/live_radio_source.h"

namespace qor {

LiveRadioSource::~LiveRadioSource() = default;

namespace {

RadioState stateOf(const RadioPresenceMember& m) {
  if (m.deafened) return RadioState::deafened;
  if (m.muted) return RadioState::muted;
  return RadioState::onRadio;
}

bool silenced(const RadioPresenceMember& m) {
  return m.muted || m.deafened;
}

}  // namespace

TeamRadioLiveSource::TeamRadioLiveSource(LiveRoster roster, RadioPresence* radio)
    : roster_(std::move(roster)), radio_(radio) {
  // The notifier is the connection's context, so the connection cannot outlast the value it
  // updates.
  if (radio_) listening_ = QObject::connect(radio_.data(), &Notifier::changed, &presence_, [this] { remap(); });
  remap();
}

TeamRadioLiveSource::~TeamRadioLiveSource() {
  dispose();
}

void TeamRadioLiveSource::dispose() {
  QObject::disconnect(listening_);
  radio_ = nullptr;
}

void TeamRadioLiveSource::remap() {
  if (!radio_) return;
  QPointer<RadioPresence> radio = radio_;
  presence_.setValue(map(roster_, radio_->state(), [radio](const QString& rk, const QString& name) {
    return radio && radio->deckTalking(name, rk);
  }));
}

LiveRadioState TeamRadioLiveSource::map(const LiveRoster& roster, const RadioPresenceState& state,
                                        const DeckTalkTest& deckTalking) {
  const QList<LiveRosterRider>& riders = roster.riders;
  if (!state.counts()) return LiveRadioState::empty();
  QHash<QString, const LiveRosterRider*> byName;
  for (const LiveRosterRider& r : riders) {
    const QString key = r.name.trimmed().toLower();
    // When two riders share a name the first in the roster keeps it. The pointers stay good
    // because the roster does not change during the call.
    if (!byName.contains(key)) byName.insert(key, &r);
  }
  LiveRadioState out;
  QList<std::pair<RadioMemberState, bool>> others;
  for (const RadioPresenceMember& m : state.members) {
    const LiveRosterRider* rider = byName.value(m.name.toLower(), nullptr);
    if (!rider) others.push_back({{stateOf(m), false, m.slot == RadioSlot::oneToOne}, m.me});
    // A muted or deafened member is no sender, even while the radio reports speech.
    if (!m.speaking || silenced(m)) continue;
    if (!rider)
      out.senders.push_back({m.name, RadioSenderRole::ds, m.me});
    else if (rider->role == RaceRole::roadCaptain)
      out.senders.push_back({m.name, RadioSenderRole::roadCaptain, m.me});
  }
  const auto [ds, dsIsMe] = LiveRadioState::pickDs(others);
  out.ds = ds;
  out.dsIsMe = dsIsMe;
  out.live = state.source == RadioPresenceSource::live;
  out.updatedAt = state.at;
  out.speakingLive = out.live && state.tracksSpeaking;
  for (const LiveRosterRider& r : riders) {
    const std::optional<RadioPresenceMember> m = state.byName(r.name);
    if (!m) {
      out.members.insert(r.rk, RadioMemberState::offRadioState());
      continue;
    }
    // A deck key marks the rider as on air but adds no sender, so it cannot by itself start the
    // on-air band.
    const bool deck = !silenced(*m) && deckTalking && deckTalking(r.rk, r.name);
    out.members.insert(r.rk, {stateOf(*m), m->speaking || deck, m->slot == RadioSlot::oneToOne});
  }
  out.available = true;
  return out;
}

}  // namespace qor
