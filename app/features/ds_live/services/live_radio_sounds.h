#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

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

// Plays lists of assets one after another on one audio player; a newer chain
// cancels an older one.
class AudioplayersChainPlayer {
 public:
  QCoro::Task<> playChain(QList<QString> assets, double volume);
  QCoro::Task<> preload(QList<QString> assets);
  int chainCounter() const { return chain_; }

 private:
  int chain_ = 0;
};

// The radio cue player of the live race; silent until start-up installs one.
class LiveRadioSounds {
 public:
  static LiveRadioSounds& instance();
  void setPlayer(std::shared_ptr<LiveRadioPlayer> player) { player_ = std::move(player); }
  LiveRadioPlayer& player() { return *player_; }

 private:
  std::shared_ptr<LiveRadioPlayer> player_ = std::make_shared<SilentRadioPlayer>();
};

}  // namespace qor
