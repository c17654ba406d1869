#pragma once

#include "lib/ui/motion/animation.h"

#include <QWidget>

namespace qor {

class MomentFrameEffect;

// The once-per-device offer to turn game sounds on, along the bottom edge
// of the moment host: while the feedback's `inviteVisible` holds, a card
// (at most 420 px wide, 16 px from the edges) with "Turn on game sounds?",
// "No thanks" and "Turn on". It slides up from 40 % of its height below
// while it fades in, over 250 ms (at once when motion is off). Hidden, it
// takes no space and no input. View keys: "sound-invite",
// "sound-invite-no", "sound-invite-yes".
class SoundInviteLayer : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 420;

  explicit SoundInviteLayer(QWidget* parent = nullptr);
  ~SoundInviteLayer() override;

  // The layer's size at the bottom of a host `hostWidth` wide (the card and
  // the room for its shadow and its gap to the edge); empty while hidden.
  QSize preferredSize(int hostWidth) const;
  QWidget* card() const { return card_; }

 Q_SIGNALS:
  void sizeChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void follow();
  void step();

  QWidget* card_;
  MomentFrameEffect* effect_ = nullptr;
  Animation switch_;
  bool entering_ = false;
};

}  // namespace qor
