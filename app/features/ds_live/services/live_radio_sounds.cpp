/*
 * Decides whether a radio cue may sound and plays its clips in order. Sent calls, rogers and
 * on-air edges share the gate in play(), while a call for the rider has its own checks in
 * callForMe() and blocks that gate until it ends. Cues run detached behind wrappers that swallow
 * exceptions, so playback neither holds up nor breaks the caller. In the chain player each chain
 * takes a number, and a chain that finds a newer number at its next check ends.
 */
#include "app/features/ds_live/services/live_radio_sounds.h"

#include "app/core/audio/audio_player.h"
#include "app/core/moments/qor_feel_settings.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"
#include "lib/base/time_limit.h"
#include "lib/base/unhandled.h"
#include "lib/ui/app_lifecycle.h"

#include <algorithm>

namespace qor {

QString assetPathOf(LiveRadioSound sound) {
  switch (sound) {
    case LiveRadioSound::keyUp:
      return QStringLiteral("assets/sounds/radio/ptt_keyup.wav");
    case LiveRadioSound::keyUpPriority:
      return QStringLiteral("assets/sounds/radio/ptt_keyup_priority.wav");
    case LiveRadioSound::release:
      return QStringLiteral("assets/sounds/radio/ptt_release.wav");
    case LiveRadioSound::squelchTail:
      return QStringLiteral("assets/sounds/radio/squelch_tail.wav");
    case LiveRadioSound::roger:
      return QStringLiteral("assets/sounds/radio/qor_roger.wav");
  }
  // Reached only by a value outside the enum. Leaving out a default case lets compilers warn when
  // a new sound has no path.
  return {};
}

QList<LiveRadioSound> allLiveRadioSounds() {
  return {LiveRadioSound::keyUp, LiveRadioSound::keyUpPriority, LiveRadioSound::release, LiveRadioSound::squelchTail,
          LiveRadioSound::roger};
}

LiveRadioPlayer::~LiveRadioPlayer() = default;

QCoro::Task<> SilentRadioPlayer::playChain(QList<LiveRadioSound>, double) {
  co_return;
}
QCoro::Task<> SilentRadioPlayer::preload() {
  co_return;
}

// Shared by the chain player and its running chains, so the audio player lives until the last of
// them lets go.
struct AudioplayersChainPlayer::State {
  std::unique_ptr<AudioPlayer> player;
  bool failed = false;  // the player could not be made: silent for the rest of the run
  int chain = 0;
};

AudioplayersChainPlayer::AudioplayersChainPlayer() : state_(std::make_shared<State>()) {}

AudioplayersChainPlayer::~AudioplayersChainPlayer() {
  ++state_->chain;  // a chain still running ends at its next step
}

int AudioplayersChainPlayer::chainCounter() const {
  return state_->chain;
}

QCoro::Task<> AudioplayersChainPlayer::playChain(QList<QString> assets, double volume) {
  co_await runChain(state_, std::move(assets), volume);
}

// Takes the state by value: the chain may outlive the chain player itself.
QCoro::Task<> AudioplayersChainPlayer::runChain(std::shared_ptr<State> state, QList<QString> assets, double volume) {
  // Returns before a number is taken, so a muted or empty chain does not stop the one playing.
  if (volume <= 0 || assets.isEmpty()) co_return;
  // If chain 4 is playing, this one becomes 5, and chain 4 ends when it next compares 4 with 5.
  const int mine = ++state->chain;
  if (!state->player && !state->failed) {
    try {
      state->player = audioBackend().createPlayer();
      co_await state->player->setAudioContext(qorGameAudioContext);
      co_await state->player->setLooping(false);
    } catch (const std::exception& e) {
      // Drops a half-prepared player; the flag then keeps later cues from trying and logging
      // again.
      state->player.reset();
      state->failed = true;
      log(u"QorSound", u"radio player could not start: " + errorText(e));
    }
  }
  if (!state->player) co_return;
  AudioPlayer* player = state->player.get();  // kept as long as `state`
  try {
    // Cuts the clip of an older chain at once, since that chain looks at the counter only between
    // clips.
    co_await player->stop();
    for (const QString& asset : assets) {
      // Checked before each clip because a newer chain may have started during the stop or the
      // clip before.
      if (mine != state->chain) co_return;  // a newer chain took over
      co_await player->play(asset, std::clamp(volume, 0.0, 1.0));
      try {
        // The limit holds per clip, so three clips that never report their end take about nine
        // seconds. The timeout is caught inside the loop so that the next clip still plays; other
        // errors end the chain.
        co_await withTimeLimit(player->finished(), kClipLimit, QStringLiteral("radio clip"));
      } catch (const TimeoutError&) {
        // A clip that never tells its end holds the chain no longer.
      }
    }
  } catch (const std::exception& e) {
    log(u"QorSound", u"radio sound could not play: " + errorText(e));
  }
}

QCoro::Task<> AudioplayersChainPlayer::preload(QList<QString> assets) {
  try {
    // The first asset that fails ends the loop, and the ones after it are not preloaded.
    for (const auto& asset : assets) co_await audioBackend().preload(asset);
  } catch (const std::exception& e) {
    log(u"QorSound", u"radio sounds could not load: " + errorText(e));
  }
}

namespace {

const QString kDsRadioKey = QStringLiteral("ds_live_radio_sounds");
const QString kRiderRadioKey = QStringLiteral("ds_live_rider_radio_sounds");

// Holds its own reference, so the player stays alive even if setPlayer() swaps it during the wait.
QCoro::Task<> preloadQuietly(std::shared_ptr<LiveRadioPlayer> player) {
  try {
    co_await player->preload();
  } catch (...) {
  }
}

QCoro::Task<> playQuietly(std::shared_ptr<LiveRadioPlayer> player, QList<LiveRadioSound> chain, double volume) {
  try {
    co_await player->playChain(std::move(chain), volume);
  } catch (...) {
  }
}

}  // namespace

LiveRadioSounds::LiveRadioSounds() = default;

LiveRadioSounds& LiveRadioSounds::instance() {
  static LiveRadioSounds sounds;
  return sounds;
}

QCoro::Task<> LiveRadioSounds::load() {
  // A failed preload is swallowed, so the switches are read all the same.
  co_await preloadQuietly(player_);
  try {
    dsRadio_.setValue(prefs().getBool(kDsRadioKey).value_or(true));
    riderRadio_.setValue(prefs().getBool(kRiderRadioKey).value_or(true));
  } catch (...) {
    // The switches stay as they were.
  }
}

void LiveRadioSounds::setDsRadio(bool on) {
  // Set before the preference is written: if the write fails, the switch still holds for this run.
  dsRadio_.setValue(on);
  try {
    prefs().setBool(kDsRadioKey, on);
  } catch (...) {
  }
}

void LiveRadioSounds::setRiderRadio(bool on) {
  riderRadio_.setValue(on);
  try {
    prefs().setBool(kRiderRadioKey, on);
  } catch (...) {
  }
}

bool LiveRadioSounds::foreground() {
  if (foreground_) return foreground_();
  if (!lifecycleWatch_) {
    // Watched from the first cue on; until the lifecycle speaks the app counts as in front.
    lifecycleWatch_ = std::make_unique<QObject>();
    AppLifecycle::instance().observe(
        lifecycleWatch_.get(), [this](AppLifecycleState state) { resumed_ = state == AppLifecycleState::resumed; });
  }
  return resumed_;
}

void LiveRadioSounds::callForMe(const QString& callId) {
  // Leaves before the id is noted, so a call refused here can still be cued if it is reported
  // again.
  if (!QorFeelSettings::instance().sounds().value() || !foreground()) return;
  // Without an id repeats cannot be told apart, so each such call is cued.
  if (!callId.isEmpty()) {
    if (cuedCalls_.contains(callId)) return;
    cuedCalls_.append(callId);
    // Keeps the newest 64 ids; the 65th pushes out the oldest, which would then be cued again.
    if (cuedCalls_.size() > 64) cuedCalls_.removeFirst();
  }
  // Not held back by a chain just before it, and the chains just after it wait out the gap.
  lastPlayedAt_ = clock().monotonic();
  const int cue = ++cues_;
  // Set before the cue starts, because the silent player finishes at once. Set afterwards, the
  // mark would never be cleared and play() would stay blocked.
  cuePlaying_ = cue;
  startDetached(playCallCue(player_, QorFeelSettings::instance().volume().value(), cue));
}

QCoro::Task<> LiveRadioSounds::playCallCue(std::shared_ptr<LiveRadioPlayer> player, double volume, int cue) {
  QCoro::Task<> played = playQuietly(std::move(player), QList<LiveRadioSound>{LiveRadioSound::keyUpPriority}, volume);
  co_await std::move(played);
  LiveRadioSounds& sounds = instance();
  // Clears only its own mark. If cue 1 ends after cue 2 has begun, the mark stays at 2 and other
  // chains still wait for it.
  if (sounds.cuePlaying_ == cue) sounds.cuePlaying_ = 0;
}

void LiveRadioSounds::callSent(bool priority) {
  play(dsRadio_.value(), {priority ? LiveRadioSound::keyUpPriority : LiveRadioSound::keyUp, LiveRadioSound::release,
                          LiveRadioSound::squelchTail});
}

void LiveRadioSounds::rogerIn() {
  play(dsRadio_.value(), {LiveRadioSound::roger});
}

void LiveRadioSounds::onAir(bool ds, bool start) {
  play(ds ? dsRadio_.value() : riderRadio_.value(),
       start ? QList<LiveRadioSound>{LiveRadioSound::keyUp}
             : QList<LiveRadioSound>{LiveRadioSound::release, LiveRadioSound::squelchTail});
}

// A cue refused here is dropped, not queued for later.
void LiveRadioSounds::play(bool allowed, QList<LiveRadioSound> chain) {
  if (!allowed || !foreground()) return;
  // A call cue still playing is not cut by another chain.
  if (cuePlaying_) return;
  const Micros now = clock().monotonic();
  // After a chain at 1,000,000 µs, one at 1,399,999 is dropped and one at 1,400,000 plays. A
  // dropped cue leaves the stamp alone, so a burst cannot stretch the gap.
  if (lastPlayedAt_ && now - *lastPlayedAt_ < kGap) return;
  lastPlayedAt_ = now;
  startDetached(playQuietly(player_, std::move(chain), QorFeelSettings::instance().volume().value()));
}

// The cue counter keeps counting, so a cue from before the reset cannot match the number of a
// later one. The switches change in memory only.
void LiveRadioSounds::resetForTesting() {
  player_ = std::make_shared<SilentRadioPlayer>();
  lastPlayedAt_.reset();
  cuedCalls_.clear();
  cuePlaying_ = 0;
  dsRadio_.setValue(true);
  riderRadio_.setValue(true);
  foreground_ = {};
}

}  // namespace qor
