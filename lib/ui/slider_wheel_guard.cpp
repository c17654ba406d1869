#include "lib/ui/slider_wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace qor {

namespace {

bool guarded(QObject* watched) {
  auto* slider = qobject_cast<QAbstractSlider*>(watched);
  return slider && !qobject_cast<QScrollBar*>(slider);
}

// The wheel goes to the nearest scroll area that holds the slider, as if the
// pointer were over its page; without one it goes nowhere.
void passToScrollArea(QWidget* slider, QWheelEvent* wheel) {
  for (QWidget* w = slider->parentWidget(); w; w = w->parentWidget()) {
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    if (!area || !area->viewport()) continue;
    QWidget* viewport = area->viewport();
    const QPointF at = viewport->mapFromGlobal(wheel->globalPosition());
    QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                       wheel->modifiers(), wheel->phase(), wheel->inverted(), Qt::MouseEventSynthesizedByApplication,
                       wheel->pointingDevice());
    QCoreApplication::sendEvent(viewport, &passed);
    return;
  }
}

class SliderWheelGuard final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Polish) {
      // A style may hand sliders the wheel focus, which would take the focus on the
      // first turn of the wheel and then move the value: focus comes from a click or Tab.
      if (guarded(watched)) {
        auto* slider = static_cast<QAbstractSlider*>(watched);
        if (slider->focusPolicy() == Qt::WheelFocus) slider->setFocusPolicy(Qt::StrongFocus);
      }
    } else if (type == QEvent::Wheel && guarded(watched) && !static_cast<QWidget*>(watched)->hasFocus()) {
      passToScrollArea(static_cast<QWidget*>(watched), static_cast<QWheelEvent*>(event));
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

QPointer<SliderWheelGuard> g_guard;

}  // namespace

void installSliderWheelGuard(QObject* application) {
  if (g_guard || !application) return;
  g_guard = new SliderWheelGuard(application);
  application->installEventFilter(g_guard);
}

bool sliderWheelGuardInstalled() { return !g_guard.isNull(); }

}  // namespace qor
