#include "app/features/ds_live/services/car_ambience.h"

#include "app/core/moments/qor_feel_settings.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"

namespace qor {

CarAmbiencePlayer::~CarAmbiencePlayer() = default;
QCoro::Task<> SilentCarAmbiencePlayer::start(QString, double) {
  co_return;
}
QCoro::Task<> SilentCarAmbiencePlayer::stop(QString) {
  co_return;
}

namespace {

// A player that throws must not end the sequence with a loop half started.
QCoro::Task<> quietly(QCoro::Task<> call, QString what) {
  const Settled<> done = co_await settle(std::move(call));
  if (done.failure) log(u"DsLive", u"car sound " + what + u" failed: " + errorText(done.failure));
}

}  // namespace

CarAmbience& CarAmbience::instance() {
  static CarAmbience ambience;
  return ambience;
}

QCoro::Task<> CarAmbience::load() {
  try {
    enabled_.setValue(prefs().getBool(preferenceKey()).value_or(false));
  } catch (...) {
    // The switch stays as it was: off unless it was read before.
  }
  co_return;
}

QCoro::Task<> CarAmbience::set(bool on, bool foreground) {
  enabled_.setValue(on);
  try {
    prefs().setBool(preferenceKey(), on);
  } catch (...) {
    // This run keeps the choice; the next starts from what was stored.
  }
  co_await sync(foreground);
}

QCoro::Task<> CarAmbience::sync(bool active) {
  playing_ = enabled_.value() && active;
  if (inLine_) {
    // The running sequence re-reads playing_ after its current call.
    const Completer<> running = *inLine_;
    co_await running.future();
    co_return;
  }
  co_await bringInLine();
}

QCoro::Task<> CarAmbience::bringInLine() {
  Completer<> done;
  inLine_ = done;
  // Each loop's flag is set before its call is awaited, so the next round
  // already sees what that call does; a round ends when both loops match.
  for (;;) {
    const std::shared_ptr<CarAmbiencePlayer> player = player_;
    const double volume = QorFeelSettings::instance().volume().value();
    if (playing_ && !engineOn_) {
      engineOn_ = true;
      co_await quietly(player->start(engineHum(), kEngineGain * volume), engineHum());
    } else if (playing_ && !chatterOn_) {
      chatterOn_ = true;
      co_await quietly(player->start(convoyChatter(), kChatterGain * volume), convoyChatter());
    } else if (!playing_ && engineOn_) {
      engineOn_ = false;
      co_await quietly(player->stop(engineHum()), engineHum());
    } else if (!playing_ && chatterOn_) {
      chatterOn_ = false;
      co_await quietly(player->stop(convoyChatter()), convoyChatter());
    } else {
      break;
    }
  }
  inLine_.reset();
  done.complete();
}

void CarAmbience::resetForTesting() {
  player_ = std::make_shared<SilentCarAmbiencePlayer>();
  enabled_.setValue(false);
  playing_ = false;
  engineOn_ = false;
  chatterOn_ = false;
  inLine_.reset();
}

}  // namespace qor
