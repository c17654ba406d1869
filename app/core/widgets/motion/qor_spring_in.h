#pragma once

#include "app/core/widgets/motion/qor_entrance_host.h"
#include "lib/ui/motion/animation.h"

namespace qor {

// Springs its child in (600 ms: a quick fade and a grow from 0.8 with an
// overshoot) when first shown, and again whenever the replay key changes
// (the next step of a wizard, say).
class QorSpringIn : public QorEntranceHost {
  Q_OBJECT
 public:
  QorSpringIn(int replayKey, QWidget* child, QWidget* parent = nullptr);

  void setReplayKey(int key);
  int replayKey() const { return key_; }
  bool isPlaying() const { return animation_.isRunning(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void play();
  void onFrame();

  int key_;
  Animation animation_;
  bool started_ = false;
};

}  // namespace qor
