// The main window under Qt with the real app module loaded into this process.
#include "host/core/engine_window.h"
#include "host/core/host_constants.h"
#include "host/core/module_engine.h"
#include "host/platform_linux/linux_module_library.h"
#include "host/platform_linux/qt_window_system.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace qor::host {
namespace {

QStringList* g_messages = nullptr;

void captureMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (g_messages) g_messages->append(text);
}

// Whether the window's first showing already had the app's root view in it.
class ShowProbe final : public QObject {
 public:
  bool shown = false;
  bool rootViewWasThere = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !shown) {
      shown = true;
      rootViewWasThere = watched->findChild<QWidget*>(QStringLiteral("qor-app")) != nullptr;
    }
    return false;
  }
};

class QtEngineWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_messages = &messages;
    previousHandler = qInstallMessageHandler(captureMessage);
  }
  void TearDown() override {
    // Work the module started after its first frame (the kit catalogue parses on a worker
    // thread) finishes before the test ends, so no task is left suspended at exit.
    QThreadPool::globalInstance()->waitForDone(10000);
    test::pumpEvents();
    qInstallMessageHandler(previousHandler);
    g_messages = nullptr;
  }

  QWidget* topLevel() const { return static_cast<QWidget*>(window.handle()); }

  QStringList messages;
  QtMessageHandler previousHandler = nullptr;
  QtWindowSystem windows;
  ModuleEngine engine{[] { return openLibraryBesideExecutable(u"" QOR_APP_MODULE); }, &QtWindowSystem::viewWindowOf};
  EngineProject project = [] {
    EngineProject p;
    p.entrypointArguments = {"qor://open?route=%2Fmail"};
    return p;
  }();
  EngineWindow window{windows, engine, project};
};

TEST_F(QtEngineWindowTest, ShowsOnlyOnceTheModuleHasDrawnAndGivesItTheWholeClientArea) {
  ASSERT_TRUE(window.create(kWindowTitle, kWindowOrigin, kWindowSize));
  QWidget* top = topLevel();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->windowTitle(), QStringLiteral("Qorvane Dizuro"));
  EXPECT_FALSE(top->isVisible());
  EXPECT_EQ(top->minimumSize(), QSize(600, 500));
  EXPECT_TRUE(messages.contains(QStringLiteral("[QOR] started with 1 arguments")));
  ShowProbe probe;
  top->installEventFilter(&probe);

  ASSERT_TRUE(test::waitUntil([&] { return top->isVisible(); }));
  // Not an empty frame while start-up still waits for its loads: the root view's first one.
  EXPECT_TRUE(probe.rootViewWasThere);
  auto* view = static_cast<QWidget*>(window.childContent());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->objectName(), QStringLiteral("host-view"));
  EXPECT_EQ(view->parentWidget(), top);
  EXPECT_EQ(view->geometry(), QRect(QPoint(0, 0), top->size()));

  top->resize(900, 700);
  ASSERT_TRUE(test::waitUntil([&] { return view->size() == QSize(900, 700); }));
}

TEST_F(QtEngineWindowTest, TheDeepLinkPluginTakesAForwardedLinkAndNothingElse) {
  ASSERT_TRUE(window.create(kWindowTitle, kWindowOrigin, kWindowSize));
  const WindowHandle found = windows.find(kWindowClassName, kWindowTitle);
  ASSERT_EQ(found, window.handle());

  const char link[] = "qor://open?route=%2Fmail";  // with its NUL
  const auto record = std::as_bytes(std::span(link, sizeof(link)));
  EXPECT_EQ(windows.deliverCopyData(found, QOR_DEEP_LINK_COPY_DATA_ID, record), 1);
  EXPECT_EQ(windows.deliverCopyData(found, 0x401, record), 0);
  EXPECT_EQ(windows.deliverCopyData(found, QOR_DEEP_LINK_COPY_DATA_ID, record.first(sizeof(link) - 1)), 0);
  // The record that was taken reaches the app's deep links, logged without its query.
  ASSERT_TRUE(test::waitUntil([&] { return !messages.filter(QStringLiteral("[DeepLink] received")).isEmpty(); }));
  for (const QString& line : messages.filter(QStringLiteral("[DeepLink]")))
    EXPECT_FALSE(line.contains(QLatin1Char('?'))) << line.toStdString();
}

TEST_F(QtEngineWindowTest, ClosingDestroysTheViewAndTheWindow) {
  ASSERT_TRUE(window.create(kWindowTitle, kWindowOrigin, kWindowSize));
  window.setQuitOnClose(true);
  QPointer<QWidget> top = topLevel();
  QPointer<QWidget> view = static_cast<QWidget*>(window.childContent());
  ASSERT_TRUE(test::waitUntil([&] { return top->isVisible(); }));

  top->close();
  EXPECT_EQ(window.handle(), nullptr);
  EXPECT_EQ(window.viewController(), nullptr);
  EXPECT_TRUE(view.isNull());
  ASSERT_TRUE(test::waitUntil([&] { return top.isNull(); }));
  EXPECT_EQ(windows.find(kWindowClassName, kWindowTitle), nullptr);
}

}  // namespace
}  // namespace qor::host
