#pragma once

// The engine as the app module provides it: the host-side half of the C
// interface in app/main/host_interface.h. The module is loaded on first use,
// so a start that only forwards a link never loads it.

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

  explicit ModuleEngine(Loader loader);
  ~ModuleEngine() override;

  // Loads the module once; true when it provides this host's interface.
  bool load();

  std::unique_ptr<ViewController> createViewController(int width, int height, const EngineProject& project) override;
  unsigned dpiForMonitor(MonitorHandle monitor) override;
  void resyncOutputStreams() override;
  void registerPlugin(std::string_view name, PluginRegistrar registrar) override;

  struct Api;

 private:
  Loader loader_;
  bool attempted_ = false;
  std::unique_ptr<ModuleLibrary> library_;
  std::unique_ptr<Api> api_;
};

}  // namespace qor::host
