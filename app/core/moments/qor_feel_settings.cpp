#include "app/core/moments/qor_feel_settings.h"

#include "lib/base/device_marks.h"
#include "lib/base/prefs.h"

#include <algorithm>
#include <optional>

namespace qor {

namespace {

const QString kHaptics = QStringLiteral("qor_feel_haptics");
const QString kSounds = QStringLiteral("qor_feel_sounds");
const QString kVolume = QStringLiteral("qor_feel_volume");
const QString kInviteShown = QStringLiteral("qor_feel_sound_invite_shown");
// The invite is the device's, not one profile's: a second window (another
// local profile beside this one) is not asked again.
const QString kInviteMark = QStringLiteral("sound-invite-offered");
// Set when the device's invite was answered yes: the default of game sounds
// for every profile that has not set its own switch. No mark: off.
const QString kSoundsYesMark = QStringLiteral("sound-invite-answered-yes");

}  // namespace

QorFeelSettings& QorFeelSettings::instance() {
  static QorFeelSettings settings;
  return settings;
}

QCoro::Task<> QorFeelSettings::load() {
  Prefs& store = prefs();
  haptics_.setValue(store.getBool(kHaptics).value_or(true));
  const std::optional<bool> ownSounds = store.getBool(kSounds);
  soundsChosen_ = ownSounds.has_value();
  sounds_.setValue(ownSounds ? *ownSounds : deviceMarkIsSet(kSoundsYesMark));
  volume_.setValue(std::clamp(store.getDouble(kVolume).value_or(kDefaultVolume), 0.0, 1.0));
  const bool shown = store.getBool(kInviteShown).value_or(false);
  // Offered here before the device kept it: the device knows it from now on.
  if (shown) setDeviceMark(kInviteMark);
  soundInviteShown_.setValue(shown || deviceMarkIsSet(kInviteMark));
  co_return;
}

bool QorFeelSettings::claimSoundInvite() {
  if (soundInviteShown_.value()) return false;
  const DeviceMarkClaim claim = claimDeviceMark(kInviteMark);
  soundInviteShown_.setValue(true);
  prefs().setBool(kInviteShown, true);
  return claim != DeviceMarkClaim::taken;
}

QCoro::Task<> QorFeelSettings::setHaptics(bool on) {
  haptics_.setValue(on);
  prefs().setBool(kHaptics, on);
  co_return;
}

void QorFeelSettings::followDeviceAnswer() {
  if (!soundsChosen_) sounds_.setValue(deviceMarkIsSet(kSoundsYesMark));
}

QCoro::Task<> QorFeelSettings::answerSoundInvite(bool yes) {
  if (!yes) co_return;
  setDeviceMark(kSoundsYesMark);
  co_await setSounds(true);
}

QCoro::Task<> QorFeelSettings::setSounds(bool on) {
  soundsChosen_ = true;
  sounds_.setValue(on);
  prefs().setBool(kSounds, on);
  co_return;
}

QCoro::Task<> QorFeelSettings::setVolume(double volume) {
  const double v = std::clamp(volume, 0.0, 1.0);
  volume_.setValue(v);
  prefs().setDouble(kVolume, v);
  co_return;
}

QCoro::Task<> QorFeelSettings::markSoundInviteShown() {
  soundInviteShown_.setValue(true);
  prefs().setBool(kInviteShown, true);
  setDeviceMark(kInviteMark);
  co_return;
}

void QorFeelSettings::resetForTesting() {
  haptics_.setValue(true);
  sounds_.setValue(false);
  volume_.setValue(kDefaultVolume);
  soundInviteShown_.setValue(false);
  soundsChosen_ = false;
  clearDeviceMark(kInviteMark);
  clearDeviceMark(kSoundsYesMark);
}

}  // namespace qor
