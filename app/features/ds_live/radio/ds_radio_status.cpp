/*
 * Works out the directeur sportif's radio status from the radio state and the on-air state, and
 * words it. All deciding happens in `of`, which settles a reason, a channel and whether the line
 * speaks to the viewer. `label` and `hint` then read those stored fields, so they need no radio
 * state of their own.
 */
#include "app/features/ds_live/radio/ds_radio_status.h"

namespace qor {

DsRadioStatus DsRadioStatus::of(const LiveRadioState& radio, const OnAirState& onAir) {
  DsRadioChannel channel = DsRadioChannel::unknown;
  // Without radio data or a known directeur sportif the channel stays unknown, which differs from
  // none: in no room.
  if (radio.available && radio.ds) {
    if (radio.ds->state == RadioState::offRadio || radio.ds->state == RadioState::notLinked)
      channel = DsRadioChannel::none;
    else
      channel = radio.ds->oneToOne ? DsRadioChannel::oneToOne : DsRadioChannel::team;
  }
  // A sender on air goes before the directeur sportif's own state, even when that sender is the
  // road captain, and `me` then follows the sender. An unknown or empty channel becomes the team
  // room here.
  if (onAir.sender && radio.speakingLive)
    return {DsRadioReason::onAir, onAir.sender->me, onAir.sender,
            channel == DsRadioChannel::oneToOne ? DsRadioChannel::oneToOne : DsRadioChannel::team};
  if (!radio.available || !radio.ds) return unknownStatus();
  DsRadioReason reason = DsRadioReason::offRadio;
  switch (radio.ds->state) {
    case RadioState::muted:
      reason = DsRadioReason::muted;
      break;
    case RadioState::deafened:
      reason = DsRadioReason::deafened;
      break;
    case RadioState::onRadio:
      // The 1:1 room changes the reason for an open microphone alone: someone muted there gets
      // reason muted with channel oneToOne.
      reason = radio.ds->oneToOne ? DsRadioReason::oneToOne : DsRadioReason::onRadio;
      break;
    case RadioState::offRadio:
    case RadioState::notLinked:
      reason = DsRadioReason::offRadio;
      break;
  }
  return {reason, radio.dsIsMe, std::nullopt, channel};
}

QString DsRadioStatus::label() const {
  if (reason == DsRadioReason::onAir) return sender ? sender->onAirLine() : QString();
  const QString subject = isMe ? QStringLiteral("You are") : QStringLiteral("DS");
  switch (reason) {
    case DsRadioReason::muted:
      return subject + QStringLiteral(" muted");
    case DsRadioReason::deafened:
      return subject + QStringLiteral(" deafened");
    case DsRadioReason::oneToOne:
      return subject + QStringLiteral(" in Radio 1:1");
    case DsRadioReason::offRadio:
      return subject + QStringLiteral(" off radio");
    case DsRadioReason::onRadio:
      return subject + QStringLiteral(" on radio");
    case DsRadioReason::unknown:
    case DsRadioReason::onAir:
      break;
  }
  return {};
}

QString DsRadioStatus::hint() const {
  switch (reason) {
    case DsRadioReason::muted:
    case DsRadioReason::deafened:
    case DsRadioReason::offRadio:
    case DsRadioReason::oneToOne:
      return QStringLiteral("Riders cannot hear ") + (isMe ? QStringLiteral("you") : QStringLiteral("the DS")) +
             QStringLiteral(" on Team Radio");
    case DsRadioReason::onRadio:
      return QStringLiteral("Standby on Team Radio");
    case DsRadioReason::onAir:
      return QStringLiteral("Team Radio");
    case DsRadioReason::unknown:
      break;
  }
  return {};
}

}  // namespace qor
