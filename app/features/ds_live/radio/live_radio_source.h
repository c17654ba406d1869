#pragma once

#include "app/features/ds_live/models/live_roster.h"
#include "app/features/ds_live/radio/live_radio_state.h"
#include "app/features/radio_presence/radio_presence_api.h"
#include "lib/base/notifier.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

namespace qor {

// What the live race controller reads of the team radio: a value notifier
// of the cockpit's radio state, read on every tick.
class LiveRadioSource {
 public:
  virtual ~LiveRadioSource();
  virtual ValueNotifier<LiveRadioState>& presence() = 0;
  // The race clock on every view tick; nothing unless a source needs it.
  virtual void tick(const QDateTime& now) { (void)now; }
  virtual void dispose() = 0;
};

// No radio: the empty state for ever.
class PolledRadioPresence : public LiveRadioSource {
 public:
  ValueNotifier<LiveRadioState>& presence() override { return presence_; }
  void dispose() override {}

 private:
  ValueNotifier<LiveRadioState> presence_{LiveRadioState::empty()};
};

// Whether the rider (key, name) talks through a deck key now.
using DeckTalkTest = std::function<bool(const QString& rk, const QString& name)>;

// The team's radio presence seen through the live roster. It listens to the
// presence (which its holder owns and disposes) and maps it at once and on
// every change.
class TeamRadioLiveSource : public LiveRadioSource {
 public:
  TeamRadioLiveSource(LiveRoster roster, RadioPresence* radio);
  ~TeamRadioLiveSource() override;

  ValueNotifier<LiveRadioState>& presence() override { return presence_; }
  void dispose() override;

  // Riders are matched to the radio by name (case and surrounding spaces aside).
  static LiveRadioState map(const LiveRoster& roster, const RadioPresenceState& state, const DeckTalkTest& deckTalking);

 private:
  void remap();

  LiveRoster roster_;
  QPointer<RadioPresence> radio_;
  ValueNotifier<LiveRadioState> presence_{LiveRadioState::empty()};
  QMetaObject::Connection listening_;
};

}  // namespace qor
