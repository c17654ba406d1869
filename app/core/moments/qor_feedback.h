#pragma once

#include "app/core/moments/prompt_queue.h"
#include "app/core/moments/qor_moment_spec.h"
#include "app/core/moments/qor_sound_player.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

enum class AppLifecycleState;

// Whether this platform produces haptics; this desktop build has none.
bool qorHapticsSupported();

// The one place that turns haptics and sound cues into output. It follows
// the feel settings, plays only while the app is in front (or before the
// first lifecycle report), drops a cue that comes less than 400 ms after
// the last one, and offers once per device, at a celebrating moment, to
// turn game sounds on. Sound errors are logged and never reach callers.
class QorFeedback : public QObject {
  Q_OBJECT
 public:
  static constexpr Micros kThrottle{400'000};

  explicit QorFeedback(std::shared_ptr<QorSoundPlayer> sound = std::make_shared<SilentSoundPlayer>());
  ~QorFeedback() override;

  static QorFeedback& instance();
  static void setInstance(std::unique_ptr<QorFeedback> feedback);

  // Preloads every cue when sounds are on; errors are caught.
  QCoro::Task<> preloadIfOn();

  // The output of one moment: its haptic, then its cue.
  void play(QorHaptic haptic, std::optional<QorSoundId> sound);
  // One throttled cue.
  void sound(QorSoundId id);
  // Plays at once for trying the volume: no lifecycle check, no throttle.
  void testSound(QorSoundId id = QorSoundId::signed_);
  void selection() { haptic(QorHaptic::selection); }
  void light() { haptic(QorHaptic::light); }
  void medium() { haptic(QorHaptic::medium); }
  void heavy() { haptic(QorHaptic::heavy); }

  // Asks the prompt queue for the "sound-invite" slot once per device while sounds are off.
  void offerSoundInvite();
  QCoro::Task<> answerSoundInvite(bool yes);
  ValueNotifier<bool>& inviteVisible() { return inviteVisible_; }

  QorSoundPlayer& player() { return *sound_; }

  // Tests: the platform's haptics answer.
  void setHapticsSupportedForTesting(std::function<bool()> supported) { hapticsSupported_ = std::move(supported); }

 private:
  void haptic(QorHaptic haptic);
  bool resumed() const;
  void startPlay(QorSoundId id);
  static QCoro::Task<> playQuietly(std::shared_ptr<QorSoundPlayer> player, QorSoundId id, double volume);
  QCoro::Task<> waitForInviteSlot();

  std::shared_ptr<QorSoundPlayer> sound_;
  ValueNotifier<bool> inviteVisible_{false};
  std::optional<PromptQueue::Release> inviteRelease_;
  std::function<bool()> hapticsSupported_ = qorHapticsSupported;
  std::optional<AppLifecycleState> lifecycle_;
  std::optional<Micros> lastSound_;
};

}  // namespace qor
