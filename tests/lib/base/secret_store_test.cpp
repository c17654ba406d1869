/*
 * Drives the secret store against a scripted keychain that answers, refuses or stays silent, and
 * checks when it gives up on the keychain and goes on in memory. Most tests run on a virtual
 * clock, so the five-second time-out can be measured exactly without waiting for it. The rest
 * cover the search for a session bus, the replaceable global store and the real keychain library
 * where no desktop session runs. Environment variables and the global stores are shared by the
 * whole process, so the tests that change them put them back at their end.
 */
#include "lib/base/secret_store.h"
#include "lib/base/async.h"
#include "lib/base/keychain_library.h"
#include "lib/base/keychain_secret_store.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"
#include "tests/support/harness/test_helpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <cstring>

#if defined(Q_OS_LINUX)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;

namespace qor {
namespace {

// Compared as the complete list of log lines, so a second fallback message or any extra line fails
// the test.
const QString kNoStoreLine =
    QStringLiteral("[SecretStore] no credential store, keeping secrets in memory for this run");

// A credential store that works, refuses, or never answers.
class FakeKeychain final : public KeychainBackend {
 public:
  // Can be switched in the middle of a test, which is how a keychain that stops working after a
  // few good answers is played.
  enum class Mode { works, unavailable, silent };

  ~FakeKeychain() override {
    // Let operations nobody waits for any more end, so their frames are freed.
    for (auto& c : pending_) c.complete(KeychainReply{KeychainReply::Status::unavailable, {}});
  }

  // Not a coroutine itself but a function that hands back a task, so the call is counted and the
  // entry looked up right here. A value changed later doesn't alter an answer already given.
  QCoro::Task<KeychainReply> read(QString key) override {
    ++calls;
    if (mode == Mode::works) {
      if (!entries.contains(key)) return ready({KeychainReply::Status::notFound, {}});
      return ready({KeychainReply::Status::ok, entries.value(key)});
    }
    return answer();
  }
  QCoro::Task<KeychainReply> write(QString key, QString value) override {
    ++calls;
    if (mode == Mode::works) {
      entries.insert(key, value);
      // A default reply stands for success: after such a write the store keeps using the keychain.
      return ready({});
    }
    return answer();
  }
  QCoro::Task<KeychainReply> remove(QString key) override {
    ++calls;
    if (mode == Mode::works) {
      if (!entries.remove(key)) return ready({KeychainReply::Status::notFound, {}});
      return ready({});
    }
    return answer();
  }

  Mode mode = Mode::works;
  QHash<QString, QString> entries;
  int calls = 0;

 private:
  // The coroutine takes its reply by value, so the reply lives in the coroutine's own frame and
  // not in the caller's temporary.
  static QCoro::Task<KeychainReply> ready(KeychainReply reply) { co_return reply; }
  // The copy held here and the one kept in pending_ belong to the same operation. Completing the
  // kept one in the destructor wakes this wait.
  static QCoro::Task<KeychainReply> wait(Completer<KeychainReply> c) { co_return co_await c; }
  QCoro::Task<KeychainReply> answer() {
    if (mode == Mode::unavailable) return ready({KeychainReply::Status::unavailable, {}});
    pending_.emplace_back();
    return wait(pending_.back());
  }
  std::vector<Completer<KeychainReply>> pending_;
};

class KeychainSecretStoreTest : public test::VirtualTimeTest {
 protected:
  KeychainSecretStoreTest() {
    auto fake = std::make_unique<FakeKeychain>();
    // The plain pointer is taken before ownership moves into the store. It stays valid as long as
    // the store lives, also after the fallback to memory.
    keychain = fake.get();
    store = std::make_unique<KeychainSecretStore>(std::move(fake), 5s);
  }
  // Runs the task to its end with the fixture's clock, so a time-out inside it passes in virtual
  // time.
  std::optional<QString> read(const QString& key) { return test::run(store->read(key), &clock); }
  void write(const QString& key, const QString& value) { test::run(store->write(key, value), &clock); }
  void remove(const QString& key) { test::run(store->remove(key), &clock); }

  FakeKeychain* keychain;
  std::unique_ptr<KeychainSecretStore> store;
};

TEST_F(KeychainSecretStoreTest, AWorkingStoreKeepsSecretsThere) {
  LogCapture logs;
  EXPECT_EQ(read("session"), std::nullopt);  // not found is an answer, not a failure
  write("session", "token-1");
  EXPECT_EQ(keychain->entries.value("session"), QStringLiteral("token-1"));
  keychain->entries.insert("session", "changed-elsewhere");
  EXPECT_EQ(read("session"), QStringLiteral("changed-elsewhere"));  // the OS store is the truth
  remove("session");
  // The second removal finds nothing. Like a read of an unknown key, that is a proper answer and
  // must not trigger the fallback.
  remove("session");
  EXPECT_FALSE(keychain->entries.contains("session"));
  EXPECT_FALSE(store->inMemory());
  EXPECT_TRUE(logs.lines().isEmpty());
}

TEST_F(KeychainSecretStoreTest, NoStoreFallsBackToMemoryForTheRunWithOneLogLine) {
  keychain->mode = FakeKeychain::Mode::unavailable;
  LogCapture logs;
  write("session", "token-1");
  EXPECT_TRUE(store->inMemory());
  EXPECT_EQ(read("session"), QStringLiteral("token-1"));
  write("verifier", "v");
  remove("session");
  EXPECT_EQ(read("session"), std::nullopt);
  EXPECT_EQ(read("verifier"), QStringLiteral("v"));
  // Six operations ran, but only the first write reached the keychain. Its refusal settled the
  // matter, and the other five were served from memory.
  EXPECT_EQ(keychain->calls, 1);  // the store is not asked again this run
  EXPECT_EQ(logs.lines(), QStringList{kNoStoreLine});
}

TEST_F(KeychainSecretStoreTest, AStoreThatNeverAnswersIsBoundedByTheTimeOut) {
  keychain->mode = FakeKeychain::Mode::silent;
  LogCapture logs;
  const Micros start = clock.monotonic();
  EXPECT_EQ(read("session"), std::nullopt);
  // The silent keychain costs exactly the limit given to the store, no more and no less.
  EXPECT_EQ(clock.monotonic() - start, Micros(5s));
  EXPECT_TRUE(store->inMemory());
  write("session", "token-1");
  EXPECT_EQ(read("session"), QStringLiteral("token-1"));
  EXPECT_EQ(logs.lines(), QStringList{kNoStoreLine});
  // A time-out timer left behind would still show up here.
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(KeychainSecretStoreTest, SecretsSeenBeforeTheStoreStopsAnsweringStayReadable) {
  write("session", "token-1");
  keychain->entries.insert("other", "o");
  EXPECT_EQ(read("other"), QStringLiteral("o"));
  keychain->mode = FakeKeychain::Mode::unavailable;
  // This read is the one that meets the refusal. It still gives the token, because the store keeps
  // its own copy of what it wrote and, as the next read shows, of what it read.
  EXPECT_EQ(read("session"), QStringLiteral("token-1"));
  EXPECT_EQ(read("other"), QStringLiteral("o"));
  EXPECT_TRUE(store->inMemory());
}

// A secret never reaches the preferences file, any other file the app
// writes, or the log, whether the OS store works or not.
TEST_F(KeychainSecretStoreTest, ASecretNeverReachesThePreferencesFileOrTheLog) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  JsonFilePrefs filePrefs(dir.filePath("prefs.json"));
  setPrefsForTesting(&filePrefs);
  const QString secret = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.s3cr3t-refresh-token");
  LogCapture logs;
  // The first round has the keychain hold the secret, the second makes the store fall back to
  // memory. Preferences are written in between, so there is a real file to search.
  for (auto mode : {FakeKeychain::Mode::works, FakeKeychain::Mode::unavailable}) {
    keychain->mode = mode;
    prefs().setString("auth.lastEmail", "someone@example.com");
    write("session", secret);
    EXPECT_EQ(read("session"), secret);
    prefs().setBool("auth.signedIn", true);
  }
  // The installed store is a local of this test, so it has to be taken out before it is destroyed.
  setPrefsForTesting(nullptr);

  QDirIterator files(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  int seen = 0;
  while (files.hasNext()) {
    QFile f(files.next());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains(secret.toUtf8())) << f.fileName().toStdString();
    // Looks for a piece of the secret too, in case it was stored in part or inside other text.
    EXPECT_FALSE(bytes.contains("s3cr3t")) << f.fileName().toStdString();
    ++seen;
  }
  // Proves that the search wasn't empty: exactly one file, the preferences file, was opened and
  // examined.
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(logs.contains(u"no credential store"));
  for (const QString& line : logs.lines()) EXPECT_FALSE(line.contains("s3cr3t")) << line.toStdString();
}

// Start-up asks for the saved session early; the read that follows takes
// that answer, unless the key changed in between.
TEST_F(KeychainSecretStoreTest, APrefetchedReadIsAskedOnceAndAWriteInBetweenWins) {
  keychain->entries.insert("session", "saved");
  store->prefetch("session");
  store->prefetch("session");
  EXPECT_EQ(keychain->calls, 1) << "asked at once, and once";
  keychain->entries.insert("session", "changed-after-the-ask");
  // The old value shows that the read used the answer fetched before the entry was changed. The
  // next read asks the keychain again and sees the new one.
  EXPECT_EQ(read("session"), QStringLiteral("saved"));
  EXPECT_EQ(keychain->calls, 1);
  EXPECT_EQ(read("session"), QStringLiteral("changed-after-the-ask")) << "a prefetch answers one read";

  store->prefetch("session");
  // Writing or removing a key makes its waiting prefetched answer worthless. Without that, the
  // read after the write would give the older value and the read after the removal would bring the
  // secret back.
  write("session", "newer");
  EXPECT_EQ(read("session"), QStringLiteral("newer"));
  store->prefetch("session");
  remove("session");
  EXPECT_EQ(read("session"), std::nullopt);

  // A store that never answers: the prefetch is bounded by the same time-out.
  keychain->mode = FakeKeychain::Mode::silent;
  store->prefetch("other");
  const Micros start = clock.monotonic();
  EXPECT_EQ(read("other"), std::nullopt);
  // The prefetch and the read waiting for it share one limit: five seconds in total, not five for
  // each.
  EXPECT_EQ(clock.monotonic() - start, Micros(5s));
  EXPECT_TRUE(store->inMemory());
}

TEST_F(KeychainSecretStoreTest, WithoutABackendSecretsStayInMemoryFromTheFirstOperation) {
  // A null backend is allowed and means there is no keychain at all. The first read switches to
  // memory with the usual log line and without starting a timer.
  KeychainSecretStore memoryOnly(nullptr, 5s);
  LogCapture logs;
  EXPECT_EQ(test::run(memoryOnly.read("session"), &clock), std::nullopt);
  EXPECT_TRUE(memoryOnly.inMemory());
  test::run(memoryOnly.write("session", "token-1"), &clock);
  EXPECT_EQ(test::run(memoryOnly.read("session"), &clock), QStringLiteral("token-1"));
  EXPECT_EQ(logs.lines(), QStringList{kNoStoreLine});
  EXPECT_EQ(clock.pendingTimers(), 0) << "nothing waits for a store that is not there";
}

#if defined(Q_OS_LINUX)
// The credential stores live on the session bus: without one nothing is
// asked, so D-Bus never starts a bus of its own (dbus-launch) to answer.
TEST(CredentialStoreReachableTest, OnlyWithASessionBus) {
  // Both values are kept for the end of the test. qgetenv gives a null array for a variable that
  // isn't set, which differs from one set to an empty text.
  const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  // With the bus address unset, the answer now depends only on an entry named "bus" in this
  // folder, which the steps below change one at a time.
  qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
  EXPECT_FALSE(credentialStoreReachable()) << "an empty runtime folder";
  {
    QFile plain(dir.filePath("bus"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  EXPECT_FALSE(credentialStoreReachable()) << "a plain file named bus is no bus";
  QFile::remove(dir.filePath("bus"));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un bus{};
  bus.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(dir.filePath("bus"));
  // The address structure has a fixed-size path. Strictly shorter leaves room for the closing
  // zero, which is already there because the structure starts zeroed.
  ASSERT_LT(size_t(path.size()), sizeof bus.sun_path);
  std::memcpy(bus.sun_path, path.constData(), size_t(path.size()));
  // Binding is what creates the socket file. Nothing listens on it, so the check can't depend on a
  // connection being accepted.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&bus), sizeof bus), 0);
  EXPECT_TRUE(credentialStoreReachable()) << "the per-user bus socket";
  ::close(fd);
  qunsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(credentialStoreReachable()) << "no runtime folder";
  // The runtime folder is still unset, so the address alone decides. It names a path that doesn't
  // exist, and being given is enough.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
  EXPECT_TRUE(credentialStoreReachable()) << "a bus address given";

  auto restore = [](const char* name, const QByteArray& value) {
    // Null means the variable wasn't set before, so it is removed again and not left behind as an
    // empty one.
    if (value.isNull()) {
      qunsetenv(name);
    } else {
      qputenv(name, value);
    }
  };
  restore("DBUS_SESSION_BUS_ADDRESS", address);
  restore("XDG_RUNTIME_DIR", runtime);
}
#endif

TEST(SecretStoreGlobalTest, TheDefaultIsTheCredentialStoreAndTestsCanReplaceIt) {
  EXPECT_NE(dynamic_cast<KeychainSecretStore*>(&secretStore()), nullptr);
  MemorySecretStore memory;
  setSecretStoreForTesting(&memory);
  EXPECT_EQ(&secretStore(), &memory);
  // Puts the default back while the local store still exists.
  setSecretStoreForTesting(nullptr);
}

// The real QtKeychain on a machine without a session bus (headless CI): the
// fallback decision must come quickly and never hang. Skipped where a desktop
// session exists, so a developer's real keyring is never touched.
TEST(QtKeychainBackendTest, WithoutASessionBusTheStoreFallsBackWithoutHanging) {
#ifndef Q_OS_LINUX
  GTEST_SKIP() << "only meaningful on Linux";
#endif
  // Any one of these three variables points to a desktop session, and then the test stops before
  // the keychain library is touched.
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "a desktop session is present";
  keychain_library::setLibraryForTesting(QStringLiteral(QOR_TEST_KEYCHAIN_LIBRARY));
  KeychainSecretStore store(makeQtKeychainBackend(QStringLiteral("Qorvane Dizuro tests")), 3s);
  // A fresh random key can't collide with an entry left by another run.
  const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
  LogCapture logs;
  // No virtual clock is passed, as the real library doesn't run on the fixture's time. The store's
  // own limit here is three seconds.
  test::run(store.write(key, QStringLiteral("s3cr3t")), nullptr, 8000);
  EXPECT_EQ(test::run(store.read(key), nullptr, 8000), QStringLiteral("s3cr3t"));
  test::run(store.remove(key), nullptr, 8000);
  // Both outcomes are accepted: a keychain that answered, or the fallback with its single log
  // line. The secret has to read back either way.
  if (store.inMemory()) {
    EXPECT_EQ(logs.lines(), QStringList{kNoStoreLine});
  }
  for (const QString& line : logs.lines()) EXPECT_FALSE(line.contains("s3cr3t"));
}

}  // namespace
}  // namespace qor
