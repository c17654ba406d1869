#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qor {

// Plays the feedback sounds (taps, successes, moments).
class QorSoundPlayer {
 public:
  virtual ~QorSoundPlayer();
  virtual QCoro::Task<> preload() = 0;
  virtual QCoro::Task<> play(QString sound, double volume) = 0;
};

class SilentSoundPlayer : public QorSoundPlayer {
 public:
  QCoro::Task<> preload() override;
  QCoro::Task<> play(QString sound, double volume) override;
};

// Feedback sounds over the app's audio backend; sound names are resolved
// under "assets/sounds/".
class AudioplayersSoundPlayer : public QorSoundPlayer {
 public:
  AudioplayersSoundPlayer();
  QCoro::Task<> preload() override;
  QCoro::Task<> play(QString sound, double volume) override;
  static QString assetPrefix() { return QStringLiteral("assets/sounds/"); }
  int preloadCount() const { return preloads_; }

 private:
  int preloads_ = 0;
};

// The app's sound cues. Start-up replaces the silent default with one over
// the real player; it preloads whenever sounds are switched on.
class QorFeedback : public QObject {
  Q_OBJECT
 public:
  explicit QorFeedback(std::shared_ptr<QorSoundPlayer> player = std::make_shared<SilentSoundPlayer>());

  static QorFeedback& instance();
  static void setInstance(std::unique_ptr<QorFeedback> feedback);

  // Preloads at once when sounds are on; errors are caught.
  QCoro::Task<> preloadIfOn();
  QorSoundPlayer& player() { return *player_; }

 private:
  std::shared_ptr<QorSoundPlayer> player_;
};

}  // namespace qor
