#pragma once

#include <QObject>
#include <QPointer>
#include "app/core/feedback/qor_moment_controller.h"

#include <functional>
#include <optional>

class QWidget;

namespace qor {

class QorMomentClock;

// Lets a view follow the moment clock around it: it finds the nearest
// QorMomentClock whenever the view is shown or moved to another parent,
// and calls `onChange` when the controller object handed down changes and
// on every tick of that controller. Without a callback the view is
// repainted. Owned by (a child of) the view.
class QorMomentClockWatch : public QObject {
  Q_OBJECT
 public:
  explicit QorMomentClockWatch(QWidget* view, std::function<void()> onChange = {});

  // The clock's value now, or none outside a moment.
  std::optional<double> value() const;
  QorMomentController* controller() const { return controller_; }
  // Looks for the clock again (after the view moved into a moment unseen).
  void refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebind();
  void notify();

  QWidget* view_;
  std::function<void()> onChange_;
  QPointer<QorMomentClock> clock_;
  QPointer<QorMomentController> controller_;
  QMetaObject::Connection clockConnection_;
  QMetaObject::Connection tickConnection_;
};

}  // namespace qor
