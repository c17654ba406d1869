// The host's half of the module interface, against a module made of fake C functions.
#include "host/core/module_engine.h"

#include "abi/host_interface.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// A complete type is needed because FakeModule holds a controller by value and fakeCreate returns
// its address.
struct qor_view_controller {
  int id;
};
// Carries the plugin's name from fakeRegistrar to fakeRegister, which receives nothing but this
// pointer.
struct qor_plugin_registrar {
  std::string name;
};

namespace qor::host {
namespace {

// Holds what the fake C functions below answer and records what they receive. Plain functions have
// no object of their own, so they reach it through g_module. A test sets version or createFails
// before the engine uses the module, then reads the recorded fields.
struct FakeModule {
  uint32_t version = QOR_HOST_INTERFACE_VERSION;
  qor_view_controller controller{1};
  bool createFails = false;
  int width = 0, height = 0;
  std::string assets, icu, module, entrypoint;
  std::vector<std::string> argv;
  int destroyed = 0;
  qor_window_message lastMessage{};
  std::vector<uint8_t> lastData;
  qor_frame_callback frameCallback = nullptr;
  void* frameUser = nullptr;
  // Map nodes stay where they are when other names are added, so a registrar pointer handed out
  // earlier remains valid.
  std::map<std::string, qor_plugin_registrar> registrars;
  std::vector<std::string> registered;
  void* dpiMonitor = nullptr;
  std::vector<std::string> appArgv;
  int appsDestroyed = 0;
};
// Points at the fixture's module from SetUp to TearDown. The fakes dereference it unchecked, so
// the engine may call them within that span alone. Controllers declared in a test body are
// destroyed before TearDown, so their destroy call still finds it.
FakeModule* g_module = nullptr;

uint32_t fakeVersion() {
  return g_module->version;
}
// Copies all text into strings, so later checks do not depend on how long the engine keeps its C
// strings alive. The paths and the entrypoint must not be null, since a std::string cannot be
// assigned from a null pointer.
qor_view_controller* fakeCreate(int32_t w, int32_t h, const qor_engine_project* p) {
  g_module->width = w;
  g_module->height = h;
  g_module->assets = p->assets_path;
  g_module->icu = p->icu_data_path;
  g_module->module = p->app_module_path;
  g_module->entrypoint = p->entrypoint;
  for (size_t i = 0; i < p->entrypoint_argc; ++i) g_module->argv.emplace_back(p->entrypoint_argv[i]);
  // A refused create has still recorded its arguments. Otherwise the address lies inside
  // FakeModule, so there is nothing to free and fakeDestroy just counts.
  return g_module->createFails ? nullptr : &g_module->controller;
}
void fakeDestroy(qor_view_controller*) {
  ++g_module->destroyed;
}
void* fakeNativeWindow(qor_view_controller*) {
  // A marker value for comparison; the fakes do not dereference it.
  return reinterpret_cast<void*>(0xABC);
}
int fakeHandle(qor_view_controller*, const qor_window_message* m, intptr_t* result) {
  // This copy is shallow: copy_data still points at the sender's bytes, which may be gone after
  // the call. The bytes themselves are therefore copied into lastData. A null pointer with size 0
  // gives an empty range.
  g_module->lastMessage = *m;
  const auto* bytes = static_cast<const uint8_t*>(m->copy_data);
  g_module->lastData.assign(bytes, bytes + m->copy_data_size);
  // Returning 0 means not handled and leaves result untouched, which the engine turns into
  // nullopt. Copy-data returns 1 with result 1, which comes back as an optional holding 1.
  if (m->kind != QOR_MESSAGE_COPY_DATA) return 0;
  *result = 1;
  return 1;
}
// Stores the callback without running it, so the test decides when the frame comes and how often.
void fakeSetFrame(qor_view_controller*, qor_frame_callback cb, void* user) {
  g_module->frameCallback = cb;
  g_module->frameUser = user;
}
void fakeRedraw(qor_view_controller*) {}
void fakeFonts(qor_view_controller*) {}
qor_plugin_registrar* fakeRegistrar(qor_view_controller*, const char* name) {
  // Creates the registrar on first use; asking again for the same name gives the same address.
  auto& r = g_module->registrars[name];
  r.name = name;
  return &r;
}
void fakeRegister(qor_plugin_registrar* r) {
  g_module->registered.push_back(r->name);
}
uint32_t fakeDpi(void* monitor) {
  g_module->dpiMonitor = monitor;
  // Differs from the 96 that the engine reports without a usable module, so a result of 144 shows
  // that the module was asked.
  return 144;
}
void fakeResync() {}
// Its address alone matters: it identifies the application object when it comes back to
// fakeDestroyApplication.
int g_application = 0;
void* fakeCreateApplication(int* argc, char** argv) {
  for (int i = 0; i < *argc; ++i) g_module->appArgv.emplace_back(argv[i]);
  return &g_application;
}
void fakeDestroyApplication(void* app) {
  if (app == &g_application) ++g_module->appsDestroyed;
}

// Resolves the interface's C names to the fakes above, as a loaded library would. Names passed as
// missing are withheld, which imitates a module that lacks part of the interface.
class FakeLibrary final : public ModuleLibrary {
 public:
  explicit FakeLibrary(std::vector<std::string> missing) : missing_(std::move(missing)) {}
  void* symbol(const char* name) override {
    static const std::map<std::string, void*> table = {
        {"qor_host_interface_version", reinterpret_cast<void*>(&fakeVersion)},
        {"qor_application_create", reinterpret_cast<void*>(&fakeCreateApplication)},
        {"qor_application_destroy", reinterpret_cast<void*>(&fakeDestroyApplication)},
        {"qor_view_controller_create", reinterpret_cast<void*>(&fakeCreate)},
        {"qor_view_controller_destroy", reinterpret_cast<void*>(&fakeDestroy)},
        {"qor_view_controller_native_window", reinterpret_cast<void*>(&fakeNativeWindow)},
        {"qor_view_controller_handle_top_level_message", reinterpret_cast<void*>(&fakeHandle)},
        {"qor_view_controller_set_next_frame_callback", reinterpret_cast<void*>(&fakeSetFrame)},
        {"qor_view_controller_force_redraw", reinterpret_cast<void*>(&fakeRedraw)},
        {"qor_view_controller_reload_system_fonts", reinterpret_cast<void*>(&fakeFonts)},
        {"qor_view_controller_plugin_registrar", reinterpret_cast<void*>(&fakeRegistrar)},
        {"qor_plugin_register_with_registrar", reinterpret_cast<void*>(&fakeRegister)},
        {"qor_monitor_dpi", reinterpret_cast<void*>(&fakeDpi)},
        {"qor_resync_output_streams", reinterpret_cast<void*>(&fakeResync)},
    };
    // Checked before the table, because a withheld name is still listed there.
    for (const std::string& m : missing_)
      if (m == name) return nullptr;
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
  }

 private:
  std::vector<std::string> missing_;
};

// Owns the module that the fakes write to and counts the engine's attempts to load a library.
class ModuleEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { g_module = &module; }
  void TearDown() override { g_module = nullptr; }

  ModuleEngine engineWith(std::vector<std::string> missing = {}, ModuleEngine::ViewWindowResolver resolve = nullptr) {
    // The loader captures this to count its calls, so the engine must not outlive the fixture. The
    // list of missing names is captured by value because the parameter ends with this call.
    // Returning the engine as a temporary constructs it directly in the caller, with no copy or
    // move.
    return ModuleEngine(
        [this, missing] {
          ++loads;
          return std::make_unique<FakeLibrary>(missing);
        },
        std::move(resolve));
  }

  FakeModule module;
  int loads = 0;
};

TEST_F(ModuleEngineTest, HandsTheProjectAndSizeToTheModule) {
  ModuleEngine engine = engineWith();
  EngineProject project;
  project.assetsPath = u"data/assets";
  project.icuDataPath = u"data/icudtl.dat";
  project.appModulePath = u"libapp.so";
  // An empty argument and a two-byte UTF-8 character show that arguments are neither dropped nor
  // altered on the way.
  project.entrypointArguments = {"qor://open", "", "\xc3\xa9"};
  auto controller = engine.createViewController(1920, 1080, project);
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->hasEngine());
  EXPECT_TRUE(controller->hasView());
  EXPECT_EQ(controller->nativeWindow(), reinterpret_cast<void*>(0xABC));
  EXPECT_EQ(module.width, 1920);
  EXPECT_EQ(module.height, 1080);
  EXPECT_EQ(module.assets, "data/assets");
  EXPECT_EQ(module.icu, "data/icudtl.dat");
  EXPECT_EQ(module.module, "libapp.so");
  // The project sets no entrypoint, and the module then receives an empty string rather than a
  // null pointer.
  EXPECT_EQ(module.entrypoint, "");
  EXPECT_EQ(module.argv, (std::vector<std::string>{"qor://open", "", "\xc3\xa9"}));
  // Releasing the controller is what calls the module's destroy function, so this must come before
  // the count is checked. One load served creation, the window query and destruction.
  controller.reset();
  EXPECT_EQ(module.destroyed, 1);
  EXPECT_EQ(loads, 1);
}

TEST_F(ModuleEngineTest, MessagesKeepTheirNativeFormAndCopyDataItsRecord) {
  ModuleEngine engine = engineWith();
  auto controller = engine.createViewController(10, 10, EngineProject{});
  // The trailing zero is part of the data: both bytes must arrive, so the length has to come from
  // the size and not from a terminator.
  const std::byte data[] = {std::byte{'q'}, std::byte{0}};
  WindowMessage m;
  m.kind = MessageKind::CopyData;
  m.window = reinterpret_cast<void*>(0x55);
  m.native = NativeMessage{0x004A, 0, 1234};
  m.copyDataId = 0x402;
  m.copyData = data;
  EXPECT_EQ(controller->handleTopLevelMessage(m), std::optional<std::intptr_t>(1));
  EXPECT_EQ(module.lastMessage.kind, static_cast<uint32_t>(QOR_MESSAGE_COPY_DATA));
  EXPECT_EQ(module.lastMessage.window, reinterpret_cast<void*>(0x55));
  EXPECT_EQ(module.lastMessage.native_id, 0x004Au);
  EXPECT_EQ(module.lastMessage.lparam, 1234);
  EXPECT_EQ(module.lastMessage.copy_data_id, 0x402u);
  EXPECT_EQ(module.lastData, (std::vector<uint8_t>{'q', 0}));

  // The message still refers to the data from before; changing its kind is enough for the engine
  // to leave the record out.
  m.kind = MessageKind::Size;
  EXPECT_EQ(controller->handleTopLevelMessage(m), std::nullopt);
  EXPECT_EQ(module.lastMessage.copy_data, nullptr);  // only copy-data messages carry a record
}

TEST_F(ModuleEngineTest, TheNextFrameCallbackRunsOnce) {
  ModuleEngine engine = engineWith();
  auto controller = engine.createViewController(10, 10, EngineProject{});
  int shown = 0;
  controller->setNextFrameCallback([&shown] { ++shown; });
  ASSERT_NE(module.frameCallback, nullptr);
  // A C function pointer cannot hold the lambda's captures, so the engine's context travels
  // through the user pointer and has to be passed back with the call.
  module.frameCallback(module.frameUser);
  module.frameCallback(module.frameUser);  // a module that calls twice changes nothing
  EXPECT_EQ(shown, 1);
}

TEST_F(ModuleEngineTest, PluginsRegisterThroughTheirRegistrarAndDpiComesFromTheModule) {
  ModuleEngine engine = engineWith();
  auto controller = engine.createViewController(10, 10, EngineProject{});
  engine.registerPlugin("deep_links", controller->registrarForPlugin("deep_links"));
  EXPECT_EQ(module.registered, std::vector<std::string>{"deep_links"});
  EXPECT_EQ(engine.dpiForMonitor(reinterpret_cast<void*>(0x77)), 144u);
  EXPECT_EQ(module.dpiMonitor, reinterpret_cast<void*>(0x77));
}

TEST_F(ModuleEngineTest, TheViewsNativeHandleIsWhatThePlatformCallsIt) {
  std::vector<void*> asked;
  // Maps the module's own handle, 0xABC, to the one the platform uses, 0xDEF.
  ModuleEngine engine = engineWith({}, [&asked](void* native) {
    asked.push_back(native);
    return reinterpret_cast<WindowHandle>(0xDEF);
  });
  auto controller = engine.createViewController(10, 10, EngineProject{});
  // Checked before nativeWindow() is called, so the single lookup took place while the view was
  // being created.
  EXPECT_EQ(asked, std::vector<void*>{reinterpret_cast<void*>(0xABC)});
  EXPECT_EQ(controller->nativeWindow(), reinterpret_cast<void*>(0xDEF));
}

TEST_F(ModuleEngineTest, TheApplicationObjectComesFromTheModule) {
  ModuleEngine engine = engineWith();
  char name[] = "qor_app";
  char link[] = "qor://open";
  // The closing null follows the C convention for argv and is not counted in argc.
  char* argv[] = {name, link, nullptr};
  int argc = 2;
  void* app = engine.createApplication(argc, argv);
  EXPECT_EQ(app, &g_application);
  EXPECT_EQ(module.appArgv, (std::vector<std::string>{"qor_app", "qor://open"}));
  engine.destroyApplication(app);
  EXPECT_EQ(module.appsDestroyed, 1);

  // A loader that yields no library leads to a null application, not a crash.
  ModuleEngine missing([] { return std::unique_ptr<ModuleLibrary>(); });
  EXPECT_EQ(missing.createApplication(argc, argv), nullptr);
}

TEST_F(ModuleEngineTest, AModuleWithoutTheWholeInterfaceGivesNoViewAndIsTriedOnce) {
  // The first two rounds each withhold one symbol. The empty list stands for a complete library
  // whose version is one too high.
  for (auto broken : {std::vector<std::string>{"qor_monitor_dpi"}, std::vector<std::string>{"qor_application_create"},
                      std::vector<std::string>{}}) {
    // The module is shared by all rounds, so the version may change in the last one only; earlier
    // it would hide whether the missing symbol was the reason for the refusal.
    if (broken.empty()) module.version = QOR_HOST_INTERFACE_VERSION + 1;
    loads = 0;
    ModuleEngine engine = engineWith(broken);
    EXPECT_EQ(engine.createViewController(10, 10, EngineProject{}), nullptr);
    // The fallback DPI, not the fake's 144. Asking again after the failed create must not load the
    // library a second time.
    EXPECT_EQ(engine.dpiForMonitor(nullptr), 96u);
    EXPECT_EQ(loads, 1);
  }

  ModuleEngine missing([] { return std::unique_ptr<ModuleLibrary>(); });
  EXPECT_EQ(missing.createViewController(10, 10, EngineProject{}), nullptr);
}

TEST_F(ModuleEngineTest, AFailedCreateGivesNoController) {
  module.createFails = true;
  ModuleEngine engine = engineWith();
  EXPECT_EQ(engine.createViewController(10, 10, EngineProject{}), nullptr);
  // Create returned null, so there is no controller to hand to the module's destroy function.
  EXPECT_EQ(module.destroyed, 0);
}

}  // namespace
}  // namespace qor::host
