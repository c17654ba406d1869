/*
 * Connects realtime clients to a fake server over a loopback socket and keeps a record of what
 * their channels report. SetUp starts the server before it builds the default client, because the
 * config takes its URL from the server. A test then opens a channel through join or subscribe,
 * which ties the channel's callback to a StatusLog, and reads that record back through log.
 */
#pragma once

#include "lib/backend/realtime_client.h"
#include "lib/backend/realtime_socket.h"
#include "tests/support/fake_backend/fake_realtime.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qor::backend::test {

// What one channel reported, in order.
struct StatusLog {
  // Both lists grow in the same callback, so errors[i] belongs to statuses[i].
  QList<RealtimeStatus> statuses;
  QStringList errors;
  int count(RealtimeStatus s) const { return static_cast<int>(statuses.count(s)); }
  bool has(RealtimeStatus s) const { return statuses.contains(s); }
};

// Clients against a standalone FakeRealtime on a loopback port. Timers run on
// the virtual clock; socket traffic needs short real waits (waitFor).
class RealtimeFixture : public qor::test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ASSERT_TRUE(fake.listen());
    config.projectUrl = fake.url();
    config.publishableKey = QStringLiteral("pk-test");
    client = makeClient();
  }

  void TearDown() override {
    // Clients go before the call table is reset, so a table set by a test stays in place while
    // they shut down.
    client.reset();
    extra.clear();
    qor::test::pumpEvents();
    realtime_socket::setCallsForTesting(nullptr);
  }

  std::unique_ptr<RealtimeClient> makeClient() { return std::make_unique<RealtimeClient>(config); }
  // A second client that lives until the test ends.
  RealtimeClient& otherClient() {
    extra.push_back(makeClient());
    // The reference survives later growth of the vector, which moves the pointers and not the
    // clients.
    return *extra.back();
  }

  static bool waitFor(const std::function<bool()>& done) { return qor::test::waitUntil(done, 3000); }

  // Subscribes with a status log and waits until subscribed.
  RealtimeChannel* join(RealtimeClient& c, const QString& name, ChannelOptions options = {},
                        const std::function<void(RealtimeChannel*)>& setup = {}) {
    RealtimeChannel* ch = c.channel(name, std::move(options));
    // Handlers are attached before subscribing, so they are in place for the first message.
    if (setup) setup(ch);
    subscribe(ch);
    EXPECT_TRUE(waitFor([&] { return log(ch).has(RealtimeStatus::Subscribed); })) << name.toStdString();
    return ch;
  }
  RealtimeChannel* join(const QString& name, ChannelOptions options = {},
                        const std::function<void(RealtimeChannel*)>& setup = {}) {
    return join(*client, name, std::move(options), setup);
  }

  void subscribe(RealtimeChannel* ch) {
    auto log = std::make_shared<StatusLog>();
    // Subscribing again starts a fresh log; the earlier callback still holds, and writes to, its
    // old one.
    logs_[ch] = log;
    ch->subscribe(&context, [log](RealtimeStatus s, const QString& error) {
      log->statuses.append(s);
      log->errors.append(error);
    });
  }
  const StatusLog& log(RealtimeChannel* ch) {
    auto& l = logs_[ch];
    // A channel that was not subscribed here reads as an empty log.
    if (!l) l = std::make_shared<StatusLog>();
    return *l;
  }

  qsizetype frameCount(const QString& event) const { return fake.frames(event).size(); }
  bool waitFrames(const QString& event, qsizetype n) {
    return waitFor([&] { return fake.frames(event).size() >= n; });
  }

  qor::test::FakeRealtime fake;
  BackendConfig config;
  QObject context;
  std::unique_ptr<RealtimeClient> client;
  std::vector<std::unique_ptr<RealtimeClient>> extra;

 private:
  std::map<RealtimeChannel*, std::shared_ptr<StatusLog>> logs_;
};

}  // namespace qor::backend::test
