#include "app/core/widgets/motion/global_press_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace qor {

GlobalPressWatch::GlobalPressWatch(std::function<void()> onPress, QObject* parent)
    : QObject(parent), onPress_(std::move(onPress)) {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

GlobalPressWatch::~GlobalPressWatch() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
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
        // The callback may delete this watch; keep it out of the filter's way.
        QPointer<GlobalPressWatch> self(this);
        auto fn = onPress_;
        fn();
        if (!self) return false;
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace qor
