#include "host/core/engine_window.h"

#include "host/core/plugin_registration.h"
#include "host/core/window_system.h"

namespace qor::host {

EngineWindow::EngineWindow(WindowSystem& windows, Engine& engine, EngineProject project)
    : Win32Window(windows, engine), project_(std::move(project)) {}

EngineWindow::~EngineWindow() = default;

bool EngineWindow::onCreate() {
  if (!Win32Window::onCreate()) return false;
  const Size client = windowSystem().clientSize(handle());
  // One engine at a time: the earlier controller goes before the new one starts.
  controller_.reset();
  controller_ = engine().createViewController(client.width, client.height, project_);
  if (!controller_ || !controller_->hasEngine() || !controller_->hasView()) return false;
  registerPlugins(engine(), *controller_);
  setChildContent(controller_->nativeWindow());
  controller_->setNextFrameCallback([this] { show(); });
  // A frame is pending even when the first one was drawn before the callback was set.
  controller_->forceRedraw();
  return true;
}

void EngineWindow::onDestroy() {
  controller_.reset();
  Win32Window::onDestroy();
}

std::intptr_t EngineWindow::handleMessage(const WindowMessage& message) {
  if (controller_) {
    if (const auto result = controller_->handleTopLevelMessage(message)) return *result;
  }
  if (message.kind == MessageKind::FontChange && controller_) controller_->reloadSystemFonts();
  return Win32Window::handleMessage(message);
}

}  // namespace qor::host
