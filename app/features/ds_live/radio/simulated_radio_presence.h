#pragma once

#include "app/features/ds_live/models/live_roster.h"
#include "app/features/ds_live/radio/live_radio_source.h"
#include "app/features/ds_live/radio/live_radio_state.h"

#include <QDateTime>

namespace qor {

// The team radio of the demo race: a fixed script over the seconds of the
// demo scenario, so the practice cockpit shows riders on air, a road
// captain and a directeur sportif who talk, mute, deafen and drop off. The
// sprinter (the fourth rider) stays muted throughout.
class SimulatedRadioPresence : public LiveRadioSource {
 public:
  // `roster`: the demo roster, leader, climber, domestique, sprinter, road
  // captain; `meIsDs`: the viewer plays the directeur sportif ("You"), else
  // the scripted one talks; `origin`: the race time of scenario second 0.
  SimulatedRadioPresence(LiveRoster roster, bool meIsDs, QDateTime origin);

  ValueNotifier<LiveRadioState>& presence() override { return presence_; }
  // Follows the script to the race time `now`; listeners hear only of a
  // change of who is on air, who sends or the directeur sportif's state.
  void tick(const QDateTime& now) override;
  void dispose() override;

  // The scripted directeur sportif's radio state at second `t`.
  static RadioState dsLinkAt(double t);
  // The whole state at second `t` of the script.
  LiveRadioState at(double t) const;

 private:
  LiveRoster roster_;
  bool meIsDs_;
  QDateTime origin_;
  bool disposed_ = false;
  ValueNotifier<LiveRadioState> presence_;
};

}  // namespace qor
