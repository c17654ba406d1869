#pragma once

#include "lib/base/clock.h"
#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <variant>

class QPainter;

namespace qor {

// The refresh button's wheel: rim, eight spokes, a valve, a hub and, when
// given a badge colour, a round tick badge in the corner.
class WheelPainter {
 public:
  WheelPainter(double angle, QColor color, std::optional<QColor> badge) : angle_(angle), color_(color), badge_(badge) {}

  void paint(QPainter& painter, double side) const;
  bool shouldRepaint(const WheelPainter& before) const {
    return angle_ != before.angle_ || color_ != before.color_ || badge_ != before.badge_;
  }

 private:
  double angle_;
  QColor color_;
  std::optional<QColor> badge_;
};

// The refresh control of screen headers: a wheel that turns once per tap
// and shows a tick for 1.2 s when the latest refresh succeeded.
class QorRefreshButton : public QWidget {
  Q_OBJECT
 public:
  using SyncRefresh = std::function<void()>;
  using AsyncRefresh = std::function<QCoro::Task<>()>;
  using Refresh = std::variant<std::monostate, SyncRefresh, AsyncRefresh>;

  explicit QorRefreshButton(Refresh onRefresh = {}, QWidget* parent = nullptr);

  void trigger();
  bool isBadgeShown() const { return done_; }
  double wheelAngle() const;
  QColor wheelColor() const;
  bool isTurning() const { return turn_.isRunning(); }

  QSize sizeHint() const override { return QSize(44, 44); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  static QCoro::Task<> await(QPointer<QorRefreshButton> self, QCoro::Task<> work, int generation);
  bool hasRefresh() const { return !std::holds_alternative<std::monostate>(onRefresh_); }

  Refresh onRefresh_;
  Animation turn_;
  TimerHandle hold_;  // how long the badge stays; timed on the clock, also with motion reduced
  bool done_ = false;
  int generation_ = 0;
};

// A screen's Refresh action on the desktop, where lists are not pulled down:
// the header's refresh button (view key `key`, for the caller to place),
// which runs `onRefresh`.
class QorScreen;

// A screen's refresh: a load past the caches that keeps the content on
// screen while it runs and when it fails.
QorRefreshButton::Refresh refreshKeepingContent(QorScreen* screen);

QorRefreshButton* addRefreshAction(QWidget* host, QorRefreshButton::Refresh onRefresh,
                                   const QString& key = QStringLiteral("refresh-action"));

}  // namespace qor
