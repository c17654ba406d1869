#include "app/main/view_controller.h"

#include "app/main/app_entry.h"
#include "app/main/app_root.h"
#include "app/main/error_hooks.h"
#include "app/main/view_controller_deep_links.h"
#include "lib/base/log.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <cmath>
#include <string_view>

namespace qor {

namespace {

// A host that is not itself a Qt program leaves the application object to the module.
bool ensureApplication() {
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "qor_app";
    static char* argv[] = {name, nullptr};
    // Lives as long as the process: widgets of the app outlive any point where it could go.
    new QorApplication(argc, argv);
  }
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Sees the paint events of the view while a next-frame callback waits. A frame
// counts once it shows the app's root view: the empty container that start-up
// fills is no frame of the app, and a window shown with it would stay blank
// until start-up is done.
class FrameWatcher final : public QObject {
 public:
  FrameWatcher(QWidget* view, ViewController& controller) : view_(view), controller_(controller) {}

  void setRoot(AppRoot* root) { root_ = root; }
  // The app's root view is in place.
  bool hasRootView() const { return root_ && root_->content(); }

  void arm() {
    if (!armed_) qApp->installEventFilter(this);
    armed_ = true;
  }
  void disarm() {
    if (armed_) qApp->removeEventFilter(this);
    armed_ = false;
  }
  ~FrameWatcher() override { disarm(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!view_ || !watched->isWidgetType()) return false;
    if (event->type() == QEvent::Paint && showsTheApp(static_cast<QWidget*>(watched))) {
      disarm();
      controller_.framePainted();
    } else if (event->type() == QEvent::ChildAdded && watched == root_.data()) {
      // The root view arrives: its frame is due once it is in place.
      QMetaObject::invokeMethod(
          this, [this] { controller_.forceRedraw(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool showsTheApp(const QWidget* widget) const {
    const QWidget* shown = root_ ? root_->content() : view_.data();
    return shown && (widget == shown || shown->isAncestorOf(widget));
  }

  QPointer<QWidget> view_;
  QPointer<AppRoot> root_;
  ViewController& controller_;
  bool armed_ = false;
};

class HostedView final : public QWidget {
 public:
  HostedView() {
    setObjectName(QStringLiteral("host-view"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  ~HostedView() override { delete watcher; }

  FrameWatcher* watcher = nullptr;
};

}  // namespace

std::unique_ptr<ViewController> ViewController::create(QSize size, EngineProjectInfo project) {
  if (!project.entrypoint.isEmpty()) {
    log(u"QOR", QStringLiteral("the module has no entry point named %1").arg(project.entrypoint));
    return nullptr;
  }
  if (!ensureApplication()) return nullptr;

  auto* view = new HostedView;
  std::unique_ptr<ViewController> controller(new ViewController(std::move(project), view));
  view->watcher = new FrameWatcher(view, *controller);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double ratio = screen ? screen->devicePixelRatio() : 1.0;
  view->resize(static_cast<int>(std::lround(size.width() / ratio)),
               static_cast<int>(std::lround(size.height() / ratio)));
  std::unique_ptr<QWidget> root = appEntry(controller->project_.arguments, view->size(), ratio);
  view->watcher->setRoot(qobject_cast<AppRoot*>(root.get()));
  view->layout()->addWidget(root.release());
  // The native window exists from here on; its handle is what the host attaches.
  controller->nativeWindow_ = view->winId();
  return controller;
}

ViewController::ViewController(EngineProjectInfo project, QWidget* view) : project_(std::move(project)), view_(view) {}

ViewController::~ViewController() {
  delete view_.data();
}

void ViewController::addTopLevelMessageDelegate(MessageDelegate delegate) {
  delegates_.push_back(std::move(delegate));
}

std::optional<std::intptr_t> ViewController::handleTopLevelMessage(const qor_window_message& message) {
  for (const MessageDelegate& d : delegates_) {
    if (const auto result = d(message)) return result;
  }
  return std::nullopt;
}

void ViewController::setNextFrameCallback(std::function<void()> callback) {
  frameCallback_ = std::move(callback);
  if (auto* view = static_cast<HostedView*>(view_.data()); view && frameCallback_) view->watcher->arm();
}

void ViewController::framePainted() {
  if (auto* view = static_cast<HostedView*>(view_.data())) view->watcher->disarm();
  if (!frameCallback_ || !view_) return;
  std::function<void()> callback = std::move(frameCallback_);
  frameCallback_ = nullptr;
  // After the frame: the rest of the view paints first, and the host may show its window from here.
  QMetaObject::invokeMethod(
      view_.data(), [callback] { callback(); }, Qt::QueuedConnection);
}

void ViewController::forceRedraw() {
  QWidget* view = view_.data();
  if (!view) return;
  view->update();
  // A view in a hidden window draws nothing until the host shows it, which it
  // does at the frame. So there the frame is the root view in place: the host
  // shows the window and its first paint is the app's first frame. Drawing it
  // offscreen first would paint the whole window twice before anyone sees it.
  QMetaObject::invokeMethod(
      view,
      [this, view] {
        if (!view->isVisible() && static_cast<HostedView*>(view)->watcher->hasRootView()) framePainted();
      },
      Qt::QueuedConnection);
}

void ViewController::reloadSystemFonts() {
  QWidget* view = view_.data();
  if (!view) return;
  // Qt 6.4 has no public call to rescan the installed fonts; what it can do is
  // drop every cached font resolution and layout of the view and repaint it.
  QEvent change(QEvent::ApplicationFontChange);
  QCoreApplication::sendEvent(view, &change);
  for (QWidget* child : view->findChildren<QWidget*>()) QCoreApplication::sendEvent(child, &change);
  view->update();
}

qor_plugin_registrar* ViewController::registrar(const char* pluginName) {
  if (!pluginName) return nullptr;
  const std::string name(pluginName);
  bool known = false;
  for (std::string_view k : abi::kPluginRegistrationOrder) known = known || k == name;
  if (!known) return nullptr;
  auto& slot = registrars_[name];
  if (!slot) slot.reset(new qor_plugin_registrar{name, this, false});
  return slot.get();
}

void ViewController::registerPlugin(qor_plugin_registrar& registrar) {
  if (registrar.registered) return;
  registrar.registered = true;
  if (registrar.name == QOR_PLUGIN_DEEP_LINKS) {
    addTopLevelMessageDelegate([](const qor_window_message& m) -> std::optional<std::intptr_t> {
      if (m.kind != QOR_MESSAGE_COPY_DATA) return std::nullopt;
      const auto link = forwardedLinkFromCopyData(m.copy_data_id, m.copy_data, m.copy_data_size);
      if (!link) return std::nullopt;
      deliverForwardedLink(*link);
      return 1;  // the record was taken
    });
  }
  // The other plugins' native sides are Qt's own (multimedia, drag and drop,
  // desktop services, ...), which the app reaches directly: nothing to hook up.
}

#if !defined(_WIN32)
std::uint32_t monitorDpi(void* monitor) {
  // The Linux host shares this process's toolkit: its monitors are the screens.
  for (const QScreen* s : QGuiApplication::screens()) {
    if (s == monitor) return static_cast<std::uint32_t>(std::lround(96.0 * s->devicePixelRatio()));
  }
  return 96;
}
#endif

}  // namespace qor
