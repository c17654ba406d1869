#pragma once

// What the host uses of the UI engine: the engine project, a view controller
// of a given size, the monitor DPI query and the output-stream resync. The
// app module provides all of it (see abi/host_interface.h); tests use fakes.

#include "host/core/host_types.h"
#include "host/core/window_message.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor::host {

struct EngineProject {
  std::u16string assetsPath;
  std::u16string icuDataPath;
  std::u16string appModulePath;
  std::string entrypoint;                        // empty: the app module's default entry point
  std::vector<std::string> entrypointArguments;  // UTF-8
  int gpuPreference = 0;                         // 0: the engine's default
  int threadPolicy = 0;                          // 0: the engine's default
  friend bool operator==(const EngineProject&, const EngineProject&) = default;
};

// An engine's registrar for one native plugin; opaque to the host.
using PluginRegistrar = void*;

class ViewController {
 public:
  virtual ~ViewController() = default;

  virtual bool hasEngine() const = 0;
  virtual bool hasView() const = 0;
  // The view's native window, which the host makes its child content.
  virtual WindowHandle nativeWindow() const = 0;
  // Offers a top-level window message to the engine and its plugins first;
  // the result when one of them handled it.
  virtual std::optional<std::intptr_t> handleTopLevelMessage(const WindowMessage& message) = 0;
  // Runs `callback` once, at the first frame drawn after this call.
  virtual void setNextFrameCallback(std::function<void()> callback) = 0;
  virtual void forceRedraw() = 0;
  virtual void reloadSystemFonts() = 0;
  // The registrar under a plugin's registration name; null when there is none.
  virtual PluginRegistrar registrarForPlugin(std::string_view name) = 0;
};

class Engine {
 public:
  virtual ~Engine() = default;

  // Creates the engine and its view; null when that fails.
  virtual std::unique_ptr<ViewController> createViewController(int width, int height, const EngineProject& project) = 0;
  virtual unsigned dpiForMonitor(MonitorHandle monitor) = 0;
  virtual void resyncOutputStreams() = 0;
  // A native plugin library's registration entry.
  virtual void registerPlugin(std::string_view name, PluginRegistrar registrar) = 0;
};

}  // namespace qor::host
