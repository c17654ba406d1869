#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <unordered_map>

namespace qor {

class AudioPlayer;

// Loops ambience assets: one player per asset, created on its first start and
// kept for the life of the app. A second start of a playing asset only changes
// its volume.
class AudioplayersLoopPlayer {
 public:
  AudioplayersLoopPlayer();
  ~AudioplayersLoopPlayer();
  QCoro::Task<> start(QString asset, double volume);
  QCoro::Task<> stop(QString asset);
  int playerCount() const { return static_cast<int>(players_.size()); }

  // The one loop player the ambience scenes share (the team car and the bus).
  static std::shared_ptr<AudioplayersLoopPlayer> shared();

 private:
  std::unordered_map<QString, std::unique_ptr<AudioPlayer>> players_;
};

}  // namespace qor
