#pragma once

// The engine as the app module provides it: the host-side half of the C
// interface in abi/host_interface.h. The module is loaded on first use: on
// Windows a start that only forwards a link never loads it; the Linux host
// loads it at once, for the application object.

#include "host/core/engine.h"

#include <functional>
#include <memory>

namespace qor::host {

// A loaded shared library; the platform layer opens it.
class ModuleLibrary {
 public:
  virtual ~ModuleLibrary() = default;
  // The exported symbol of that name; null when the library has none.
  virtual void* symbol(const char* name) = 0;
};

class ModuleEngine final : public Engine {
 public:
  // Opens the library; null when it cannot (the loader reports why).
  using Loader = std::function<std::unique_ptr<ModuleLibrary>()>;

  // What the host's window system calls the module's native view window; by
  // default the handle itself (an HWND on Windows).
  using ViewWindowResolver = std::function<WindowHandle(void* nativeWindow)>;

  explicit ModuleEngine(Loader loader, ViewWindowResolver resolveViewWindow = nullptr);
  ~ModuleEngine() override;

  // Loads the module once; true when it provides this host's interface.
  bool load();

  std::unique_ptr<ViewController> createViewController(int width, int height, const EngineProject& project) override;
  unsigned dpiForMonitor(MonitorHandle monitor) override;
  void resyncOutputStreams() override;
  void registerPlugin(std::string_view name, PluginRegistrar registrar) override;

  // The module's application object for a host that shares its toolkit;
  // null when the module cannot provide one. `argc` and `argv` must outlive it.
  void* createApplication(int& argc, char** argv);
  void destroyApplication(void* application);

  struct Api;

 private:
  Loader loader_;
  ViewWindowResolver resolveViewWindow_;
  bool attempted_ = false;
  std::unique_ptr<ModuleLibrary> library_;
  std::unique_ptr<Api> api_;
};

}  // namespace qor::host
