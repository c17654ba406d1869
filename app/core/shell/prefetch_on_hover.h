#pragma once

#include "lib/base/clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace qor {

// Warms a navigation entry's route when the pointer rests on it, or the
// keyboard focus is inside it, for 100 ms (LeaguePrefetch::route decides
// what to load). Leaving, or the entry going away, cancels it.
class PrefetchOnHover : public QObject {
  Q_OBJECT
 public:
  static constexpr Micros kDelay = std::chrono::milliseconds(100);
  PrefetchOnHover(QWidget* entry, QString route);

  const QString& route() const { return route_; }
  bool isArmed() const { return timer_.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void arm();
  void disarm() { timer_.cancel(); }

  QPointer<QWidget> entry_;
  QString route_;
  TimerHandle timer_;
};

// Marks a page's search field so that Ctrl+F can put the focus into it: the
// most recently made target whose field can take the focus wins.
class SearchTarget : public QObject {
  Q_OBJECT
 public:
  explicit SearchTarget(QWidget* field);
  ~SearchTarget() override;

  QWidget* field() const { return field_; }
  // Focuses the newest target's field that can take the focus; false when none.
  static bool focusCurrent();

 private:
  QPointer<QWidget> field_;
};

}  // namespace qor
