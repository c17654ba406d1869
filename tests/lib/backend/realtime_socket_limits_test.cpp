// The realtime socket's bound on what one message from the server may weigh:
// a legal large message arrives, a larger one never reaches the client's
// reader, and the client comes back on a fresh connection with its channels.
// And the size a message had on the wire, handed to readers that bound it
// tighter.
#include "lib/backend/realtime_message.h"
#include "tests/lib/backend/realtime_test_fixture.h"

using namespace std::chrono_literals;

namespace qor::backend::test {
namespace {

using State = RealtimeClient::ConnectionState;

// The socket library's calls, with the size of every text handed to the client.
struct MeasuredSockets {
  static inline const realtime_socket::Calls* real = nullptr;
  static inline QList<qsizetype> texts;
  static realtime_socket::Calls calls() {
    realtime_socket::Calls c = *real;
    c.create = [](RealtimeSocketEvents events, QObject* parent) {
      auto reader = std::move(events.textReceived);
      events.textReceived = [reader](const QString& text) {
        texts.append(text.size());
        if (reader) reader(text);
      };
      return real->create(std::move(events), parent);
    };
    return c;
  }
};

class RealtimeSocketLimitsTest : public RealtimeFixture {};

TEST_F(RealtimeSocketLimitsTest, AMessageOverTheLimitIsDroppedUnreadAndTheClientReconnects) {
  QString error;
  MeasuredSockets::real = realtime_socket::calls(&error);
  ASSERT_NE(MeasuredSockets::real, nullptr) << error.toStdString();
  MeasuredSockets::texts.clear();
  static const realtime_socket::Calls measured = MeasuredSockets::calls();
  realtime_socket::setCallsForTesting(&measured);

  QList<qsizetype> pads;
  RealtimeChannel* ch = join(QStringLiteral("big"), {}, [&](RealtimeChannel* c) {
    c->onBroadcast(QStringLiteral("*"), &context, [&](const QJsonObject& message) {
      pads.append(message.value(u"payload").toObject().value(u"pad").toString().size());
    });
  });
  const auto send = [&](qsizetype pad) {
    fake.broadcast(ch->topic(), QStringLiteral("note"), QJsonObject{{"pad", QString(pad, QLatin1Char('x'))}});
  };

  // A row change the backend cut to its 1,024 KB, and more, still arrives.
  send(1'500'000);
  ASSERT_TRUE(waitFor([&] { return pads.size() == 1; }));
  EXPECT_EQ(pads.last(), 1'500'000);

  const qsizetype textsBefore = MeasuredSockets::texts.size();
  send(2 * 1024 * 1024);
  ASSERT_TRUE(waitFor([&] { return client->connectionState() == State::Disconnected; }))
      << "Qt closes the connection on an oversized frame; the client must not believe it open";
  EXPECT_EQ(MeasuredSockets::texts.size(), textsBefore) << "the text never reached the client's reader";
  EXPECT_EQ(pads.size(), 1);
  EXPECT_EQ(log(ch).statuses.last(), RealtimeStatus::ChannelError);

  clock.advance(1s);
  ASSERT_TRUE(waitFor([&] { return log(ch).count(RealtimeStatus::Subscribed) == 2; }));
  EXPECT_EQ(fake.connectionCount(), 2);
  send(10);
  ASSERT_TRUE(waitFor([&] { return pads.size() == 2; }));
  EXPECT_EQ(pads.last(), 10);
}

TEST_F(RealtimeSocketLimitsTest, ASizedListenerGetsTheBytesTheFrameHadOnTheWire) {
  const QString text = QStringLiteral(R"({"topic":"realtime:x",   "event":"broadcast","payload":{"t":"é"},"ref":null})");
  const auto decoded = RealtimeMessage::decode(text);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->wireBytes, text.toUtf8().size()) << "UTF-8 bytes, spaces and all";

  QList<qsizetype> sizes;
  RealtimeChannel* ch = join(QStringLiteral("sized"), {}, [&](RealtimeChannel* c) {
    c->onSizedBroadcast(QStringLiteral("note"), &context,
                        [&](const QJsonObject&, qsizetype wireBytes) { sizes.append(wireBytes); });
  });
  fake.broadcast(ch->topic(), QStringLiteral("note"), QJsonObject{{"t", QString(1000, QLatin1Char('e'))}});
  fake.broadcast(ch->topic(), QStringLiteral("note"), QJsonObject{{"t", QString(1000, QChar(0xe9))}});
  ASSERT_TRUE(waitFor([&] { return sizes.size() == 2; }));
  EXPECT_GT(sizes[0], 1000);
  EXPECT_EQ(sizes[1] - sizes[0], 1000) << "each é is two bytes on the wire";
}

}  // namespace
}  // namespace qor::backend::test
