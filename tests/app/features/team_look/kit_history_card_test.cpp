// The kit history: reading the procedure's entries, the period texts, and
// the card against the local backend with the demo league.
#include "app/features/team_look/services/kit_history_api.h"
#include "app/features/team_look/widgets/kit_history_card.h"
#include "app/core/widgets/qor_state_text.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor::test {
namespace {

// open() falls back to this team, so a test that names no team reads this team's history.
const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

// An entry needs an id; a number is accepted and kept as text, 42 becoming "42". A null valid_to
// leaves the end unset.
TEST(KitLookFromJson, ReadsEntriesAndSkipsBadOnes) {
  const auto read = [](const char* text) { return KitLook::fromJson(fakeParseJson(QByteArray(text)).toObject()); };
  auto look = read(R"({"id": 42, "variant": "away", "identity": {}, "team_name": "Flyers",
                       "valid_from": "2026-03-03T10:00:00Z", "valid_to": null})");
  ASSERT_TRUE(look);
  EXPECT_EQ(look->id, "42");
  EXPECT_TRUE(look->isAway());
  EXPECT_TRUE(look->validFrom);
  EXPECT_FALSE(look->validTo);

  // Unknown values fall back instead of dropping the entry: "third" reads as "home", and a start
  // that is no date is left unset.
  look = read(R"({"id": "a", "variant": "third", "valid_from": "yesterday"})");
  ASSERT_TRUE(look);
  EXPECT_EQ(look->variant, "home");
  EXPECT_FALSE(look->validFrom);

  // These entries are refused whole: the id is missing or null, or a text field holds another
  // type, also inside the nested identity.
  EXPECT_FALSE(read(R"({"variant": "home"})"));
  EXPECT_FALSE(read(R"({"id": null})"));
  EXPECT_FALSE(read(R"({"id": "b", "team_name": 7})"));
  EXPECT_FALSE(read(R"({"id": "c", "team_tag": true})"));
  EXPECT_FALSE(read(R"({"id": "d", "identity": {"logo_url": 3}})"));
}

TEST(KitHistoryPeriod, TextsByStartAndEnd) {
  const QDateTime from(QDate(2026, 3, 3), QTime(12, 0));
  const QDateTime to(QDate(2026, 8, 1), QTime(12, 0));
  struct Case {
    std::optional<QDateTime> from, to;
    const char* text;
  };
  for (const Case& c : {Case{std::nullopt, std::nullopt, "Now"}, Case{from, std::nullopt, "Now · since Mar 3, 2026"},
                        Case{std::nullopt, to, "Until Aug 1, 2026"}, Case{from, to, "Mar 3, 2026 – Aug 1, 2026"}}) {
    KitLook look{"x", "home", TeamIdentity(), c.from, c.to};
    EXPECT_EQ(KitHistoryCard::periodText(look), QString::fromUtf8(c.text));
  }
}

// The league is loaded and the manager signed in before the window opens, so a card reads as that
// user from its first request. TearDown settles first, while the window and the league still
// exist.
class KitHistoryCardTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    openWindow({900, 700});
  }
  void TearDown() override {
    settle();
    closeWindow();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // The wait also ends on a failed read, so the error test does not run into the time limit. A
  // timeout is recorded as a failure, but the card is still returned.
  KitHistoryCard* open(const QString& team = kFlyers) {
    auto* card = place(new KitHistoryCard(team));
    EXPECT_TRUE(waitFor([card] { return card->isLoaded() || card->failed(); }));
    settle();
    return card;
  }
};

TEST_F(KitHistoryCardTest, DemoTeamListsItsLooksNewestFirst) {
  KitHistoryCard* card = open();
  EXPECT_TRUE(card->isVisible());
  QWidget* away = shown("kit-history-71000000-0000-4000-8000-000000000003");
  ASSERT_NE(away, nullptr);
  // value() gives an empty string past the end of the list, so a card with too few texts fails the
  // comparison instead of crashing.
  QStringList texts;
  for (const QorStateText* t : away->findChildren<QorStateText*>()) texts << t->text();
  EXPECT_EQ(texts.value(0), "Away kit");
  EXPECT_TRUE(texts.value(1).startsWith("Now · since ")) << texts.join('|').toStdString();
  EXPECT_NE(shown("kit-history-71000000-0000-4000-8000-000000000001"), nullptr);
  // One look has ended, so earlier kits were kept.
  EXPECT_EQ(shown("kit-history-empty"), nullptr);
}

TEST_F(KitHistoryCardTest, TeamWithoutPastLooksShowsTheNote) {
  KitHistoryCard* card = open(QStringLiteral("30000000-0000-4000-8000-000000000002"));
  EXPECT_TRUE(card->isVisible());
  EXPECT_NE(shown("kit-history-empty"), nullptr);
}

TEST_F(KitHistoryCardTest, FailedReadHidesTheCard) {
  // Must be set before open(), which returns only after the read has ended.
  backend.rpcError("fn_team_kit_history", 500, "XX000", "boom");
  KitHistoryCard* card = open();
  EXPECT_TRUE(card->failed());
  EXPECT_FALSE(card->isVisible());
}

TEST_F(KitHistoryCardTest, AnswerOfAnotherShapeIsAnEmptyHistory) {
  // An object without an error still counts as loaded and shows the empty note, unlike the failed
  // read above, which hides the card.
  backend.setRpcResult("fn_team_kit_history", QJsonObject{{"rows", QJsonArray{}}});
  KitHistoryCard* card = open();
  EXPECT_TRUE(card->isLoaded());
  EXPECT_NE(shown("kit-history-empty"), nullptr);
}

}  // namespace
}  // namespace qor::test
