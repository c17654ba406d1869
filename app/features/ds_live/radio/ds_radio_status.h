#pragma once

#include "app/features/ds_live/radio/live_radio_state.h"

#include <optional>

namespace qor {

// What the directeur sportif's status line reports.
enum class DsRadioReason { unknown, muted, deafened, oneToOne, offRadio, onRadio, onAir };
// The room the directeur sportif is in.
enum class DsRadioChannel { unknown, team, oneToOne, none };

// The directeur sportif's radio status line and its hint.
struct DsRadioStatus {
  DsRadioReason reason = DsRadioReason::unknown;
  bool isMe = false;
  std::optional<RadioSender> sender;
  DsRadioChannel channel = DsRadioChannel::unknown;

  static DsRadioStatus unknownStatus() { return {}; }
  static DsRadioStatus of(const LiveRadioState& radio, const OnAirState& onAir);

  // "DS on air", "You are muted", "DS in Radio 1:1", ...; empty when unknown.
  QString label() const;
  // "Riders cannot hear you on Team Radio", "Standby on Team Radio", "Team Radio"; empty when unknown.
  QString hint() const;

  bool operator==(const DsRadioStatus&) const = default;
};

}  // namespace qor
