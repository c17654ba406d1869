// The real program, twice: a second start with a link hands it to the first
// and exits with 0; any other second start opens a window of its own.
#include "host/core/host_constants.h"
#include "host/platform_linux/instance_client.h"
#include "host/platform_linux/instance_protocol.h"
#include "tests/support/harness/test_helpers.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace qor::host {
namespace {

using namespace std::chrono_literals;

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(home.isValid());
    env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // This process looks at the same socket as the programs it starts.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  }

  void TearDown() override {
    for (auto& p : started) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    }
  }

  QProcess& start(const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QStringLiteral(QOR_APP_BINARY), args);
    EXPECT_TRUE(p->waitForStarted(10000));
    started.push_back(std::move(p));
    return *started.back();
  }

  // Everything the program wrote so far (the event loop must run to collect it).
  QString& output(QProcess& p) {
    QString& out = outputs[&p];
    out += QString::fromLocal8Bit(p.readAll());
    return out;
  }

  bool waitForOutput(QProcess& p, const QString& text, int ms = 20000) {
    return test::waitUntil([&] { return output(p).contains(text); }, ms);
  }

  // The running instance answers for its window.
  bool windowIsUp() {
    ipc::InstanceClient client;
    return client.findWindow(ipc::socketPathFor(kInstanceLockName), kWindowClassName, kWindowTitle, 500ms);
  }

  QProcess& startInstance() {
    QProcess& first = start({});
    EXPECT_TRUE(waitForOutput(first, QStringLiteral("[QOR] started with 0 arguments")));
    EXPECT_TRUE(test::waitUntil([&] { return windowIsUp(); }, 20000));
    return first;
  }

  QTemporaryDir runtime;
  QTemporaryDir home;
  QProcessEnvironment env;
  std::vector<std::unique_ptr<QProcess>> started;
  std::map<QProcess*, QString> outputs;
};

TEST_F(SingleInstanceTest, ALinkGoesToTheRunningInstanceAndTheSecondStartExitsWithZero) {
  QProcess& first = startInstance();

  QProcess& second = start({QStringLiteral("qor://open?route=%2Fmail")});
  ASSERT_TRUE(test::waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_FALSE(output(second).contains(QStringLiteral("[QOR] started")));  // the app never started there

  EXPECT_TRUE(waitForOutput(first, QStringLiteral("[DeepLink] received: qor://open")));
  EXPECT_EQ(first.state(), QProcess::Running);

  // The capitalised scheme is a link too.
  QProcess& third = start({QStringLiteral("QOR://open?route=%2Fteam")});
  ASSERT_TRUE(test::waitUntil([&] { return third.state() == QProcess::NotRunning; }, 20000));
  EXPECT_EQ(third.exitCode(), 0);
  EXPECT_TRUE(
      test::waitUntil([&] { return output(first).count(QStringLiteral("[DeepLink] received: qor://open")) == 2; }));

  // A link the app has no route for: the two lines of its refusal, and nothing of its query.
  QProcess& fourth = start({QStringLiteral("qor://nowhere/x?code=s3cret")});
  ASSERT_TRUE(test::waitUntil([&] { return fourth.state() == QProcess::NotRunning; }, 20000));
  EXPECT_TRUE(waitForOutput(first, QStringLiteral("no route handler for qor://nowhere/x")));
  test::waitUntil([] { return false; }, 200);
  const QStringList lines = output(first).split(QLatin1Char('\n')).filter(QStringLiteral("[DeepLink]"));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("[DeepLink] received: qor://open"),
                                QStringLiteral("[DeepLink] received: qor://open"),
                                QStringLiteral("[DeepLink] received: qor://nowhere/x"),
                                QStringLiteral("[DeepLink] no route handler for qor://nowhere/x")}));
}

// The link is handed over before the toolkit starts: a second start that
// could not reach any display (X without a server, where starting the
// toolkit aborts) still forwards it and exits with 0.
TEST_F(SingleInstanceTest, ASecondStartForwardsItsLinkWithoutStartingTheToolkit) {
  QProcess& first = startInstance();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  QProcess& second = start({QStringLiteral("qor://open?route=%2Fmail")});
  ASSERT_TRUE(test::waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << output(second).toStdString();
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(waitForOutput(first, QStringLiteral("[DeepLink] received: qor://open")));
}

TEST_F(SingleInstanceTest, ALinkOf100KbGoesToTheRunningInstanceToo) {
  QProcess& first = startInstance();
  QProcess& second = start({QStringLiteral("qor://open?route=%2Fmail&x=") + QString(100 * 1024, QLatin1Char('a'))});
  ASSERT_TRUE(test::waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_FALSE(output(second).contains(QStringLiteral("[QOR] started"))) << "no second window";
  EXPECT_TRUE(waitForOutput(first, QStringLiteral("[DeepLink] received: qor://open")));
}

TEST_F(SingleInstanceTest, ASchemeAloneOrALinkAmongTwoArgumentsOpensASecondWindow) {
  QProcess& first = startInstance();

  QProcess& bare = start({QStringLiteral("qor:")});
  EXPECT_TRUE(waitForOutput(bare, QStringLiteral("[QOR] started with 1 arguments")));
  EXPECT_EQ(bare.state(), QProcess::Running);

  QProcess& two = start({QStringLiteral("qor://open?route=%2Fmail"), QStringLiteral("--x")});
  EXPECT_TRUE(waitForOutput(two, QStringLiteral("[QOR] started with 2 arguments")));
  EXPECT_EQ(two.state(), QProcess::Running);

  EXPECT_FALSE(output(first).contains(QStringLiteral("[DeepLink]")));
}

TEST_F(SingleInstanceTest, WithoutARunningInstanceALinkStartsAFullInstanceThatLaterTakesLinks) {
  QProcess& first = start({QStringLiteral("qor://open?route=%2Fmail")});
  EXPECT_TRUE(waitForOutput(first, QStringLiteral("[QOR] started with 1 arguments")));
  ASSERT_TRUE(test::waitUntil([&] { return windowIsUp(); }, 20000));

  QProcess& second = start({QStringLiteral("qor://open?route=%2Fstandings")});
  ASSERT_TRUE(test::waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(waitForOutput(first, QStringLiteral("[DeepLink] received: qor://open")));
}

}  // namespace
}  // namespace qor::host
