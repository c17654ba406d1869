#pragma once

#include "app/features/ds_live/radio/live_radio_state.h"

#include <QHash>
#include <QList>

#include <chrono>
#include <optional>

namespace qor {

enum class OnAirEdge { start, end };

// Turns the flickering list of speakers into clean on-air edges: a sender
// goes on air after 220 ms of unbroken presence and stays on through gaps
// shorter than 320 ms; nobody takes over until the one on air has ended.
class RadioOnAir {
 public:
  static constexpr Micros kStartDelay = std::chrono::milliseconds(220);
  static constexpr Micros kEndDelay = std::chrono::milliseconds(320);

  // `now`: the tick clock; `senders`: who speaks now.
  std::optional<OnAirEdge> update(Micros now, const QList<RadioSender>& senders);
  const OnAirState& state() const { return state_; }

 private:
  OnAirState state_;
  QHash<QString, Micros> firstSeen_;
  Micros lastHeard_{0};
};

}  // namespace qor
