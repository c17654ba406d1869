// The application object the Linux host gets from the module, in a process of
// its own: nothing else may create the application object first.
#include "host/core/module_engine.h"
#include "host/platform_linux/linux_module_library.h"

#include <QApplication>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

namespace qor::host {
namespace {

QStringList* g_messages = nullptr;

void captureMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (g_messages) g_messages->append(text);
}

// Delivers events until `done` holds or the turns run out.
template <class F>
bool pumpUntil(F done) {
  for (int turn = 0; turn < 1000 && !done(); ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

TEST(ModuleApplication, AnErrorThrownFromASlotIsLoggedAndTheAppGoesOn) {
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  EXPECT_TRUE(QCoreApplication::instance()->inherits("qor::QorApplication"));

  QStringList messages;
  g_messages = &messages;
  const QtMessageHandler previous = qInstallMessageHandler(captureMessage);

  QObject sender;
  QObject receiver;
  int delivered = 0;
  // Queued: the slot runs inside the event loop's delivery, where nothing of the app would catch.
  QObject::connect(
      &sender, &QObject::objectNameChanged, &receiver, [] { throw std::runtime_error("the slot failed"); },
      Qt::QueuedConnection);
  QObject::connect(
      &sender, &QObject::objectNameChanged, &receiver, [] { throw 42; }, Qt::QueuedConnection);
  QObject::connect(
      &sender, &QObject::objectNameChanged, &receiver, [&delivered] { ++delivered; }, Qt::QueuedConnection);
  sender.setObjectName(QStringLiteral("first"));
  EXPECT_TRUE(pumpUntil([&] { return delivered == 1; }));
  sender.setObjectName(QStringLiteral("second"));
  EXPECT_TRUE(pumpUntil([&] { return delivered == 2; }));

  qInstallMessageHandler(previous);
  g_messages = nullptr;
  EXPECT_EQ(messages.filter(QStringLiteral("[QOR] Qt error: the slot failed")).size(), 2);
  EXPECT_EQ(messages.filter(QStringLiteral("[QOR] Qt error:")).size(), 4);
}

TEST(ModuleApplication, ThereIsOnlyOne) {
  ModuleEngine again([] { return openLibraryBesideExecutable(u"" QOR_APP_MODULE); });
  int argc = 1;
  char name[] = "again";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(again.createApplication(argc, argv), nullptr);
}

}  // namespace
}  // namespace qor::host

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qor::host::ModuleEngine engine([] { return qor::host::openLibraryBesideExecutable(u"" QOR_APP_MODULE); });
  void* app = engine.createApplication(argc, argv);
  if (!app) {
    std::fprintf(stderr, "the module gave no application object\n");
    return 1;
  }
  const int code = RUN_ALL_TESTS();
  engine.destroyApplication(app);
  return code;
}
