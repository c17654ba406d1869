#include "host/core/module_engine.h"

#include "abi/host_interface.h"
#include "host/core/host_constants.h"
#include "host/core/utf_convert.h"

#include <cstdio>
#include <string>
#include <vector>

namespace qor::host {

struct ModuleEngine::Api {
  decltype(&qor_host_interface_version) version = nullptr;
  decltype(&qor_application_create) createApplication = nullptr;
  decltype(&qor_application_destroy) destroyApplication = nullptr;
  decltype(&qor_view_controller_create) create = nullptr;
  decltype(&qor_view_controller_destroy) destroy = nullptr;
  decltype(&qor_view_controller_native_window) nativeWindow = nullptr;
  decltype(&qor_view_controller_handle_top_level_message) handleMessage = nullptr;
  decltype(&qor_view_controller_set_next_frame_callback) setNextFrameCallback = nullptr;
  decltype(&qor_view_controller_force_redraw) forceRedraw = nullptr;
  decltype(&qor_view_controller_reload_system_fonts) reloadSystemFonts = nullptr;
  decltype(&qor_view_controller_plugin_registrar) registrar = nullptr;
  decltype(&qor_plugin_register_with_registrar) registerWithRegistrar = nullptr;
  decltype(&qor_monitor_dpi) monitorDpi = nullptr;
  decltype(&qor_resync_output_streams) resyncOutputStreams = nullptr;
};

namespace {

// The C interface numbers message kinds the same way.
static_assert(static_cast<std::uint32_t>(MessageKind::Other) == QOR_MESSAGE_OTHER);
static_assert(static_cast<std::uint32_t>(MessageKind::Destroy) == QOR_MESSAGE_DESTROY);
static_assert(static_cast<std::uint32_t>(MessageKind::Close) == QOR_MESSAGE_CLOSE);
static_assert(static_cast<std::uint32_t>(MessageKind::DpiChanged) == QOR_MESSAGE_DPI_CHANGED);
static_assert(static_cast<std::uint32_t>(MessageKind::Size) == QOR_MESSAGE_SIZE);
static_assert(static_cast<std::uint32_t>(MessageKind::Activate) == QOR_MESSAGE_ACTIVATE);
static_assert(static_cast<std::uint32_t>(MessageKind::GetMinMaxInfo) == QOR_MESSAGE_GET_MIN_MAX_INFO);
static_assert(static_cast<std::uint32_t>(MessageKind::ColorizationChanged) == QOR_MESSAGE_COLORIZATION_CHANGED);
static_assert(static_cast<std::uint32_t>(MessageKind::FontChange) == QOR_MESSAGE_FONT_CHANGE);
static_assert(static_cast<std::uint32_t>(MessageKind::CopyData) == QOR_MESSAGE_COPY_DATA);

template <class F>
bool resolve(ModuleLibrary& library, const char* name, F& out) {
  out = reinterpret_cast<F>(library.symbol(name));
  return out != nullptr;
}

class ModuleViewController final : public ViewController {
 public:
  ModuleViewController(const ModuleEngine::Api& api, qor_view_controller* controller, WindowHandle native)
      : api_(api), controller_(controller), native_(native) {}
  ~ModuleViewController() override { api_.destroy(controller_); }

  bool hasEngine() const override { return controller_ != nullptr; }
  bool hasView() const override { return native_ != nullptr; }
  WindowHandle nativeWindow() const override { return native_; }

  std::optional<std::intptr_t> handleTopLevelMessage(const WindowMessage& message) override {
    qor_window_message m{};
    m.kind = static_cast<std::uint32_t>(message.kind);
    m.window = message.window;
    m.native_id = message.native.id;
    m.wparam = message.native.wParam;
    m.lparam = message.native.lParam;
    if (message.kind == MessageKind::CopyData) {
      m.copy_data_id = message.copyDataId;
      m.copy_data = message.copyData.data();
      m.copy_data_size = message.copyData.size();
    }
    std::intptr_t result = 0;
    if (api_.handleMessage(controller_, &m, &result) == 0) return std::nullopt;
    return result;
  }

  void setNextFrameCallback(std::function<void()> callback) override {
    frameCallback_ = std::move(callback);
    api_.setNextFrameCallback(controller_, &ModuleViewController::onFrame, this);
  }

  void forceRedraw() override { api_.forceRedraw(controller_); }
  void reloadSystemFonts() override { api_.reloadSystemFonts(controller_); }

  PluginRegistrar registrarForPlugin(std::string_view name) override {
    const std::string n(name);
    return api_.registrar(controller_, n.c_str());
  }

 private:
  static void onFrame(void* self) {
    auto* controller = static_cast<ModuleViewController*>(self);
    // One shot: the callback is dropped before it runs.
    std::function<void()> callback = std::move(controller->frameCallback_);
    controller->frameCallback_ = nullptr;
    if (callback) callback();
  }

  const ModuleEngine::Api& api_;
  qor_view_controller* controller_;
  WindowHandle native_;
  std::function<void()> frameCallback_;
};

}  // namespace

ModuleEngine::ModuleEngine(Loader loader, ViewWindowResolver resolveViewWindow)
    : loader_(std::move(loader)), resolveViewWindow_(std::move(resolveViewWindow)) {}

ModuleEngine::~ModuleEngine() = default;

bool ModuleEngine::load() {
  if (attempted_) return api_ != nullptr;
  attempted_ = true;
  library_ = loader_ ? loader_() : nullptr;
  if (!library_) return false;
  auto api = std::make_unique<Api>();
  ModuleLibrary& lib = *library_;
  const bool complete = resolve(lib, "qor_host_interface_version", api->version) &&
                        resolve(lib, "qor_application_create", api->createApplication) &&
                        resolve(lib, "qor_application_destroy", api->destroyApplication) &&
                        resolve(lib, "qor_view_controller_create", api->create) &&
                        resolve(lib, "qor_view_controller_destroy", api->destroy) &&
                        resolve(lib, "qor_view_controller_native_window", api->nativeWindow) &&
                        resolve(lib, "qor_view_controller_handle_top_level_message", api->handleMessage) &&
                        resolve(lib, "qor_view_controller_set_next_frame_callback", api->setNextFrameCallback) &&
                        resolve(lib, "qor_view_controller_force_redraw", api->forceRedraw) &&
                        resolve(lib, "qor_view_controller_reload_system_fonts", api->reloadSystemFonts) &&
                        resolve(lib, "qor_view_controller_plugin_registrar", api->registrar) &&
                        resolve(lib, "qor_plugin_register_with_registrar", api->registerWithRegistrar) &&
                        resolve(lib, "qor_monitor_dpi", api->monitorDpi) &&
                        resolve(lib, "qor_resync_output_streams", api->resyncOutputStreams);
  if (!complete || api->version() != QOR_HOST_INTERFACE_VERSION) {
    std::fprintf(stderr, "qor_app: the app module does not provide host interface %u\n", QOR_HOST_INTERFACE_VERSION);
    return false;
  }
  api_ = std::move(api);
  return true;
}

std::unique_ptr<ViewController> ModuleEngine::createViewController(int width, int height,
                                                                   const EngineProject& project) {
  if (!load()) return nullptr;
  const std::string assets = utf8FromUtf16(project.assetsPath);
  const std::string icu = utf8FromUtf16(project.icuDataPath);
  const std::string module = utf8FromUtf16(project.appModulePath);
  std::vector<const char*> argv;
  argv.reserve(project.entrypointArguments.size());
  for (const std::string& a : project.entrypointArguments) argv.push_back(a.c_str());

  qor_engine_project p{};
  p.assets_path = assets.c_str();
  p.icu_data_path = icu.c_str();
  p.app_module_path = module.c_str();
  p.entrypoint = project.entrypoint.c_str();
  p.entrypoint_argv = argv.data();
  p.entrypoint_argc = argv.size();
  p.gpu_preference = project.gpuPreference;
  p.thread_policy = project.threadPolicy;

  qor_view_controller* controller = api_->create(width, height, &p);
  if (!controller) return nullptr;
  void* native = api_->nativeWindow(controller);
  const WindowHandle view = native && resolveViewWindow_ ? resolveViewWindow_(native) : native;
  return std::make_unique<ModuleViewController>(*api_, controller, view);
}

void* ModuleEngine::createApplication(int& argc, char** argv) {
  return load() ? api_->createApplication(&argc, argv) : nullptr;
}

void ModuleEngine::destroyApplication(void* application) {
  if (application && load()) api_->destroyApplication(application);
}

unsigned ModuleEngine::dpiForMonitor(MonitorHandle monitor) {
  if (!load()) return kBaseDpi;
  return api_->monitorDpi(monitor);
}

void ModuleEngine::resyncOutputStreams() {
  if (load()) api_->resyncOutputStreams();
}

void ModuleEngine::registerPlugin(std::string_view, PluginRegistrar registrar) {
  if (load() && registrar) api_->registerWithRegistrar(static_cast<qor_plugin_registrar*>(registrar));
}

}  // namespace qor::host
