#pragma once

#include <QPointer>
#include <QWidget>

namespace qor {

class QorKeptScrollArea;

// The call pad above the live calls, in a block whose height does not follow
// the calls: a call that arrives, an answer line or the pad's "last call"
// taking shape never pushes the cards below (the deck card's downloads, the
// way into the live views, team radio) out from under the pointer. The live
// calls scroll inside what the pad leaves of the block; the block is sized
// again only when its width changes or the pad comes or goes. View key
// "race-day-call-block", the live calls' window "race-day-call-feed-window".
class RaceDayCallsBlock : public QWidget {
  Q_OBJECT
 public:
  // The live calls' window when the block is sized.
  static constexpr int kFeedWindow = 320;
  // What the pad's growth may leave of that window before the block grows.
  static constexpr int kFeedWindowMin = 140;

  explicit RaceDayCallsBlock(QWidget* parent = nullptr);

  // The pad (may be none); the block takes it as a child.
  void setPad(QWidget* pad);
  // The live calls (may be none), scrolled inside the block.
  void setFeed(QWidget* feed);
  QWidget* pad() const { return pad_; }
  QWidget* feed() const { return feed_; }
  QorKeptScrollArea* feedWindow() const { return window_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return false; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int padHeight(int width) const;
  // Sizes the block for the pad as it stands now at `width`.
  void settle(int width);
  void place();

  QPointer<QWidget> pad_;
  QPointer<QWidget> feed_;
  QorKeptScrollArea* window_;
  int height_ = 0;
  int sizedFor_ = -1;  // the width the block was sized for
  bool placing_ = false;
};

}  // namespace qor
