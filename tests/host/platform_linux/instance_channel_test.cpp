// The Linux instance lock and the link messages over its local socket, in-process.
#include "host/core/host_constants.h"
#include "host/platform_linux/instance_client.h"
#include "host/platform_linux/instance_protocol.h"
#include "host/platform_linux/instance_server.h"
#include "tests/support/harness/test_helpers.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace qor::host {
namespace {

using namespace std::chrono_literals;

// Plays the running instance's windows for the server and records what a client's requests lead
// to. It has one window, and the server is given a pointer to this object in SetUp.
class FakeDirectory final : public ipc::WindowDirectory {
 public:
  // A marker that is compared but not dereferenced.
  WindowHandle window = reinterpret_cast<WindowHandle>(0x42);
  ShowState state = ShowState::Maximized;
  std::u16string askedClass, askedTitle;
  int deliveries = 0;
  std::uint32_t id = 0;
  std::vector<std::byte> data;
  std::vector<ShowCommand> shows;
  int fronts = 0;

  WindowHandle find(std::u16string_view c, std::u16string_view t) override {
    // The views are copied into strings, as the text behind them may not outlive the call.
    askedClass = c;
    askedTitle = t;
    // Matches on the title alone; the class is recorded for the test to check.
    return t == kWindowTitle ? window : nullptr;
  }
  bool contains(WindowHandle w) override { return w == window; }
  std::intptr_t deliverCopyData(WindowHandle, std::uint32_t i, std::span<const std::byte> d) override {
    ++deliveries;
    id = i;
    data.assign(d.begin(), d.end());
    return 1;
  }
  ShowState showState(WindowHandle) override { return state; }
  void show(WindowHandle, ShowCommand c) override { shows.push_back(c); }
  void bringToFront(WindowHandle) override { ++fronts; }
};

// Gives each test a runtime folder of its own, so its sockets cannot meet those of a real instance
// or of another test.
class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.isValid());
    // Must be set before socketPathFor, which derives the path from this folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    path = ipc::socketPathFor(kInstanceLockName);
    ASSERT_FALSE(path.isEmpty());
    server.setDirectory(&directory);
  }

  // Runs blocking client calls on a thread of their own while this one serves.
  void onClientThread(std::function<void()> work) {
    // The client's calls block until the server answers, and the server answers from this thread's
    // event loop. Run on one thread, they would wait for each other until the timeout. Callers may
    // capture locals by reference because this waits for the thread to finish.
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    thread->start();
    ASSERT_TRUE(test::waitUntil([&] { return thread->isFinished(); }, 10000));
    thread->wait();
  }

  // Sends raw bytes as a client would; true when the server hung up on them.
  bool serverHangsUpOn(const QByteArray& bytes) {
    // If no connection comes about, the result is false, so a server that cannot be reached does
    // not count as one that hung up.
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!test::waitUntil([&] { return socket.state() == QLocalSocket::ConnectedState; })) return false;
    socket.write(bytes);
    return test::waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 3000);
  }

  // Order matters at the end of a test: the server goes first, while the directory it points to
  // and the folder holding its socket still exist.
  QTemporaryDir runtime;
  QString path;
  FakeDirectory directory;
  ipc::InstanceServer server;
};

TEST_F(InstanceChannelTest, TheSocketLivesInThisUsersPrivateFolderUnderTheLocksName) {
  EXPECT_EQ(path,
            runtime.path() + QStringLiteral("/QorvaneVideziVazave.qor_app.instance-") + QString::number(getuid()));

  // A runtime folder others may enter is not used; the private fallback goes under the temp folder.
  QTemporaryDir temp;
  // Read before it is overwritten, so the last line of the test can put it back.
  const QByteArray oldTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(temp.path()));
  // Created after TMPDIR was changed, so this folder lies inside temp.
  QTemporaryDir open;
  QFile::setPermissions(open.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadOther | QFileDevice::ExeOther);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
  EXPECT_EQ(ipc::privateSocketFolder(), temp.path() + QStringLiteral("/qor_app-") + QString::number(getuid()));

  // A fallback folder someone opened up is refused.
  QFile::setPermissions(ipc::privateSocketFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner | QFileDevice::ExeGroup);
  // Entry for the group, without read or write, is enough for a refusal. The empty result means
  // there is no folder to use.
  EXPECT_EQ(ipc::privateSocketFolder(), QString());
  qputenv("TMPDIR", oldTemp);
}

TEST_F(InstanceChannelTest, TheFirstListenerHoldsTheLockAndALeftoverSocketIsReplaced) {
  EXPECT_EQ(server.listen(path), LockState::Created);
  ipc::InstanceServer second;
  // A socket with a live listener is not taken over: the second server learns that the lock is
  // held and does not listen.
  EXPECT_EQ(second.listen(path), LockState::AlreadyExisted);
  EXPECT_FALSE(second.isListening());

  // A socket file that nobody listens on, as a crashed instance leaves it.
  const QString stale = path + QStringLiteral("-stale");
  // Plain socket calls are used because bind creates the file and closing the descriptor leaves it
  // behind, whereas QLocalServer removes its file on close.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // One byte less than the array is copied, so the zeroed last byte still ends the path.
  std::strncpy(addr.sun_path, QFile::encodeName(stale).constData(), sizeof(addr.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ::close(fd);
  ipc::InstanceServer third;
  EXPECT_EQ(third.listen(stale), LockState::Created);
}

TEST_F(InstanceChannelTest, ASecondStartFindsTheWindowHandsOverTheLinkAndBringsItForward) {
  ASSERT_EQ(server.listen(path), LockState::Created);
  // The NUL is appended as a character and so counts in size(): the record that is sent includes
  // it.
  const std::string link = std::string("qor://open?route=%2Fmail") + '\0';
  // The starting values differ from the expected ones, so a step the client does not reach cannot
  // pass unnoticed.
  bool found = false;
  SendStatus status = SendStatus::Failed;
  ShowState state = ShowState::Normal;
  onClientThread([&] {
    ipc::InstanceClient client;
    found = client.findWindow(path, kWindowClassName, kWindowTitle, 2000ms);
    if (!found) return;
    status = client.sendCopyData(0x402, std::as_bytes(std::span(link.data(), link.size())), 2000ms);
    state = client.showState(2000ms);
    // This and the next call take no timeout and return no result here, so they may still be on
    // their way when the client's thread ends.
    client.show(ShowCommand::Restore);
    client.setForeground();
  });
  EXPECT_TRUE(found);
  EXPECT_EQ(directory.askedClass, kWindowClassName);
  EXPECT_EQ(status, SendStatus::Delivered);
  EXPECT_EQ(directory.id, 0x402u);
  EXPECT_EQ(directory.data.size(), link.size());
  EXPECT_EQ(std::memcmp(directory.data.data(), link.data(), link.size()), 0);
  EXPECT_EQ(state, ShowState::Maximized);
  // Bringing the window forward was sent last on the same stream, so once it has arrived the show
  // command before it has been recorded too.
  ASSERT_TRUE(test::waitUntil([&] { return directory.fronts == 1; }));
  EXPECT_EQ(directory.shows, std::vector<ShowCommand>{ShowCommand::Restore});
}

TEST_F(InstanceChannelTest, ALongLinkArrivesWholeThroughTheSocket) {
  ASSERT_EQ(server.listen(path), LockState::Created);
  // 100 KB fills the socket's buffer: the instance reads it as its loop turns.
  const std::string link = "qor://open?x=" + std::string(100 * 1024, 'a') + '\0';
  SendStatus status = SendStatus::Failed;
  onClientThread([&] {
    ipc::InstanceClient client;
    if (client.findWindow(path, kWindowClassName, kWindowTitle, 2000ms))
      status = client.sendCopyData(0x402, std::as_bytes(std::span(link.data(), link.size())), 2000ms);
  });
  EXPECT_EQ(status, SendStatus::Delivered);
  // A single delivery shows that the pieces are put together before the window gets them.
  EXPECT_EQ(directory.deliveries, 1);
  // Must hold before memcmp, which would otherwise read past the shorter buffer.
  ASSERT_EQ(directory.data.size(), link.size());
  EXPECT_EQ(std::memcmp(directory.data.data(), link.data(), link.size()), 0);
}

TEST_F(InstanceChannelTest, AWindowWithAnotherTitleIsNotFound) {
  ASSERT_EQ(server.listen(path), LockState::Created);
  // Starts as true, so the false below must come from the client's answer.
  bool found = true;
  onClientThread([&] {
    ipc::InstanceClient client;
    found = client.findWindow(path, kWindowClassName, u"Someone Else", 2000ms);
  });
  EXPECT_FALSE(found);
  EXPECT_EQ(directory.deliveries, 0);
}

TEST_F(InstanceChannelTest, MalformedOrOversizedMessagesAreDroppedUndelivered) {
  ASSERT_EQ(server.listen(path), LockState::Created);
  // The payload is the class name, a NUL and the title.
  QByteArray findPayload = QString::fromStdU16String(std::u16string(kWindowClassName)).toUtf8();
  findPayload.append('\0');
  findPayload.append("Qorvane Dizuro");
  const QByteArray find = ipc::encodeFrame(ipc::Op::FindWindow, findPayload);

  // Built by hand as magic, operation and payload length. The length claims one byte over the
  // limit while just 64 follow, so the server has to refuse on the header instead of waiting for
  // the rest.
  QByteArray oversized;
  ipc::appendU32(oversized, ipc::kMagic);
  ipc::appendU32(oversized, static_cast<std::uint32_t>(ipc::Op::CopyData));
  ipc::appendU32(oversized, static_cast<std::uint32_t>(ipc::kMaxPayloadBytes + 1));
  oversized.append(QByteArray(64, 'a'));

  QByteArray badMagic = ipc::encodeFrame(ipc::Op::CopyData, QByteArray(8, 'x'));
  // The magic opens the frame, so changing the first byte spoils it and leaves the rest as it was.
  badMagic[0] = 'X';

  QByteArray copy;
  ipc::appendU32(copy, 0x402);
  // The length is given because append would otherwise stop at the NUL: seven characters and the
  // terminator make 8.
  copy.append("qor://x\0", 8);

  // The lookup goes first on the same connection, so that the bad frame is what ends it and not
  // the lack of a window.
  EXPECT_TRUE(serverHangsUpOn(find + oversized));
  EXPECT_TRUE(serverHangsUpOn(find + badMagic));
  EXPECT_TRUE(serverHangsUpOn(ipc::encodeFrame(ipc::Op::CopyData, copy)));  // no window found first
  EXPECT_TRUE(serverHangsUpOn(ipc::encodeFrame(static_cast<ipc::Op>(9), {})));
  EXPECT_EQ(directory.deliveries, 0);
}

// takeFrame removes a complete frame from the front of the buffer and leaves the rest. A stream
// may cut frames anywhere, so the caller keeps appending and tries again.
TEST(InstanceFrames, SplitDeliveryIsReassembledAndTrailingBytesWait) {
  QByteArray buffer = ipc::encodeFrame(ipc::Op::Show, QByteArray(1, '\1'));
  const QByteArray second = ipc::encodeFrame(ipc::Op::SetForeground, {});
  // Five bytes are fewer than the header's three 32-bit fields, so not even the payload length is
  // known yet.
  QByteArray partial = buffer.left(5);
  ipc::Frame frame;
  EXPECT_EQ(ipc::takeFrame(partial, frame), ipc::Parse::Incomplete);
  // The buffer now holds the whole first frame and 3 bytes of the second. The first take must
  // leave those 3 in place, or the remainder added later would not complete the frame.
  buffer += second.left(3);
  EXPECT_EQ(ipc::takeFrame(buffer, frame), ipc::Parse::Complete);
  EXPECT_EQ(frame.op, ipc::Op::Show);
  EXPECT_EQ(frame.payload, QByteArray(1, '\1'));
  EXPECT_EQ(ipc::takeFrame(buffer, frame), ipc::Parse::Incomplete);
  buffer += second.mid(3);
  EXPECT_EQ(ipc::takeFrame(buffer, frame), ipc::Parse::Complete);
  EXPECT_EQ(frame.op, ipc::Op::SetForeground);
  EXPECT_TRUE(buffer.isEmpty());
}

}  // namespace
}  // namespace qor::host
