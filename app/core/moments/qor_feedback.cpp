#include "app/core/moments/qor_feedback.h"

#include "app/core/audio/audio_player.h"
#include "app/core/moments/qor_feel_settings.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

QorSoundPlayer::~QorSoundPlayer() = default;

QCoro::Task<> SilentSoundPlayer::preload() {
  co_return;
}
QCoro::Task<> SilentSoundPlayer::play(QString, double) {
  co_return;
}

AudioplayersSoundPlayer::AudioplayersSoundPlayer() = default;

QCoro::Task<> AudioplayersSoundPlayer::preload() {
  ++preloads_;
  co_return;
}

QCoro::Task<> AudioplayersSoundPlayer::play(QString sound, double volume) {
  auto player = audioBackend().createPlayer();
  co_await player->play(assetPrefix() + sound, volume);
}

namespace {
std::unique_ptr<QorFeedback>& slot() {
  static std::unique_ptr<QorFeedback> feedback;
  return feedback;
}
}  // namespace

QorFeedback::QorFeedback(std::shared_ptr<QorSoundPlayer> player) : player_(std::move(player)) {
  connect(&QorFeelSettings::instance().sounds(), &Notifier::changed, this, [this] {
    if (QorFeelSettings::instance().sounds().value()) preloadIfOn();
  });
}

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
  auto player = player_;
  try {
    co_await player->preload();
  } catch (const std::exception& e) {
    log(u"QorSound", u"preload failed: " + errorText(e));
  }
}

}  // namespace qor
