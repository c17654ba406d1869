#pragma once

#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

// The team radio's cue sounds.
enum class LiveRadioSound { keyUp, keyUpPriority, release, squelchTail, roger };

QString assetPathOf(LiveRadioSound sound);
QList<LiveRadioSound> allLiveRadioSounds();

class LiveRadioPlayer {
 public:
  virtual ~LiveRadioPlayer();
  virtual QCoro::Task<> playChain(QList<LiveRadioSound> sounds, double volume) = 0;
  virtual QCoro::Task<> preload() = 0;
};

class SilentRadioPlayer : public LiveRadioPlayer {
 public:
  QCoro::Task<> playChain(QList<LiveRadioSound>, double) override;
  QCoro::Task<> preload() override;
};

// Plays lists of assets one after another on one audio player, made on the
// first chain and kept for the life of this object (a player let go right
// after its play is a sound never heard). Each clip plays to its end, or
// for at most three seconds, before the next one starts; a newer chain
// stops the one playing. A chain still running when this object goes ends
// at its next step.
class AudioplayersChainPlayer {
 public:
  static constexpr Micros kClipLimit{3'000'000};

  AudioplayersChainPlayer();
  ~AudioplayersChainPlayer();
  AudioplayersChainPlayer(const AudioplayersChainPlayer&) = delete;
  AudioplayersChainPlayer& operator=(const AudioplayersChainPlayer&) = delete;

  QCoro::Task<> playChain(QList<QString> assets, double volume);
  QCoro::Task<> preload(QList<QString> assets);
  int chainCounter() const;

 private:
  struct State;
  static QCoro::Task<> runChain(std::shared_ptr<State> state, QList<QString> assets, double volume);
  std::shared_ptr<State> state_;
};

// The radio cues of the live race: whether a cue may play (its switch, the
// app in front, 400 ms since the last chain) and the chain it plays on the
// player, silent until start-up installs one. The call cue is the exception:
// a call for the rider is cued once by its id, however many views hear it,
// whatever chain played just before, and no other chain cuts it while it
// plays (a call went unheard under the on-air band's clicks). The directeur sportif's and
// the rider's switches are kept in the preferences ("ds_live_radio_sounds",
// "ds_live_rider_radio_sounds"; on when absent).
class LiveRadioSounds {
 public:
  static constexpr Micros kGap{400'000};

  static LiveRadioSounds& instance();
  void setPlayer(std::shared_ptr<LiveRadioPlayer> player) { player_ = std::move(player); }
  LiveRadioPlayer& player() { return *player_; }

  // Preloads the cues and reads the switches; failures change nothing.
  QCoro::Task<> load();
  ValueNotifier<bool>& dsRadio() { return dsRadio_; }
  ValueNotifier<bool>& riderRadio() { return riderRadio_; }
  void setDsRadio(bool on);
  void setRiderRadio(bool on);

  // A call meant for the signed-in rider (the app's general sound switch);
  // a call already cued is not cued again.
  void callForMe(const QString& callId);
  // A call went out; "crash" is a priority call.
  void callSent(bool priority);
  // A ROGER came in.
  void rogerIn();
  // An on-air edge: `ds` when the viewer is the directeur sportif, `start` for a start edge.
  void onAir(bool ds, bool start);

  // Tests: whether the app is in front; back to the app's lifecycle with none.
  void setForegroundForTesting(std::function<bool()> foreground) { foreground_ = std::move(foreground); }
  // Tests: switches on, no chain played yet, the silent player.
  void resetForTesting();

 private:
  LiveRadioSounds();
  bool foreground();
  void play(bool allowed, QList<LiveRadioSound> chain);
  static QCoro::Task<> playCallCue(std::shared_ptr<LiveRadioPlayer> player, double volume, int cue);

  std::shared_ptr<LiveRadioPlayer> player_ = std::make_shared<SilentRadioPlayer>();
  // On the monotonic clock: a step of the wall clock must not stop or bunch the cues.
  std::optional<Micros> lastPlayedAt_;
  ValueNotifier<bool> dsRadio_{true};
  ValueNotifier<bool> riderRadio_{true};
  std::function<bool()> foreground_;
  std::unique_ptr<QObject> lifecycleWatch_;
  bool resumed_ = true;  // until the lifecycle reports otherwise
  // The calls cued lately, newest last, and the call cue playing now (its
  // number; 0 when none plays).
  QList<QString> cuedCalls_;
  int cues_ = 0;
  int cuePlaying_ = 0;
};

}  // namespace qor
