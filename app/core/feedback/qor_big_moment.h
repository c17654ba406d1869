#pragma once

#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/moments/qor_big_moment_request.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

class QScrollArea;

namespace qor {

class MomentFrameEffect;
class QorMomentController;

// A full-screen celebration: a scrim over the whole host and, centred on it
// (16 px from the edges, at most 400 px wide, scrolling when taller than the
// screen), a card with the moment's header art, eyebrow, title, subtitle,
// stamp, people and buttons. It plays its entrance on its own 2.5 s clock,
// which it hands down (QorMomentClock) to its parts and the header art; with
// motion reduced it stands complete at once and hands no clock down.
//
// It fires its spec (haptic, cue, announcement) once when first shown and
// takes the keyboard focus. It closes on its close button, on "Later", on
// Escape and on a tap on the scrim or on the card outside its buttons;
// closing calls the dismiss action once, whatever closes it first. The task
// button (only with a task label and a task action) calls the task action
// instead. Only the moment host makes one.
//
// View keys: "big-moment-scrim" (the card's whole layer, its tap area),
// "big-moment-card", "big-moment-eyebrow", "big-moment-close",
// "big-moment-title", "big-moment-subtitle", "big-moment-stamp",
// "big-moment-people", "big-moment-more", "big-moment-task", "big-moment-later".
class QorBigMoment : public QorMomentClock {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kDuration{2500};
  static constexpr int kMaxWidth = 400;

  QorBigMoment(QorBigMomentRequest request, std::function<void()> onDismiss, std::function<void()> onTask,
               QWidget* parent = nullptr);
  ~QorBigMoment() override;

  const QorBigMomentRequest& request() const { return request_; }
  // The title and, when given, the subtitle, joined by ". ".
  static QString announcement(const QorBigMomentRequest& request);

  // The entrance clock's value, 0..1 (1 once complete).
  double clockValue() const;
  bool isStarted() const { return started_; }
  bool isClosed() const { return closed_; }
  // Calls the dismiss action, the first time only.
  void dismiss();
  // Stands complete when first shown, without firing (a still picture).
  void skipEntrance();

  QWidget* card() const { return card_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QWidget* buildHeader();
  QWidget* buildBody();
  void start();
  void onClock();
  void runTask();
  void giveFocusBack();

  QorBigMomentRequest request_;
  std::function<void()> onDismiss_;
  std::function<void()> onTask_;
  QorMomentController* clock_;
  QScrollArea* scroll_ = nullptr;
  QWidget* card_ = nullptr;
  MomentFrameEffect* cardEffect_ = nullptr;
  QPointer<QWidget> focusBefore_;
  bool started_ = false;
  bool closed_ = false;
  bool pressed_ = false;
};

}  // namespace qor
