/*
 * Checks the hub's message formats without a socket: MACs and nonces, the parsing of hello, auth
 * and later client messages, the frame size cap, the key list, the JSON the hub writes and the
 * HTTP request head. Most tests run a table of inputs, with the values just inside and just
 * outside a limit next to each other. Input that cannot be read gives an empty result or a state,
 * which is what the tests compare.
 */
#include "lib/deck/deck_hub_protocol.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/deck/deck_hub_request.h"
#include "tests/lib/deck/deck_hub_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor::deck {
namespace {

// A QJsonDocument holds an array or an object, not a bare value, so the value is wrapped: null
// prints as [null].
std::string text(const QJsonValue& v) {
  return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}

// Text that is not a JSON object gives an empty object, so a typing error in a case shows up as a
// message without a type.
QJsonObject json(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(DeckHubProtocolTest, MacsAreHmacSha256OverTheKeyBytesAndDifferBetweenAppAndPlugin) {
  // 16 digits four times make the 64 hexadecimal digits of a 32-byte key.
  const QString key = QStringLiteral("0123456789ABCDEF").repeated(4);  // read in any letter case
  const QString p(32, QLatin1Char('1'));
  const QString a(32, QLatin1Char('2'));
  // Key, port and nonces are the same in both calls, but the app's MAC takes the plugin's nonce
  // first and the plugin's takes the app's first. An answer therefore cannot be a copy of the
  // challenge's MAC.
  EXPECT_EQ(deckHubAppMac(key, 4242, p, a), "0c4b5cb8e0a473de37c0a719ed16fcb5d21af35dadf16d37fb2af238d5e25a4a");
  EXPECT_EQ(deckHubPluginMac(key, 4242, a, p), "dcc76bd9c3c1a728e9a110abea1303f73ffe3eba6cc2d32102d8beb952dbe34e");
}

TEST(DeckHubProtocolTest, NoncesComeFreshInLowerCaseHex) {
  const QString first = deckHubNonce();
  EXPECT_TRUE(isDeckHubNonce(first)) << first.toStdString();
  EXPECT_NE(first, deckHubNonce());
  // A nonce is exactly 32 lower-case hexadecimal digits: upper case, 31 digits, 33 digits and a
  // number each fail.
  for (const QJsonValue& bad : {QJsonValue(QString(32, QLatin1Char('A'))), QJsonValue(QString(31, QLatin1Char('a'))),
                                QJsonValue(QString(33, QLatin1Char('a'))), QJsonValue(12345)})
    EXPECT_FALSE(isDeckHubNonce(bad)) << text(bad);
}

TEST(DeckHubProtocolTest, ConstantTimeEqualsComparesWholeTexts) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // The pairs of unequal length run both ways round, so a comparison that stopped at the end of
  // the shorter text would fail here.
  for (const Case& c : {Case{"abc", "abc", true}, Case{"abc", "abd", false}, Case{"abc", "ab", false},
                        Case{"ab", "abc", false}, Case{"", "", true}, Case{"", "a", false}})
    EXPECT_EQ(constantTimeEquals(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.equal) << c.a << " " << c.b;
}

TEST(DeckHubProtocolTest, HelloAcceptsOnlyVersionOneWithABoundedPrefixAndAValidNonce) {
  const QString nonce(32, QLatin1Char('f'));
  auto hello = [&](QJsonValue protocol, QJsonValue prefix, QJsonValue n) {
    QJsonObject o{{"type", "hello"}, {"prefix", prefix}, {"nonce_p", n}};
    // Undefined stands for a hello with no protocol field at all, which is refused like a wrong
    // version.
    if (!protocol.isUndefined()) o.insert("protocol", protocol);
    return DeckHubHello::parse(o).has_value();
  };
  EXPECT_TRUE(hello(1, "p", nonce));
  EXPECT_TRUE(hello(1, QString(64, QLatin1Char('x')), nonce));
  // The prefix may have 1 to 64 characters; this one has 65.
  EXPECT_FALSE(hello(1, QString(65, QLatin1Char('x')), nonce));
  EXPECT_FALSE(hello(1, "", nonce));
  EXPECT_FALSE(hello(1, 5, nonce));
  EXPECT_FALSE(hello(2, "p", nonce));
  EXPECT_FALSE(hello(QJsonValue::Undefined, "p", nonce));
  EXPECT_FALSE(hello(1, "p", nonce.toUpper()));
  EXPECT_FALSE(
      DeckHubHello::parse(QJsonObject{{"type", "auth"}, {"protocol", 1}, {"prefix", "p"}, {"nonce_p", nonce}}));
  // The MAC comes back in lower case, whichever case the plugin wrote it in.
  EXPECT_EQ(deckHubAuthMac(json(R"({"type":"auth","mac":"ABcd"})")), QStringLiteral("abcd"));
  EXPECT_FALSE(deckHubAuthMac(json(R"({"type":"auth","mac":12})")));
}

TEST(DeckHubProtocolTest, ClientMessagesParseIntoTheThreeKinds) {
  const QString rk64(64, QLatin1Char('r'));
  struct Case {
    QJsonObject in;
    std::optional<DeckHubMessage> out;
  };
  // A select without rk means the same as rk null, but an empty rk is refused. The lengths sit on
  // both sides of their limits: 64 and 65 characters for rk, 60 and 61 for label. An action has to
  // match letter for letter, case included.
  const QList<Case> cases{
      {json(R"({"type":"select"})"), DeckHubMessage{"select", {{"rk", QJsonValue::Null}}}},
      {json(R"({"type":"select","rk":null})"), DeckHubMessage{"select", {{"rk", QJsonValue::Null}}}},
      {QJsonObject{{"type", "select"}, {"rk", rk64}}, DeckHubMessage{"select", {{"rk", rk64}}}},
      {QJsonObject{{"type", "select"}, {"rk", QString(rk64 + "r")}}, std::nullopt},
      {json(R"({"type":"select","rk":42})"), std::nullopt},
      {json(R"({"type":"select","rk":""})"), std::nullopt},
      {json(R"({"action":"open.cockpit","type":"press"})"), DeckHubMessage{"press", {{"action", "open.cockpit"}}}},
      {json(R"({"type":"press","action":"open.cokpit"})"), std::nullopt},
      {json(R"({"type":"press","action":"OPEN.COCKPIT"})"), std::nullopt},
      {QJsonObject{{"type", "selftest"}, {"label", QString(60, 'l')}},
       DeckHubMessage{"selftest", {{"label", QString(60, 'l')}}}},
      {QJsonObject{{"type", "selftest"}, {"label", QString(61, 'l')}}, std::nullopt},
      {json(R"({"type":"selftest","label":""})"), std::nullopt},
      {json(R"({"type":"hello"})"), std::nullopt},
      {json(R"({"rk":"r"})"), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DeckHubMessage::parse(c.in), c.out) << text(c.in);
  EXPECT_EQ(DeckHubMessage::parse(json(R"({"type":"select"})"))->toString(), "DeckHubMessage(select, {rk: null})");
}

TEST(DeckHubProtocolTest, FramesAreReadOnlyUpToTheCapAndOnlyAsObjects) {
  const QString pad = QStringLiteral("{\"type\":\"x\",\"pad\":\"");
  // The 2 taken off are the closing quote and brace, so the whole text comes to exactly the cap.
  const QString fits = pad + QString(kDeckHubMaxMessageChars - pad.size() - 2, QLatin1Char('a')) + "\"}";
  ASSERT_EQ(fits.size(), kDeckHubMaxMessageChars);
  EXPECT_TRUE(readDeckHubFrame(fits));
  // One letter more than above makes the text one character too long.
  EXPECT_FALSE(readDeckHubFrame(pad + QString(kDeckHubMaxMessageChars - pad.size() - 1, QLatin1Char('a')) + "\"}"));
  EXPECT_FALSE(readDeckHubFrame("[1]"));
  EXPECT_FALSE(readDeckHubFrame("{\"type\":"));
}

TEST(DeckHubProtocolTest, KeyListSkipsAndLogsEachRowItCannotReadAndKeepsTheOthers) {
  LogCapture logs;
  const QString upper = QStringLiteral("ABCDEF0123456789").repeated(4);
  // Rows are numbered from 0 in the log, so k2 is row 1 and the bare "k3" is row 3. A null label
  // counts as no label, which lets k4 through, while the number 7 drops k5.
  const QJsonObject answer{{"keys", QJsonArray{
                                        QJsonObject{{"prefix", "k1"}, {"hash", upper}, {"id", 3}, {"label", "Desk"}},
                                        QJsonObject{{"prefix", "k2"}, {"hash", upper.left(63)}},
                                        QJsonObject{{"prefix", 5}, {"hash", upper}},
                                        "k3",
                                        QJsonObject{{"prefix", "k4"}, {"hash", upper}, {"label", QJsonValue::Null}},
                                        QJsonObject{{"prefix", "k5"}, {"hash", upper}, {"label", 7}},
                                        QJsonObject{{"prefix", "k6"}, {"hash", upper}, {"label", "Spare"}},
                                    }}};
  // Hashes come back in lower case although the answer has them in upper case.
  EXPECT_EQ(DeckHubKey::listFromJson(answer),
            (QList<DeckHubKey>{{"k1", upper.toLower()}, {"k4", upper.toLower()}, {"k6", upper.toLower()}}));
  // Three of the seven rows are good, so four lines are logged. This is counted before the
  // unreadable answers below are tried.
  EXPECT_EQ(logs.lines().size(), 4);
  for (const char* line : {"[DeckHub] key row 1 skipped: hash is not 64 hexadecimal digits",
                           "[DeckHub] key row 2 skipped: no prefix text", "[DeckHub] key row 3 skipped: not an object",
                           "[DeckHub] key row 5 skipped: label is not a text"})
    EXPECT_TRUE(logs.lines().contains(QString::fromLatin1(line))) << line;
  // A key's hash must not get into the log, neither a good one in lower case nor the 63 digits of
  // the row that was refused for its length.
  for (const QString& line : logs.lines())
    EXPECT_FALSE(line.contains(upper.toLower()) || line.contains(upper.left(63))) << line.toStdString();
  EXPECT_TRUE(DeckHubKey::listFromJson(QJsonArray{}).isEmpty());
  EXPECT_TRUE(DeckHubKey::listFromJson(QJsonObject{{"keys", "none"}}).isEmpty());
}

TEST(DeckHubProtocolTest, HubMessagesWriteTypeFirstAndFieldsInTheirOrder) {
  // A field named type cannot replace the message's own: the "x" is left out.
  EXPECT_EQ(deckHubMessageJson("race", {{"kind", "zrl"}, {"id", 7}, {"type", "x"}}),
            R"({"type":"race","kind":"zrl","id":7})");
  EXPECT_EQ(deckHubMessageJson("select", {{"rk", QJsonValue::Null}}), R"({"type":"select","rk":null})");
}

TEST(DeckHubProtocolTest, RequestHeadsAreReadForPathUpgradeAndOrigin) {
  using State = DeckHubRequestHead::State;
  struct Case {
    QByteArray in;
    State state;
    QByteArray path;
    bool upgrade;
    bool origin;
  };
  // Value and list forms that clients really send: WebSocket in mixed case, and Upgrade as the
  // second entry of Connection.
  const QByteArray up = "Upgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n";
  // The path comes without its query. The upgrade flag needs a GET as well as the headers, so the
  // POST has it false. A head that is not complete reports no path and no flags, even where an
  // Origin line was read before the broken one. The last head has no end yet, but is already past
  // the cap and so is too large, not incomplete.
  const QList<Case> cases{
      {"GET /qor-deck?v=1 HTTP/1.1\r\n" + up + "\r\n", State::complete, "/qor-deck", true, false},
      {"GET /qor-deck HTTP/1.1\r\n" + up + "origin: null\r\n\r\n", State::complete, "/qor-deck", true, true},
      {"GET /qor-deck HTTP/1.1\r\nHost: x\r\n\r\n", State::complete, "/qor-deck", false, false},
      {"POST /qor-deck HTTP/1.1\r\n" + up + "\r\n", State::complete, "/qor-deck", false, false},
      {"GET /qor-deck HTTP/1.1\r\n" + up, State::incomplete, "", false, false},
      {"GET /qor-deck HTTP/1.1\r\nno colon\r\n\r\n", State::malformed, "", false, false},
      {"GET /qor-deck HTTP/1.1\r\n" + up + "Origin: x\r\nno colon\r\n\r\n", State::malformed, "", false, false},
      {"GET\r\n\r\n", State::malformed, "", false, false},
      {"GET / HTTP/1.1\r\nX: " + QByteArray(DeckHubRequestHead::kMaxBytes, 'x'), State::tooLarge, "", false, false},
  };
  for (const Case& c : cases) {
    const DeckHubRequestHead head = DeckHubRequestHead::read(c.in);
    EXPECT_EQ(head.state, c.state) << c.in.left(60).constData();
    EXPECT_EQ(head.path, c.path) << c.in.left(60).constData();
    EXPECT_EQ(head.upgrade, c.upgrade) << c.in.left(60).constData();
    EXPECT_EQ(head.origin, c.origin) << c.in.left(60).constData();
  }
}

}  // namespace
}  // namespace qor::deck
