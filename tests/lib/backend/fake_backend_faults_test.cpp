// The fake backend's fault injection.
#include "tests/lib/backend/fake_backend_test_client.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

#include <QElapsedTimer>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class FakeBackendFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend.listen());
    backend.setRpcResult("ping", "pong");
    backend.onFunction("hello", [](const FakeRequest&) { return FakeReply::json(QJsonObject{{"hi", true}}); });
  }
  static QByteArray ping() { return "POST /rest/v1/rpc/ping HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}"; }

  FakeBackend backend;
};

TEST_F(FakeBackendFaultsTest, DropBeforeHeadersClosesWithoutAnAnswerForTheNextN) {
  backend.dropBeforeHeaders("/rest/v1/rpc/", 1);
  RawHttpClient first(backend);
  EXPECT_FALSE(first.request("POST", "/rest/v1/rpc/ping", "{}"));
  EXPECT_TRUE(first.pending().isEmpty());

  RawHttpClient second(backend);
  EXPECT_EQ(second.request("POST", "/rest/v1/rpc/ping", "{}")->status, 200);
  EXPECT_EQ(backend.requestsTo("/rest/v1/rpc/ping").size(), 2);  // the dropped one is recorded too
}

TEST_F(FakeBackendFaultsTest, DropAfterHeadersCutsTheBodyShort) {
  backend.dropAfterHeaders("/functions/");
  RawHttpClient client(backend);
  client.sendRaw("POST /functions/v1/hello HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
  EXPECT_TRUE(client.waitForClose());
  const QByteArray got = client.pending();
  ASSERT_TRUE(got.startsWith("HTTP/1.1 200 OK\r\n"));
  const qsizetype headEnd = got.indexOf("\r\n\r\n");
  const qint64 promised = got.mid(got.indexOf("Content-Length: ") + 16).split('\r').first().toLongLong();
  EXPECT_LT(got.size() - headEnd - 4, promised);
}

TEST_F(FakeBackendFaultsTest, DelayHoldsTheAnswerForRealTime) {
  backend.delayReplies("/rest/", 100, 1);
  RawHttpClient client(backend);
  QElapsedTimer timer;
  timer.start();
  client.sendRaw(ping());
  pumpEvents();
  EXPECT_TRUE(client.pending().isEmpty());
  auto reply = client.readResponse();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "\"pong\"");
  EXPECT_GE(timer.elapsed(), 100);
}

TEST_F(FakeBackendFaultsTest, StallHoldsEverythingBehindItUntilReleased) {
  backend.stallReplies("/rest/v1/rpc/ping", 1);
  RawHttpClient client(backend);
  client.sendRaw(ping() + "GET /functions/v1/hello HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(waitUntil([&] { return backend.stalledCount() == 1; }));
  pumpEvents();
  EXPECT_TRUE(client.pending().isEmpty());
  EXPECT_EQ(backend.requests().size(), 1);  // the pipelined one waits its turn

  backend.releaseStalled();
  auto first = client.readResponse();
  auto second = client.readResponse();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->body, "\"pong\"");
  EXPECT_EQ(second->json()["hi"].toBool(), true);
  EXPECT_EQ(backend.stalledCount(), 0);
}

TEST_F(FakeBackendFaultsTest, StalledClientsMayGoAway) {
  backend.stallReplies();
  {
    RawHttpClient client(backend);
    client.sendRaw(ping());
    ASSERT_TRUE(waitUntil([&] { return backend.stalledCount() == 1; }));
  }
  ASSERT_TRUE(waitUntil([&] { return backend.openConnectionCount() == 0; }));
  backend.releaseStalled();
  EXPECT_EQ(backend.stalledCount(), 0);
}

TEST_F(FakeBackendFaultsTest, ErrorAnswersReplaceTheNormalOnesThenStop) {
  backend.failWith("/rest/", 503, R"({"code":"PGRST002","message":"schema cache"})", 2);
  backend.failWith("", 500, "any path", 1);
  RawHttpClient client(backend);
  for (int i = 0; i < 2; ++i) {
    auto reply = client.request("POST", "/rest/v1/rpc/ping", "{}");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 503);
    EXPECT_EQ(reply->json()["code"].toString(), "PGRST002");
  }
  EXPECT_EQ(client.request("GET", "/functions/v1/hello")->status, 500);
  EXPECT_EQ(client.request("POST", "/rest/v1/rpc/ping", "{}")->status, 200);
  EXPECT_EQ(backend.connectionCount(), 1);  // errors keep the connection alive

  backend.failWith("", 500);
  backend.clearFaults();
  EXPECT_EQ(client.request("POST", "/rest/v1/rpc/ping", "{}")->status, 200);
}

}  // namespace
}  // namespace qor::test
