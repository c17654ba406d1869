#pragma once

#include "app/core/feedback/broadcast/reveal_data.h"
#include "lib/base/clock.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

namespace qor {

class QorMomentController;
class RevealOverlay;

// Wraps a results view and, once per result (once-key and user) and only
// while motion is allowed, plays the broadcast reveal of its classification
// in a layer over the whole window: 2.2 s, then it leaves 1.6 s after the
// end. A tap, Escape or Enter skips to the end; once at the end it leaves at
// once. The results view itself always shows, unchanged.
class ResultRevealGate : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kRevealDuration{2200};
  static constexpr std::chrono::milliseconds kLeaveAfter{1600};
  static constexpr std::chrono::milliseconds kFadeOut{250};

  ResultRevealGate(std::optional<RevealData> data, bool enabled, QWidget* child, QWidget* parent = nullptr);
  ~ResultRevealGate() override;

  // New data with another once-key decides again.
  void setData(std::optional<RevealData> data);
  // Whether a reveal may start; a change alone decides nothing.
  void setRevealEnabled(bool enabled) { enabled_ = enabled; }

  QWidget* child() const { return child_; }
  RevealOverlay* overlay() const { return overlay_; }
  QorMomentController* animation() const { return animation_; }
  bool isDecided() const { return decided_; }
  bool isLeaving() const { return leaving_; }

  // What a tap, Escape or Enter on the overlay does.
  void skip();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void decide();
  void showReveal();
  void onComplete();
  void leave();

  std::optional<RevealData> data_;
  bool enabled_;
  QWidget* child_;
  QorMomentController* animation_;
  QPointer<RevealOverlay> overlay_;
  TimerHandle timer_;
  bool decided_ = false;
  bool leaving_ = false;
};

}  // namespace qor
