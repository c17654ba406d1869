#include "lib/ui/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace qor {

namespace {

// Watches the application's paint events for one that lands in its root,
// then queues the step and goes. A child of the root, so it dies with it.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget* root, std::function<void()> step) : QObject(root), root_(root), step_(std::move(step)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_ && watched->isWidgetType() &&
        (watched == root_ || root_->isAncestorOf(static_cast<QWidget*>(watched)))) {
      done_ = true;
      QCoreApplication::instance()->removeEventFilter(this);
      // After the frame has been drawn and sent, not inside its paint.
      QMetaObject::invokeMethod(
          root_,
          [step = std::move(step_)] {
            if (step) step();
          },
          Qt::QueuedConnection);
      deleteLater();
    }
    return false;
  }

 private:
  QWidget* root_;
  std::function<void()> step_;
  bool done_ = false;
};

}  // namespace

void afterFirstPaint(QWidget* root, std::function<void()> step) {
  if (!root || !QCoreApplication::instance()) return;
  new FirstPaintWatch(root, std::move(step));
}

}  // namespace qor
