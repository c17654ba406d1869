#pragma once

#include "app/core/audio/game_audio_context.h"
#include "lib/base/notifier.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor {

// One player of the app's own sound assets ("assets/sounds/...", compiled
// into the resources). Implementations never throw for a missing sound: a
// failed load is a player that stays silent.
class AudioPlayer {
 public:
  virtual ~AudioPlayer();
  // How this player's sound meets the system's other audio; every player of
  // the game's own sounds is given qorGameAudioContext before it plays.
  virtual QCoro::Task<> setAudioContext(GameAudioContext context) = 0;
  virtual QCoro::Task<> setLooping(bool loop) = 0;
  virtual QCoro::Task<> setVolume(double volume) = 0;  // 0..1
  // Starts `asset` from its beginning, also when it is the one this player
  // played last, to its end or not.
  virtual QCoro::Task<> play(QString asset, double volume) = 0;
  virtual QCoro::Task<> stop() = 0;
  virtual bool isPlaying() const = 0;
  // Resolves once the sound the last play started is over: played to its
  // end, failed or stopped (or this player went); at once when nothing
  // plays. A looping sound is over only when stopped. Never throws.
  virtual QCoro::Task<> finished() = 0;
};

// Makes players: Qt Multimedia in the app, silent ones in tests.
class AudioBackend {
 public:
  virtual ~AudioBackend();
  virtual std::unique_ptr<AudioPlayer> createPlayer() = 0;
  // Loads an asset ahead of its first use (best effort).
  virtual QCoro::Task<> preload(QString asset);
  // Whether its players can be heard on this machine (true unless known otherwise).
  virtual bool canPlay() { return true; }
};

AudioBackend& audioBackend();
void setAudioBackendForTesting(AudioBackend* backend);

// Why this run plays no sound, as the user reads it where sounds are
// switched on: set when the audio library's probe finds that this machine
// cannot play (on the first sound); empty before that and while it can.
ValueNotifier<QString>& soundUnavailable();

struct SilentAudioLog;

// A player that plays nothing but keeps its state, for tests and silent
// builds. Its sound is over the moment it starts, though it counts as
// playing until stopped.
class SilentAudioPlayer : public AudioPlayer {
 public:
  SilentAudioPlayer();
  ~SilentAudioPlayer() override;
  SilentAudioPlayer(const SilentAudioPlayer&) = delete;
  SilentAudioPlayer& operator=(const SilentAudioPlayer&) = delete;

  QCoro::Task<> setAudioContext(GameAudioContext context) override;
  QCoro::Task<> setLooping(bool loop) override;
  QCoro::Task<> setVolume(double volume) override;
  QCoro::Task<> play(QString asset, double volume) override;
  QCoro::Task<> stop() override;
  bool isPlaying() const override { return playing_; }
  QCoro::Task<> finished() override;

  // The context last set; none until one is.
  const std::optional<GameAudioContext>& audioContext() const { return context_; }
  bool looping() const { return looping_; }
  double volume() const { return volume_; }
  int playCount() const { return plays_; }
  const QString& asset() const { return asset_; }

 private:
  friend class SilentAudioBackend;
  std::shared_ptr<SilentAudioLog> log_;  // its backend's, when a backend made it
  std::optional<GameAudioContext> context_;
  bool playing_ = false;
  bool looping_ = false;
  double volume_ = 1.0;
  int plays_ = 0;
  QString asset_;
};

// Makes silent players and notes what they are asked, so that a test can
// tell a sound that would be heard from one whose player went before it
// could sound.
class SilentAudioBackend : public AudioBackend {
 public:
  SilentAudioBackend();
  ~SilentAudioBackend() override;
  std::unique_ptr<AudioPlayer> createPlayer() override;
  int created() const { return created_; }
  // Every player it made, in order, the destroyed ones included (their
  // pointers dangle: read only those a test knows are kept).
  QList<SilentAudioPlayer*> players() const { return players_; }
  // Every asset its players were asked to play, in order.
  QStringList asked() const;
  // The assets its players that still exist are playing now.
  QStringList playing() const;

 private:
  int created_ = 0;
  QList<SilentAudioPlayer*> players_;
  std::shared_ptr<SilentAudioLog> log_;
};

}  // namespace qor
