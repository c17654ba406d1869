// Closing, destroying and cancelling: what happens to transfers in flight.
#include "lib/net/curl_http_client.h"

#include "lib/net/net_errors.h"
#include "tests/lib/net/net_test_support.h"
#include "tests/lib/net/scripted_tcp_peer.h"

#include <gtest/gtest.h>

namespace qor::net {
namespace {

using qor::test::PeerExchange;
using qor::test::ScriptedTcpPeer;
using qor::test::waitUntil;
using namespace qor::net::test;

class CurlHttpClientCloseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The peer answers nothing by itself; it only stores the exchange. Since startHeld waits for
    // each arrival, the order in held is the order in which the tests started their requests.
    peer.setHandler([this](std::shared_ptr<PeerExchange> ex) { held.append(ex); });
  }
  // Starts a request the peer holds until the test answers it.
  QCoro::Task<HttpResponse> startHeld(CurlHttpClient* c) {
    // Taken before the send, so the wait below sees this very request arrive. When startHeld
    // returns, the transfer is truly in flight and not just queued in the client.
    const auto before = held.size();
    auto task = c->send(HttpRequest::plain("GET", peer.url("/slow")));
    EXPECT_TRUE(waitUntil([&] { return held.size() > before; }, kWaitMs));
    return task;
  }
  void expectClosedError(const std::exception_ptr& error) {
    EXPECT_TRUE(errorAs<ClosedClientError>(error)) << describe(error).toStdString();
  }

  ScriptedTcpPeer peer;
  QList<std::shared_ptr<PeerExchange>> held;
  // A pointer, so that a test can destroy the client halfway with reset(). Declared last, it also
  // goes before the peer it talks to.
  std::unique_ptr<CurlHttpClient> client = std::make_unique<CurlHttpClient>();
};

TEST_F(CurlHttpClientCloseTest, GracefulCloseLetsTheTransferFinishThenClosesConnections) {
  auto task = startHeld(client.get());
  bool closed = false;
  client->close(false, [&] { closed = true; });
  // The transfer is still held, so this short wait is expected to run out.
  EXPECT_FALSE(waitUntil([&] { return closed; }, 50));
  // A closing client refuses new work. The single request counted at the end shows that this one
  // never reached the peer.
  expectClosedError(errorOf(client->send(HttpRequest::plain("GET", peer.url("/later")))));

  // Eight bytes are announced and five sent: the headers are complete, so the response arrives,
  // while the body still lacks the three bytes of "end".
  held[0]->write("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nfirst");
  auto response = await(std::move(task));
  EXPECT_EQ(response.status, 200);
  EXPECT_FALSE(closed);  // the body is still streaming
  held[0]->write("end");
  EXPECT_EQ(await(readRest(response.body)), "firstend");
  EXPECT_TRUE(waitUntil([&] { return closed; }, kWaitMs));
  // The kept-alive connection was closed, not left idle.
  EXPECT_TRUE(waitUntil([&] { return peer.openConnections() == 0; }, kWaitMs));
  EXPECT_EQ(peer.requests().size(), 1);
}

TEST_F(CurlHttpClientCloseTest, CloseCallbackNeverRunsInsideClose) {
  auto task = startHeld(client.get());
  held[0]->write(ScriptedTcpPeer::response(200));
  EXPECT_EQ(await(std::move(task)).status, 200);
  // Nothing is in flight any more, so close has nothing to wait for; the callback must come later
  // even then.
  ASSERT_EQ(client->activeTransfers(), 0);
  bool closed = false;
  client->close(false, [&] { closed = true; });
  // No event loop turn lies between close and this check, so a callback run from inside close
  // would show here.
  EXPECT_FALSE(closed);
  EXPECT_TRUE(waitUntil([&] { return closed; }, kWaitMs));
  EXPECT_TRUE(waitUntil([&] { return peer.openConnections() == 0; }, kWaitMs));

  // A second client, closed with force and nothing in flight.
  CurlHttpClient other;
  bool otherClosed = false;
  other.close(true, [&] { otherClosed = true; });
  EXPECT_FALSE(otherClosed);
  EXPECT_TRUE(waitUntil([&] { return otherClosed; }, kWaitMs));
}

TEST_F(CurlHttpClientCloseTest, ForcedCloseFailsEveryTransferAtOnce) {
  // One still waiting for its headers, one streaming its body.
  auto waiting = startHeld(client.get());
  auto streamingTask = startHeld(client.get());
  // Four of 100 announced bytes keep this transfer open until the close ends it.
  held[1]->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart");
  auto streaming = await(std::move(streamingTask));
  // Read before the close, so that the next read meets the error and not this chunk.
  EXPECT_EQ(await(nextChunk(streaming.body)), "part");

  bool closed = false;
  client->close(true, [&] { closed = true; });
  // Checked without running the event loop: a forced close fails its transfers before it returns,
  // unlike the destructor, which leaves that to the loop.
  EXPECT_TRUE(waiting.isReady());
  EXPECT_TRUE(streaming.body->isFinished());
  expectClosedError(errorOf(std::move(waiting)));
  expectClosedError(errorOf(nextChunk(streaming.body)));
  expectClosedError(errorOf(client->send(HttpRequest::plain("GET", peer.url("/later")))));
  EXPECT_TRUE(waitUntil([&] { return closed; }, kWaitMs));
  EXPECT_TRUE(waitUntil([&] { return peer.openConnections() == 0; }, kWaitMs));
}

TEST_F(CurlHttpClientCloseTest, ForcedCloseAfterAGracefulOneEndsWhatIsLeft) {
  auto task = startHeld(client.get());
  int callbacks = 0;
  client->close(false, [&] { ++callbacks; });
  client->close(true, [&] { ++callbacks; });
  expectClosedError(errorOf(std::move(task)));
  // Both callbacks must run: the forced close ends the wait of the graceful one and does not
  // replace its callback.
  EXPECT_TRUE(waitUntil([&] { return callbacks == 2; }, kWaitMs));
}

TEST_F(CurlHttpClientCloseTest, DestroyedClientFailsItsTransfersFromTheEventLoop) {
  auto waiting = startHeld(client.get());
  auto streamingTask = startHeld(client.get());
  held[1]->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart");
  auto streaming = await(std::move(streamingTask));

  client.reset();
  EXPECT_FALSE(waiting.isReady());  // nobody resumes inside the destructor
  expectClosedError(errorOf(std::move(waiting)));
  // This chunk was not read before the client went away. It is still handed out first, and the
  // error follows it.
  EXPECT_EQ(await(nextChunk(streaming.body)), "part");
  expectClosedError(errorOf(nextChunk(streaming.body)));
  EXPECT_TRUE(waitUntil([&] { return peer.openConnections() == 0; }, kWaitMs));
  // The peer may still answer: nothing is left to receive it.
  for (auto& ex : held) ex->write(ScriptedTcpPeer::response(200, "late"));
  // Runs the loop so that the late answers are really processed while the client is gone.
  qor::test::pumpEvents();
}

TEST_F(CurlHttpClientCloseTest, ClientDroppedAfterAGracefulCloseStillFinishesTheTransfer) {
  auto task = startHeld(client.get());
  bool closed = false;
  client->close(false, [&] { closed = true; });
  // The graceful close came first, so the transfer must live on without the client object and
  // still report through the callback. Without that close, destroying the client fails its
  // transfers, as the test above shows.
  client.reset();  // as a pool does once it is retired

  held[0]->write(ScriptedTcpPeer::response(200, "done"));
  auto response = await(std::move(task));
  EXPECT_EQ(await(readRest(response.body)), "done");
  EXPECT_TRUE(waitUntil([&] { return closed; }, kWaitMs));
}

TEST_F(CurlHttpClientCloseTest, CancellingTheBodyAbortsTheTransfer) {
  auto task = startHeld(client.get());
  // Only a tiny part of the announced body is sent, so the transfer cannot end by itself before
  // the cancel.
  held[0]->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nsome");
  auto response = await(std::move(task));
  EXPECT_EQ(client->activeTransfers(), 1);

  response.body->cancel();
  // The count falls from 1 to 0 within cancel itself, with no event loop turn between.
  EXPECT_EQ(client->activeTransfers(), 0);
  // An abort and not a closed client: the consumer gave up, and the client stays open for the
  // request below.
  EXPECT_TRUE(errorAs<AbortedError>(errorOf(nextChunk(response.body))));
  // A connection in the middle of a body cannot be reused: it is closed.
  EXPECT_TRUE(waitUntil([&] { return peer.openConnections() == 0; }, kWaitMs));
  // The pool goes on with a fresh connection.
  auto next = startHeld(client.get());
  held[1]->write(ScriptedTcpPeer::response(204));
  EXPECT_EQ(await(std::move(next)).status, 204);
  // One connection for the cancelled transfer and a second one for the request after it.
  EXPECT_EQ(peer.connectionCount(), 2);
}

TEST_F(CurlHttpClientCloseTest, ConsumerMayCloseTheClientFromInsideItsContinuation) {
  // The response resumes the caller; the caller closes everything right there.
  auto first = startHeld(client.get());
  auto second = startHeld(client.get());
  // Client and task come in as parameters, which are kept in the coroutine frame; captures would
  // live in the lambda object instead.
  auto reactor = [](CurlHttpClient* c, QCoro::Task<HttpResponse> t) -> QCoro::Task<int> {
    auto r = co_await std::move(t);
    // Runs while the client is still handing over the first response, so the client must cope with
    // its transfers being ended in the middle of its own work.
    c->close(true);
    co_return r.status;
  };
  auto reacting = reactor(client.get(), std::move(first));
  held[0]->write(ScriptedTcpPeer::response(200, "x"));
  EXPECT_EQ(await(std::move(reacting)), 200);
  // The second request never got an answer; the close inside the first one's continuation is what
  // fails it.
  expectClosedError(errorOf(std::move(second)));
}

}  // namespace
}  // namespace qor::net
