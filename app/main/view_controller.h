#pragma once

// The module's side of the host's view controller: the view that fills the
// host window, the hook that sees the host's top-level window messages first,
// the next-frame callback and the native plugins' registrars. The exported C
// functions of host_interface.h are thin wrappers around this class.

#include "abi/host_interface.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace qor {

class ViewController;

}  // namespace qor

// A native plugin's registrar (opaque to the host).
struct qor_plugin_registrar {
  std::string name;
  qor::ViewController* controller = nullptr;
  bool registered = false;
};

namespace qor {

// What the host's engine project tells the module.
struct EngineProjectInfo {
  QString assetsPath;
  QString icuDataPath;
  QString appModulePath;
  QString entrypoint;  // empty: the default entry point
  QStringList arguments;
};

class ViewController {
 public:
  // Starts the entry point and builds its view at a size in physical pixels;
  // null for an entry point the module does not have.
  static std::unique_ptr<ViewController> create(QSize size, EngineProjectInfo project);
  ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The view the host makes its window's content; null once it is gone.
  QWidget* view() const { return view_; }
  // The view's native window handle (QWidget::winId() when it was created).
  std::uintptr_t nativeWindow() const { return view_ ? nativeWindow_ : 0; }
  const EngineProjectInfo& project() const { return project_; }

  // A handler of top-level window messages; answers a result when it took the message.
  using MessageDelegate = std::function<std::optional<std::intptr_t>(const qor_window_message&)>;
  void addTopLevelMessageDelegate(MessageDelegate delegate);
  std::optional<std::intptr_t> handleTopLevelMessage(const qor_window_message& message);

  void setNextFrameCallback(std::function<void()> callback);
  void forceRedraw();
  void reloadSystemFonts();

  // The registrar of a known plugin name; null for any other.
  qor_plugin_registrar* registrar(const char* pluginName);
  void registerPlugin(qor_plugin_registrar& registrar);

  // From the view: a frame was painted, or, in a hidden window, the root view
  // is in place and the window can be shown to paint it.
  void framePainted();

 private:
  ViewController(EngineProjectInfo project, QWidget* view);

  EngineProjectInfo project_;
  QPointer<QWidget> view_;
  std::uintptr_t nativeWindow_ = 0;
  std::vector<MessageDelegate> delegates_;
  std::function<void()> frameCallback_;
  std::map<std::string, std::unique_ptr<qor_plugin_registrar>> registrars_;
};

// The DPI of one of the host's monitors (an HMONITOR on Windows, a QScreen*
// under the Linux host: 96 times its pixel ratio); 96 for an unknown one.
std::uint32_t monitorDpi(void* monitor);

}  // namespace qor
