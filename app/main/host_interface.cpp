// The exported C functions of abi/host_interface.h. None of them lets an error
// cross into the host, which has no way to catch it: each reports it and
// answers its failure value.
#include "abi/host_interface.h"

#include "app/main/error_hooks.h"
#include "app/main/view_controller.h"
#include "lib/base/unhandled.h"

#include <QCoreApplication>
#include <QSize>
#include <QWidget>

#include <iostream>
#include <memory>

// The handle the host holds. It is the sole owner of the view controller, so deleting the handle
// destroys the controller with it.
struct qor_view_controller {
  std::unique_ptr<qor::ViewController> impl;
};

namespace {

// A null pointer becomes a null QString, so a field the host left out does not crash the
// conversion.
QString fromUtf8(const char* text) {
  return text ? QString::fromUtf8(text) : QString();
}

// Runs `call` and turns any exception into `failure`. Reporting has its own try because the
// function is noexcept: an exception thrown by the report itself would otherwise end the process.
template <class R, class F>
R guarded(R failure, F&& call) noexcept {
  try {
    return call();
  } catch (...) {
    try {
      qor::reportUnhandledError(std::current_exception());
    } catch (...) {
      // Nothing left to tell it with.
    }
    return failure;
  }
}

template <class F>
void guarded(F&& call) noexcept {
  // The 0 picks the two-argument form above; its result is dropped, so a void call shares the same
  // handling.
  guarded(0, [&call] {
    call();
    return 0;
  });
}

}  // namespace

uint32_t qor_host_interface_version(void) {
  return QOR_HOST_INTERFACE_VERSION;
}

void* qor_application_create(int* argc, char** argv) {
  return guarded<void*>(nullptr, [argc, argv]() -> void* {
    // Qt allows one application object per process, so a second call answers null while the first
    // exists.
    if (!argc || !argv || QCoreApplication::instance()) return nullptr;
    // QApplication keeps a reference to argc, so argc and argv must outlive the object. The cast
    // to QApplication* comes before the one to void*, because destroy casts back to exactly that
    // type.
    return static_cast<QApplication*>(new qor::QorApplication(*argc, argv));
  });
}

void qor_application_destroy(void* application) {
  guarded([application] { delete static_cast<QApplication*>(application); });
}

qor_view_controller* qor_view_controller_create(int32_t width, int32_t height, const qor_engine_project* project) {
  return guarded<qor_view_controller*>(nullptr, [&]() -> qor_view_controller* {
    // Negative sizes are refused; 0 by 0 passes.
    if (!project || width < 0 || height < 0) return nullptr;
    qor::EngineProjectInfo info;
    info.assetsPath = fromUtf8(project->assets_path);
    info.icuDataPath = fromUtf8(project->icu_data_path);
    info.appModulePath = fromUtf8(project->app_module_path);
    info.entrypoint = fromUtf8(project->entrypoint);
    // A null argv gives no arguments, whatever the count says. A null entry still adds a null
    // string, so later arguments keep their positions.
    for (size_t i = 0; project->entrypoint_argv && i < project->entrypoint_argc; ++i)
      info.arguments << fromUtf8(project->entrypoint_argv[i]);
    auto impl = qor::ViewController::create(QSize(width, height), std::move(info));
    if (!impl) return nullptr;
    return new qor_view_controller{std::move(impl)};
  });
}

void qor_view_controller_destroy(qor_view_controller* controller) {
  guarded([controller] { delete controller; });
}

void* qor_view_controller_native_window(qor_view_controller* controller) {
  return guarded<void*>(nullptr, [controller]() -> void* {
    return controller ? reinterpret_cast<void*>(controller->impl->nativeWindow()) : nullptr;
  });
}

int qor_view_controller_handle_top_level_message(qor_view_controller* controller, const qor_window_message* message,
                                                 intptr_t* result) {
  return guarded(0, [&] {
    if (!controller || !message) return 0;
    // The answer has two parts: whether the message was handled, and its result. A handled message
    // with result 0 returns 1 and writes 0; an unhandled one returns 0 and leaves `*result`
    // untouched.
    const auto handled = controller->impl->handleTopLevelMessage(*message);
    if (!handled) return 0;
    if (result) *result = *handled;
    return 1;
  });
}

void qor_view_controller_set_next_frame_callback(qor_view_controller* controller, qor_frame_callback callback,
                                                 void* user_data) {
  guarded([&] {
    if (!controller) return;
    // Wrapping a null callback would make a function that looks set and calls a null pointer, so
    // null is passed on as an empty one.
    if (!callback) {
      controller->impl->setNextFrameCallback(nullptr);
      return;
    }
    // Only the pointer is captured: what user_data points to must stay valid until the callback
    // has run.
    controller->impl->setNextFrameCallback([callback, user_data] { callback(user_data); });
  });
}

void qor_view_controller_force_redraw(qor_view_controller* controller) {
  guarded([controller] {
    if (controller) controller->impl->forceRedraw();
  });
}

void qor_view_controller_reload_system_fonts(qor_view_controller* controller) {
  guarded([controller] {
    if (controller) controller->impl->reloadSystemFonts();
  });
}

qor_plugin_registrar* qor_view_controller_plugin_registrar(qor_view_controller* controller, const char* plugin_name) {
  return guarded<qor_plugin_registrar*>(nullptr, [&]() -> qor_plugin_registrar* {
    return controller ? controller->impl->registrar(plugin_name) : nullptr;
  });
}

void qor_plugin_register_with_registrar(qor_plugin_registrar* registrar) {
  guarded([registrar] {
    // The registrar carries its own controller, so the host passes no controller here.
    if (registrar && registrar->controller) registrar->controller->registerPlugin(*registrar);
  });
}

uint32_t qor_monitor_dpi(void* monitor) {
  // 96, the DPI of 100% scaling, is the answer when the lookup throws.
  return guarded<uint32_t>(96, [monitor] { return qor::monitorDpi(monitor); });
}

void qor_resync_output_streams(void) {
  guarded([] {
    // Clearing the error bits lets cout and cerr write again after an earlier failed write, which
    // would otherwise silence them for good.
    std::ios::sync_with_stdio(true);
    std::cout.clear();
    std::cerr.clear();
  });
}
