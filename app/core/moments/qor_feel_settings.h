#pragma once

#include "lib/base/notifier.h"

#include <qcoro/qcorotask.h>

namespace qor {

// How the app feels on this device: haptics, game sounds, their volume, and
// whether the one-time invite to turn sounds on was offered. Each setter
// tells listeners first, then stores the value. The invite is offered once a
// device: its mark is also kept where every local profile of the device
// sees it, claimed by creating it (claimDeviceMark), so of two windows that
// start together only one asks, and a later window is not asked again.
//
// Game sounds follow the same device: the answer given to the invite is kept
// beside its mark, so a profile that never set its own switch (one that was
// never asked, because another profile was) hears game sounds when the device
// said yes. Once a profile sets its switch, its own setting wins.
class QorFeelSettings {
 public:
  static constexpr double kDefaultVolume = 0.4;

  static QorFeelSettings& instance();

  // Reads the stored settings; absent values keep their defaults and the
  // volume is clamped to 0..1.
  QCoro::Task<> load();

  QCoro::Task<> setHaptics(bool on);
  QCoro::Task<> setSounds(bool on);
  QCoro::Task<> setVolume(double volume);
  QCoro::Task<> markSoundInviteShown();
  // The device's answer to the invite: a yes is kept for every profile of
  // the device and switches sounds on here; a no leaves the default, off.
  QCoro::Task<> answerSoundInvite(bool yes);
  // A profile without its own setting takes the device's answer as it is
  // now (another window may have answered since this one loaded).
  void followDeviceAnswer();
  // Claims the device's one offer of the invite: true for exactly one of the
  // windows that ask together (the device mark is made by whoever comes
  // first), and then marked shown here; false when this profile or another
  // window offered it already (then soundInviteShown follows). Where the
  // device cannot keep the mark, this profile's own note decides.
  bool claimSoundInvite();

  ValueNotifier<bool>& haptics() { return haptics_; }
  ValueNotifier<bool>& sounds() { return sounds_; }
  ValueNotifier<double>& volume() { return volume_; }
  ValueNotifier<bool>& soundInviteShown() { return soundInviteShown_; }

  // Tests: back to the defaults, the device never asked.
  void resetForTesting();

 private:
  ValueNotifier<bool> haptics_{true};
  ValueNotifier<bool> sounds_{false};
  ValueNotifier<double> volume_{kDefaultVolume};
  ValueNotifier<bool> soundInviteShown_{false};
  bool soundsChosen_ = false;
};

}  // namespace qor
