#include "app/core/moments/qor_feedback.h"

#include "app/core/audio/audio_player.h"
#include "app/core/moments/qor_feel_settings.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/app_lifecycle.h"

#include <QPointer>

namespace qor {

namespace {

std::unique_ptr<QorFeedback>& slot() {
  static std::unique_ptr<QorFeedback> feedback;
  return feedback;
}

const QString kInviteKey = QStringLiteral("sound-invite");

}  // namespace

bool qorHapticsSupported() {
  return false;
}

QorFeedback::QorFeedback(std::shared_ptr<QorSoundPlayer> sound) : sound_(std::move(sound)) {
  if (!sound_) sound_ = std::make_shared<SilentSoundPlayer>();
  connect(&QorFeelSettings::instance().sounds(), &Notifier::changed, this, [this] {
    if (QorFeelSettings::instance().sounds().value()) startDetached(preloadIfOn());
  });
  AppLifecycle::instance().observe(this, [this](AppLifecycleState state) {
    lifecycle_ = state;
    // Back in front: the invite may have been answered in another window meanwhile.
    if (state == AppLifecycleState::resumed) QorFeelSettings::instance().followDeviceAnswer();
  });
}

QorFeedback::~QorFeedback() = default;

QorFeedback& QorFeedback::instance() {
  auto& s = slot();
  if (!s) s = std::make_unique<QorFeedback>();
  return *s;
}

void QorFeedback::setInstance(std::unique_ptr<QorFeedback> feedback) {
  slot() = std::move(feedback);
}

QCoro::Task<> QorFeedback::preloadIfOn() {
  if (!QorFeelSettings::instance().sounds().value()) co_return;
  auto player = sound_;
  try {
    co_await player->preload();
  } catch (const std::exception& e) {
    log(u"QorSound", u"preload failed: " + errorText(e));
  }
}

void QorFeedback::haptic(QorHaptic haptic) {
  if (haptic == QorHaptic::none || !hapticsSupported_()) return;
  // No platform of this build produces haptics.
}

bool QorFeedback::resumed() const {
  return !lifecycle_ || *lifecycle_ == AppLifecycleState::resumed;
}

void QorFeedback::play(QorHaptic haptic, std::optional<QorSoundId> sound) {
  this->haptic(haptic);
  if (sound) this->sound(*sound);
}

QCoro::Task<> QorFeedback::playQuietly(std::shared_ptr<QorSoundPlayer> player, QorSoundId id, double volume) {
  try {
    co_await player->play(id, volume);
  } catch (const std::exception& e) {
    log(u"QorSound", qorSoundFileName(id) + QStringLiteral(" could not play: ") + errorText(e));
  }
}

void QorFeedback::startPlay(QorSoundId id) {
  lastSound_ = clock().monotonic();
  startDetached(playQuietly(sound_, id, QorFeelSettings::instance().volume().value()));
}

void QorFeedback::sound(QorSoundId id) {
  QorFeelSettings::instance().followDeviceAnswer();
  if (!QorFeelSettings::instance().sounds().value()) return;
  if (!resumed()) return;
  if (lastSound_ && clock().monotonic() - *lastSound_ < kThrottle) return;  // dropped, not queued
  startPlay(id);
}

void QorFeedback::testSound(QorSoundId id) {
  QorFeelSettings::instance().followDeviceAnswer();
  if (!QorFeelSettings::instance().sounds().value()) return;
  startPlay(id);
}

void QorFeedback::offerSoundInvite() {
  QorFeelSettings& settings = QorFeelSettings::instance();
  settings.followDeviceAnswer();
  if (settings.sounds().value() || inviteVisible_.value() || settings.soundInviteShown().value()) return;
  // A machine that cannot play is not asked to turn sounds on. The device's
  // one offer is kept for a run that can play (a headset plugged in later).
  if (!soundUnavailable().value().isEmpty() || !sound_->canPlay()) return;
  // Checking the mark and then setting it would let two windows that start
  // together both ask: the offer goes to the one whose claim made the mark.
  if (!settings.claimSoundInvite()) return;
  startDetached(waitForInviteSlot());
}

QCoro::Task<> QorFeedback::waitForInviteSlot() {
  QPointer<QorFeedback> self(this);
  auto release = co_await PromptQueue::instance().acquire(kInviteKey);
  if (!release) co_return;
  if (!self) {
    (*release)();
    co_return;
  }
  inviteRelease_ = std::move(release);
  inviteVisible_.setValue(true);
}

QCoro::Task<> QorFeedback::answerSoundInvite(bool yes) {
  inviteVisible_.setValue(false);
  if (auto release = std::exchange(inviteRelease_, std::nullopt)) (*release)();
  if (!yes) co_return;
  QPointer<QorFeedback> self(this);
  // The answer is the device's: every profile without its own switch follows it.
  co_await QorFeelSettings::instance().answerSoundInvite(true);
  if (self) testSound(QorSoundId::signed_);
}

}  // namespace qor
