/*
 * Remembers whether the last input came from keys or a pointing device, through one event filter
 * on the application object. The filter only watches and lets events pass; keyboardModality()
 * reads its flag.
 */
#include "lib/ui/input_modality.h"

#include <QEvent>
#include <QPointer>

namespace qor {

namespace {

class InputModality final : public QObject {
 public:
  using QObject::QObject;
  bool keyboard = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      // Counted too, because a key taken as a shortcut may bring no KeyPress.
      case QEvent::ShortcutOverride:
        keyboard = true;
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TabletPress:
        keyboard = false;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
};

QPointer<InputModality> g_modality;

}  // namespace

void installInputModality(QObject* application) {
  if (g_modality || !application) return;
  g_modality = new InputModality(application);
  application->installEventFilter(g_modality);
}

// True until the filter is installed, then false until the first key.
bool keyboardModality() { return !g_modality || g_modality->keyboard; }

}  // namespace qor
