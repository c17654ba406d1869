#pragma once

#include "app/core/moments/qor_moment_spec.h"

#include <qcoro/qcorotask.h>

namespace qor {

// One output of the app's sound cues.
class QorSoundPlayer {
 public:
  virtual ~QorSoundPlayer();
  // Prepares every cue ahead of its first use.
  virtual QCoro::Task<> preload();
  // One cue at a volume of 0..1.
  virtual QCoro::Task<> play(QorSoundId id, double volume) = 0;
  // Whether this machine can play the cues at all; may ask the sound system
  // once (then the answer is kept). True unless an output says otherwise.
  virtual bool canPlay();
};

// Plays nothing: the default until start-up installs the real player, and in tests.
class SilentSoundPlayer : public QorSoundPlayer {
 public:
  QCoro::Task<> play(QorSoundId id, double volume) override;
};

}  // namespace qor
