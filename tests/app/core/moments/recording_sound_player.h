#pragma once

#include "app/core/moments/qor_sound_player.h"

#include <QList>

#include <utility>

namespace qor::test {

// Records every cue it is asked to play, and how often it was asked to preload.
class RecordingSoundPlayer : public QorSoundPlayer {
 public:
  QCoro::Task<> preload() override {
    ++preloads;
    co_return;
  }
  QCoro::Task<> play(QorSoundId id, double volume) override {
    played.append({id, volume});
    co_return;
  }

  QList<std::pair<QorSoundId, double>> played;
  int preloads = 0;
};

}  // namespace qor::test
