/*
 * Plays one whole handshake against a running hub: hello, challenge, signed answer, welcome, and
 * then the messages the hub had kept for clients that join later.
 */
#include "tests/lib/deck/deck_hub_test_support.h"

namespace qor::deck::test {
namespace {

using DeckHubHandshakeTest = DeckHubTest;

TEST_F(DeckHubHandshakeTest, SignedHandshakeWelcomesAndReplaysTheLastMessagesInOrder) {
  startHub();
  // Sent while no plugin is connected, so it can arrive by replay alone. The replay keeps its own
  // order, race, select, context, which is the reverse of the order here.
  hub->send(QStringLiteral("context"), {{QStringLiteral("payload"), QJsonObject{{QStringLiteral("slide"), 2}}}});
  hub->send(QStringLiteral("select"), {{QStringLiteral("rk"), QStringLiteral("r1")}});
  hub->send(QStringLiteral("race"), {{QStringLiteral("kind"), QStringLiteral("zrl")}, {QStringLiteral("id"), 7}});
  // Replaces r1: one select is replayed, and it carries r2.
  hub->send(QStringLiteral("select"), {{QStringLiteral("rk"), QStringLiteral("r2")}});
  // Not a type the app may send, so the plugin sees a single welcome, the handshake's own.
  hub->send(QStringLiteral("welcome"), {});

  DeckPlugin plugin;
  ASSERT_TRUE(plugin.open(port));
  plugin.hello(kKeyA.prefix);
  const auto challenge = plugin.challenge();
  ASSERT_TRUE(challenge);
  const QString nonceA = challenge->value(QStringLiteral("nonce_a")).toString();
  EXPECT_TRUE(isDeckHubNonce(nonceA));
  EXPECT_EQ(challenge->value(QStringLiteral("mac")).toString(), deckHubAppMac(kKeyA.hash, port, plugin.nonceP, nonceA));
  // The plugin MAC in upper case is the same MAC.
  plugin.auth(plugin.pluginMac(kKeyA, port).toUpper());
  ASSERT_TRUE(plugin.waitForMessages(5));
  EXPECT_EQ(plugin.types(), (QStringList{"challenge", "welcome", "race", "select", "context"}));
  EXPECT_EQ(plugin.received[3].value(QStringLiteral("rk")).toString(), QStringLiteral("r2"));
  EXPECT_EQ(hub->authenticatedCount(), 1);
}

}  // namespace
}  // namespace qor::deck::test
