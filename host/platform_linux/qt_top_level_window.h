#pragma once

// The native top-level window under Qt: a QWidget that turns the Qt events a
// Win32 window would get as messages into the host's window messages.

#include "host/core/window_message.h"

#include <QString>
#include <QWidget>

namespace qor::host {

class QtWindowSystem;
class Win32Window;

class QtTopLevelWindow final : public QWidget {
 public:
  QtTopLevelWindow(QtWindowSystem& system, Win32Window& owner, QString className);
  ~QtTopLevelWindow() override;

  const QString& className() const { return className_; }
  Win32Window* owner() const { return owner_; }
  // Messages stop once destruction has begun.
  void detachOwner() { owner_ = nullptr; }
  bool destroying() const { return destroying_; }
  void markDestroying() { destroying_ = true; }
  // True while one of this window's own events is being handled.
  bool inEvent() const { return eventDepth_ > 0; }

  // Hands a message to the owner; 0 when there is none.
  std::intptr_t send(WindowMessage message);
  // Follows screen changes, which change the window's DPI.
  void watchScreen();

 protected:
  bool event(QEvent* event) override;

 private:
  void onScreenChanged();

  QtWindowSystem& system_;
  Win32Window* owner_;
  QString className_;
  bool destroying_ = false;
  int eventDepth_ = 0;
};

}  // namespace qor::host
