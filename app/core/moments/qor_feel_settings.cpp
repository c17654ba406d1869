#include "app/core/moments/qor_feel_settings.h"

#include "lib/base/device_marks.h"
#include "lib/base/prefs.h"

#include <algorithm>

namespace qor {

namespace {

const QString kHaptics = QStringLiteral("qor_feel_haptics");
const QString kSounds = QStringLiteral("qor_feel_sounds");
const QString kVolume = QStringLiteral("qor_feel_volume");
const QString kInviteShown = QStringLiteral("qor_feel_sound_invite_shown");
// The invite is the device's, not one profile's: a second window (another
// local profile beside this one) is not asked again.
const QString kInviteMark = QStringLiteral("sound-invite-offered");

}  // namespace

QorFeelSettings& QorFeelSettings::instance() {
  static QorFeelSettings settings;
  return settings;
}

QCoro::Task<> QorFeelSettings::load() {
  Prefs& store = prefs();
  haptics_.setValue(store.getBool(kHaptics).value_or(true));
  sounds_.setValue(store.getBool(kSounds).value_or(false));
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

QCoro::Task<> QorFeelSettings::setSounds(bool on) {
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
  clearDeviceMark(kInviteMark);
}

}  // namespace qor
