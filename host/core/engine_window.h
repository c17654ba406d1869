#pragma once

#include "host/core/engine.h"
#include "host/core/win32_window.h"

#include <memory>

namespace qor::host {

// The main window: its client area is the engine's view, in which the app
// module runs. It shows itself once the view has drawn its first frame.
class EngineWindow : public Win32Window {
 public:
  EngineWindow(WindowSystem& windows, Engine& engine, EngineProject project);
  ~EngineWindow() override;

  ViewController* viewController() const { return controller_.get(); }

 protected:
  bool onCreate() override;
  void onDestroy() override;
  std::intptr_t handleMessage(const WindowMessage& message) override;

 private:
  EngineProject project_;
  std::unique_ptr<ViewController> controller_;
};

}  // namespace qor::host
