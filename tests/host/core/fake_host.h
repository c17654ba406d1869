#pragma once

// Fakes of the host's platform layer and engine. Plain C++, so the same tests
// run in the Linux and the Windows build. Every fake writes what it was asked
// into one shared call list, so tests can check the order across them.

#include "host/core/engine.h"
#include "host/core/host_platform.h"
#include "host/core/win32_window.h"
#include "host/core/window_system.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qor::host::test {

using Calls = std::vector<std::string>;

// Whether `expected` appears in `calls` in that order (other calls may sit between).
inline bool inOrder(const Calls& calls, const std::vector<std::string>& expected) {
  auto it = calls.begin();
  for (const std::string& e : expected) {
    it = std::find(it, calls.end(), e);
    if (it == calls.end()) return false;
    ++it;
  }
  return true;
}

inline bool contains(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

inline WindowHandle fakeHandle(std::uintptr_t value) {
  return reinterpret_cast<WindowHandle>(value);
}

class FakeHostPlatform : public HostPlatform {
 public:
  explicit FakeHostPlatform(Calls& calls) : calls_(calls) {}

  // What the system answers.
  LockState lock = LockState::Created;
  std::optional<std::vector<std::u16string>> arguments = std::vector<std::u16string>{u"C:\\qor\\qor_app.exe"};
  int windowFoundOnLook = 1;  // 0: never found
  WindowHandle runningWindow = fakeHandle(0x5000);
  SendStatus sendStatus = SendStatus::Delivered;
  ShowState runningShowState = ShowState::Normal;
  bool parentConsole = true;
  bool debugger = false;
  bool consoleAllocates = true;
  bool reopenOutWorks = true;
  bool reopenErrWorks = true;
  // How long a look and a send take before they answer (a hung instance
  // makes each look wait out its reply time); sleeps take what they are asked.
  std::chrono::milliseconds lookTakes{0};
  std::chrono::milliseconds sendTakes{0};
  std::chrono::milliseconds now{1000};

  // What it was asked.
  std::u16string lockName;
  int looks = 0;
  std::vector<std::chrono::milliseconds> sleeps;
  std::u16string lookedForClass;
  std::u16string lookedForTitle;
  int sends = 0;
  std::uint32_t sentId = 0;
  std::vector<std::byte> sentData;
  std::chrono::milliseconds sentTimeout{0};
  std::vector<ShowCommand> showCommands;
  std::vector<WindowHandle> foregrounded;
  std::vector<int> duplicatedOnto;

  LockState createInstanceLock(std::u16string_view name) override {
    calls_.push_back("lock");
    lockName = name;
    return lock;
  }
  std::optional<std::vector<std::u16string>> commandLine() override { return arguments; }
  void sleep(std::chrono::milliseconds d) override {
    sleeps.push_back(d);
    now += d;
  }
  std::chrono::milliseconds steadyTime() override { return now; }
  WindowHandle findTopLevelWindow(std::u16string_view className, std::u16string_view title) override {
    calls_.push_back("find window");
    now += lookTakes;
    ++looks;
    lookedForClass = className;
    lookedForTitle = title;
    return windowFoundOnLook != 0 && looks >= windowFoundOnLook ? runningWindow : nullptr;
  }
  SendStatus sendCopyData(WindowHandle window, std::uint32_t id, std::span<const std::byte> data,
                          std::chrono::milliseconds timeout) override {
    calls_.push_back("send");
    ++sends;
    now += std::min(sendTakes, timeout);
    if (window != runningWindow) return SendStatus::Failed;
    sentId = id;
    sentData.assign(data.begin(), data.end());
    sentTimeout = timeout;
    return sendStatus;
  }
  ShowState windowShowState(WindowHandle) override { return runningShowState; }
  void showWindow(WindowHandle, ShowCommand c) override {
    calls_.push_back("show running");
    showCommands.push_back(c);
  }
  void setForegroundWindow(WindowHandle w) override {
    calls_.push_back("foreground");
    foregrounded.push_back(w);
  }
  bool attachParentConsole() override {
    calls_.push_back("attach console");
    return parentConsole;
  }
  bool debuggerAttached() override { return debugger; }
  bool allocateConsole() override {
    calls_.push_back("allocate console");
    return consoleAllocates;
  }
  bool reopenOnConsole(StdStream s) override {
    calls_.push_back(s == StdStream::Out ? "reopen out" : "reopen err");
    return s == StdStream::Out ? reopenOutWorks : reopenErrWorks;
  }
  void duplicateStdoutOnto(int fd) override {
    calls_.push_back("dup onto " + std::to_string(fd));
    duplicatedOnto.push_back(fd);
  }
  void resyncStdStreams() override { calls_.push_back("resync std streams"); }
  void initializeCom() override { calls_.push_back("com init"); }
  void uninitializeCom() override { calls_.push_back("com uninit"); }

  std::string sentText() const {
    std::string s;
    for (std::byte b : sentData) s += static_cast<char>(b);
    return s;
  }

 private:
  Calls& calls_;
};

class FakeViewController;

class FakeEngine : public Engine {
 public:
  explicit FakeEngine(Calls& calls) : calls_(calls) {}

  unsigned dpi = 96;
  WindowHandle viewHandle = fakeHandle(0x7000);  // the native window of the views it creates
  enum class Failure { None, NoController, NoEngine, NoView } failure = Failure::None;
  std::set<std::string> pluginsWithoutRegistrar;

  MonitorHandle askedMonitor = nullptr;
  int createdWidth = 0;
  int createdHeight = 0;
  EngineProject createdProject;
  std::vector<std::string> registered;  // plugin names, in order
  int liveControllers = 0;
  FakeViewController* controller = nullptr;  // the last one created, while it lives

  std::unique_ptr<ViewController> createViewController(int width, int height, const EngineProject& project) override;
  unsigned dpiForMonitor(MonitorHandle monitor) override {
    askedMonitor = monitor;
    return dpi;
  }
  void resyncOutputStreams() override { calls_.push_back("resync engine streams"); }
  void registerPlugin(std::string_view name, PluginRegistrar registrar) override {
    calls_.push_back("register " + std::string(name));
    if (registrar) registered.emplace_back(name);
  }

  Calls& calls() { return calls_; }

 private:
  Calls& calls_;
};

class FakeViewController : public ViewController {
 public:
  FakeViewController(FakeEngine& engine, bool hasEngine, bool hasView)
      : view(engine.viewHandle), engine_(engine), hasEngine_(hasEngine), hasView_(hasView) {
    ++engine_.liveControllers;
    engine_.controller = this;
  }
  ~FakeViewController() override {
    engine_.calls().push_back("controller destroyed");
    --engine_.liveControllers;
    if (engine_.controller == this) engine_.controller = nullptr;
  }

  WindowHandle view;
  std::map<MessageKind, std::intptr_t> takes;  // messages the engine handles, with their results
  std::vector<MessageKind> seen;
  std::vector<std::byte> copyData;  // the payload of the last CopyData message
  std::function<void()> frameCallback;
  int redraws = 0;
  int fontReloads = 0;

  bool hasEngine() const override { return hasEngine_; }
  bool hasView() const override { return hasView_; }
  WindowHandle nativeWindow() const override { return hasView_ ? view : nullptr; }
  std::optional<std::intptr_t> handleTopLevelMessage(const WindowMessage& m) override {
    seen.push_back(m.kind);
    if (m.kind == MessageKind::CopyData) copyData.assign(m.copyData.begin(), m.copyData.end());
    if (auto it = takes.find(m.kind); it != takes.end()) return it->second;
    return std::nullopt;
  }
  void setNextFrameCallback(std::function<void()> cb) override {
    engine_.calls().push_back("set next frame callback");
    frameCallback = std::move(cb);
  }
  void forceRedraw() override {
    engine_.calls().push_back("force redraw");
    ++redraws;
  }
  void reloadSystemFonts() override { ++fontReloads; }
  PluginRegistrar registrarForPlugin(std::string_view name) override {
    engine_.calls().push_back("registrar " + std::string(name));
    if (engine_.pluginsWithoutRegistrar.count(std::string(name))) return nullptr;
    return &registrarToken_;
  }

  // The engine draws a frame: the next-frame callback runs once.
  void drawFrame() {
    std::function<void()> cb = std::move(frameCallback);
    frameCallback = nullptr;
    if (cb) cb();
  }

 private:
  FakeEngine& engine_;
  bool hasEngine_;
  bool hasView_;
  int registrarToken_ = 0;
};

inline std::unique_ptr<ViewController> FakeEngine::createViewController(int width, int height,
                                                                        const EngineProject& project) {
  calls_.push_back("create controller");
  createdWidth = width;
  createdHeight = height;
  createdProject = project;
  if (failure == Failure::NoController) return nullptr;
  return std::make_unique<FakeViewController>(*this, failure != Failure::NoEngine, failure != Failure::NoView);
}

// A window system whose windows are numbers. The frame is 8 px left, right
// and bottom and 32 px on top at 96 DPI, scaled with the DPI.
class FakeWindowSystem : public WindowSystem {
 public:
  explicit FakeWindowSystem(Calls& calls) : calls_(calls) {}

  struct Created {
    std::u16string className;
    std::u16string title;
    Point origin;
    Size size;
  };

  // What the system answers.
  MonitorHandle monitor = fakeHandle(0x900);
  bool createFails = false;
  bool nonClientScaling = true;
  unsigned windowDpi = 96;
  Size client{1264, 681};
  std::optional<std::uint32_t> appsUseLightTheme;
  std::function<void()> duringLoop;  // what happens while the loop runs

  // What it was asked.
  int classRegistrations = 0;
  int classUnregistrations = 0;
  std::optional<Point> monitorAskedAt;
  std::vector<Created> created;
  std::vector<WindowHandle> destroyed;
  std::vector<WindowHandle> nonClientScaled;
  std::vector<MessageKind> defaulted;
  std::optional<Size> minTrackSize;
  std::optional<Rect> quietRect;
  std::vector<std::pair<WindowHandle, WindowHandle>> parents;  // child, parent
  std::vector<std::pair<WindowHandle, Rect>> moves;
  std::vector<WindowHandle> focused;
  std::vector<ShowCommand> shows;
  std::vector<int> quits;
  std::vector<std::pair<std::u16string, std::u16string>> registryReads;
  std::vector<std::pair<std::uint32_t, bool>> attributes;
  bool visible = false;
  std::map<WindowHandle, Win32Window*> owners;

  bool registerWindowClass(std::u16string_view) override {
    calls_.push_back("register class");
    ++classRegistrations;
    return true;
  }
  void unregisterWindowClass(std::u16string_view) override {
    calls_.push_back("unregister class");
    ++classUnregistrations;
  }
  MonitorHandle monitorNearest(Point p) override {
    monitorAskedAt = p;
    return monitor;
  }
  WindowHandle createTopLevelWindow(std::u16string_view className, std::u16string_view title, Point origin, Size size,
                                    Win32Window& owner) override {
    calls_.push_back("create window");
    created.push_back(Created{std::u16string(className), std::u16string(title), origin, size});
    if (createFails) return nullptr;
    const WindowHandle h = fakeHandle(0x100 + created.size());
    owners[h] = &owner;
    owner.attachHandle(h);
    return h;
  }
  void destroyWindow(WindowHandle h) override {
    calls_.push_back("destroy window");
    destroyed.push_back(h);
    // Like the system: the window gets its destroy message while it goes.
    if (auto it = owners.find(h); it != owners.end()) {
      Win32Window* owner = it->second;
      owners.erase(it);
      WindowMessage m;
      m.kind = MessageKind::Destroy;
      m.window = h;
      owner->dispatch(m);
    }
  }
  bool enableNonClientDpiScaling(WindowHandle h) override {
    nonClientScaled.push_back(h);
    return nonClientScaling;
  }
  std::intptr_t defaultProcedure(const WindowMessage& m) override {
    defaulted.push_back(m.kind);
    if (m.kind == MessageKind::Close) destroyWindow(m.window);
    return 0;
  }
  unsigned dpiForWindow(WindowHandle) override { return windowDpi; }
  Rect adjustForFrame(WindowHandle, Rect c, unsigned dpi) override {
    const int side = scaleForDpi(8, dpi);
    const int top = scaleForDpi(32, dpi);
    return Rect{c.left - side, c.top - top, c.right + side, c.bottom + side};
  }
  void setMinimumTrackSize(const WindowMessage&, Size s) override { minTrackSize = s; }
  void setWindowRectQuietly(WindowHandle, Rect r) override { quietRect = r; }
  Size clientSize(WindowHandle) override { return client; }
  void setParent(WindowHandle child, WindowHandle parent) override { parents.emplace_back(child, parent); }
  void moveWindow(WindowHandle w, Rect r, bool repaint) override {
    if (repaint) moves.emplace_back(w, r);
  }
  void setFocus(WindowHandle w) override { focused.push_back(w); }
  bool showWindow(WindowHandle, ShowCommand c) override {
    calls_.push_back("show window");
    shows.push_back(c);
    const bool was = visible;
    visible = true;
    return was;
  }
  void postQuit(int code) override {
    calls_.push_back("post quit");
    quits.push_back(code);
  }
  void runMessageLoop() override {
    calls_.push_back("message loop");
    if (duringLoop) duringLoop();
  }
  std::optional<std::uint32_t> readCurrentUserDword(std::u16string_view key, std::u16string_view value) override {
    calls_.push_back("read theme");
    registryReads.emplace_back(key, value);
    return appsUseLightTheme;
  }
  void setWindowManagerAttribute(WindowHandle, std::uint32_t attribute, bool value) override {
    attributes.emplace_back(attribute, value);
  }

  // Sends a message to the window's object the way the window procedure does.
  std::intptr_t send(WindowHandle h, WindowMessage m) {
    m.window = h;
    return owners.at(h)->dispatch(m);
  }

 private:
  Calls& calls_;
};

inline WindowMessage message(MessageKind kind) {
  WindowMessage m;
  m.kind = kind;
  return m;
}

}  // namespace qor::host::test
