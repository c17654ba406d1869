#pragma once

#include "app/core/moments/qor_toast_request.h"
#include "lib/base/clock.h"

#include <QWidget>

#include <chrono>
#include <functional>

namespace qor {

// How long the host's toast layer takes to switch: 250 ms, none when motion is reduced.
std::chrono::milliseconds qorToastDuration(const QWidget* context);

// The toast layer's transition at eased value v (0 hidden, 1 in place): it
// drops in from 24 px above while it fades in.
struct QorToastFrame {
  double opacity = 1;
  double offsetY = 0;
};
// `v` is the linear progress; entering uses emphasized decelerate, leaving
// (v running back to 0) emphasized accelerate.
QorToastFrame qorToastTransition(double v, bool entering);

// One toast of news that arrived while the user was elsewhere: a mail icon,
// the title (two lines at most) and body, "Open" and a close button. A tap
// anywhere opens it. It dismisses itself after its display time, counted
// from when it was made; a toast that goes away earlier (opened, closed or
// replaced) cancels its timer. View keys: "moment-toast",
// "moment-toast-open", "moment-toast-close".
class QorMomentToast : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 480;

  QorMomentToast(QorToastRequest request, std::function<void()> onDismiss, std::function<void()> onOpen,
                 std::chrono::milliseconds displayTime = std::chrono::seconds(5), QWidget* parent = nullptr);
  ~QorMomentToast() override;

  const QorToastRequest& request() const { return request_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QorToastRequest request_;
  std::function<void()> onDismiss_;
  std::function<void()> onOpen_;
  TimerHandle timer_;
  bool announced_ = false;
};

}  // namespace qor
