#include "app/core/widgets/motion/global_press_watch.h"

#include <QCoreApplication>
#include <QEvent>

namespace qor {

GlobalPressWatch::GlobalPressWatch(std::function<void()> onPress, QObject* parent)
    : QObject(parent), onPress_(std::move(onPress)) {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

GlobalPressWatch::~GlobalPressWatch() {
  stop();
}

void GlobalPressWatch::stop() {
  onPress_ = nullptr;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void GlobalPressWatch::dispose() {
  stop();
  deleteLater();
}

bool GlobalPressWatch::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
      // The window's own copy of the event is skipped; an event that
      // propagates up through widgets may call back more than once.
      if (!watched->isWidgetType()) break;
      if (onPress_) {
        // The callback may stop this watch; it runs on a copy.
        auto fn = onPress_;
        fn();
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace qor
