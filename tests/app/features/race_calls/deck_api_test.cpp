// The deck's backend calls against the local backend with the demo league:
// the selection report, the hub's keys and the pairing of a deck by its code.
#include "app/features/race_calls/race_calls_api.h"
#include "lib/base/log.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor::test {
namespace {

class DeckApiTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
  }
  void TearDown() override {
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  SupabaseDeckApi api;
};

TEST_F(DeckApiTest, TheSelectionReportNeverFails) {
  LogCapture logs;
  run(api.appSelect(QStringLiteral("50000000-0000-4000-8000-000000000002")));  // signed out
  EXPECT_TRUE(logs.contains(u"[Deck] app/select 401")) << logs.lines().join('\n').toStdString();

  signInAs("manager@demo.qorvane.test");
  logs.clear();
  run(api.appSelect(std::nullopt));
  EXPECT_FALSE(logs.contains(u"[Deck]")) << logs.lines().join('\n').toStdString();
  const QList<FakeRequest> sent = backend.requestsTo(QStringLiteral("/functions/v1/deck-api/app/select"));
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent.last().json(), QJsonObject({{"rk", QJsonValue::Null}}));

  backend.onFunction(QStringLiteral("deck-api"),
                     [](const FakeRequest&) { return FakeReply::relayError(502, QStringLiteral("down")); });
  run(api.appSelect(std::nullopt));
  EXPECT_TRUE(logs.contains(u"[Deck] app/select 502"));
}

TEST_F(DeckApiTest, ADeckPairsByItsCodeAndItsKeyOpensTheHub) {
  signInAs("rider@demo.qorvane.test");
  struct Case {
    const char* code;
    bool ok;
    const char* answer;
  };
  const Case cases[] = {{"K7M2QX", true, "pending"}, {"HT3WZ9", false, "expired"}, {"ABCDEF", false, "not_found"}};
  for (const Case& c : cases) {
    const DeckPairPreview p = run(api.preview(QString::fromLatin1(c.code)));
    EXPECT_EQ(p.ok, c.ok) << c.code;
    EXPECT_EQ(p.code, QString::fromLatin1(c.answer)) << c.code;
    EXPECT_EQ(p.reason.has_value(), !c.ok) << c.code;
  }
  const DeckPairPreview waiting = run(api.preview(QStringLiteral("K7M2QX")));
  EXPECT_EQ(waiting.model, QStringLiteral("Stream Deck XL"));
  EXPECT_EQ(waiting.ageSeconds, 60);
  EXPECT_EQ(waiting.expiresInSeconds, 540);

  EXPECT_EQ(run(api.confirm(QStringLiteral("K7M2QX"), QStringLiteral("  "))).code, QStringLiteral("invalid_label"));
  const DeckPairResult paired = run(api.confirm(QStringLiteral("K7M2QX"), QStringLiteral("Desk deck")));
  EXPECT_TRUE(paired.ok);
  EXPECT_EQ(paired.label, QStringLiteral("Desk deck"));
  EXPECT_EQ(run(api.confirm(QStringLiteral("K7M2QX"), QStringLiteral("Again"))).code, QStringLiteral("used"));

  QStringList prefixes;
  for (const deck::DeckHubKey& k : run(api.hubKeys())) prefixes << k.prefix;
  // The rider's live Steam Deck key and the deck just paired; never another rider's, never a lapsed one.
  EXPECT_EQ(prefixes, QStringList({"qorrc_tomq7stm", "qorrc_deckk7m2"}));
}

TEST_F(DeckApiTest, ARefusedPairingCallIsTheFailedAnswer) {
  LogCapture logs;
  const DeckPairPreview preview = run(api.preview(QStringLiteral("K7M2QX")));  // signed out
  EXPECT_FALSE(preview.ok);
  EXPECT_EQ(preview.code, QStringLiteral("error"));
  EXPECT_EQ(preview.reason, QStringLiteral("That did not work. Check your connection and try again."));
  EXPECT_TRUE(logs.contains(u"[Deck] preview 42501"));
  EXPECT_EQ(run(api.confirm(QStringLiteral("K7M2QX"), QStringLiteral("Desk"))).code, QStringLiteral("error"));
  EXPECT_TRUE(logs.contains(u"[Deck] pair 42501"));
  EXPECT_ANY_THROW(run(api.hubKeys()));
}

}  // namespace
}  // namespace qor::test
