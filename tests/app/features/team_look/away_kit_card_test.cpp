// The away kit card against the local backend with the demo league: its
// empty and designed forms, saving through the designer, removal, the
// refusals, and a backend without away kits.
#include "app/features/team_look/services/away_kit_service.h"
#include "app/features/team_look/widgets/away_kit_card.h"
#include "lib/base/async.h"
#include "tests/app/features/view_window_fixture.h"

#include <QPushButton>

namespace qor::test {
namespace {

// Exercises the away kit card against a fake backend, with the kit designer replaced by a promise
// that the test resolves. A click on the design button records the identity the designer was given
// and leaves the card waiting; completing the promise with an identity leads to a save, and with
// nothing to a cancel. Results are checked on the card, in the stored team row, in the RPC
// requests and in the snack bar. The row has to be prepared before open(), since the card reads it
// while loading.
const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

class AwayKitCardTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    openWindow({900, 700});
  }
  // A designer still open would leave the card's coroutine waiting, so it is cancelled and settled
  // before the window closes. Tests that complete the promise themselves then reset it, which
  // keeps it from being completed twice.
  void TearDown() override {
    if (designer) designer->complete(std::nullopt);
    settle();
    closeWindow();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  TeamIdentity homeIdentity() {
    for (const QJsonValue& v : backend.table("teams"))
      if (v.toObject().value("id").toString() == kFlyers) return TeamIdentity::fromRow(v.toObject());
    ADD_FAILURE() << "no demo team";
    return TeamIdentity();
  }
  // The array hands out copies, so the changed row is put back into it and the whole table stored
  // again. A JSON null takes the away kit away.
  void setAwayKit(const QJsonValue& kit) {
    QJsonArray teams = backend.table("teams");
    for (qsizetype i = 0; i < teams.size(); ++i) {
      QJsonObject r = teams[i].toObject();
      if (r.value("id").toString() != kFlyers) continue;
      r.insert("kit_away", kit);
      teams[i] = r;
    }
    backend.setTable("teams", teams);
  }
  AwayKitCard* open() {
    card = place(new AwayKitCard(kFlyers, homeIdentity(), [this](TeamIdentity start) -> QCoro::Task<std::optional<TeamIdentity>> {
      started << start;
      designer = std::make_shared<Completer<std::optional<TeamIdentity>>>();
      // The coroutine keeps its own reference: tests reset the member right after completing it,
      // possibly before this coroutine has resumed.
      auto gate = designer;
      co_return co_await gate->future();
    }, page));
    EXPECT_TRUE(waitFor([this] { return card->isLoaded(); }));
    settle();
    return card;
  }
  QJsonValue storedAwayKit() {
    for (const QJsonValue& v : backend.table("teams"))
      if (v.toObject().value("id").toString() == kFlyers) return v.toObject().value("kit_away");
    return {};
  }
  // Keeps the rest of the start kit, such as its sponsors, so a test can recognise the saved kit
  // by its template. The v3 part is emptied along with the change.
  static KitSpec designedFrom(const TeamIdentity& start, KitTemplate t) {
    KitSpec kit = start.kit();
    kit.kitTemplate = t;
    kit.v3.reset();
    return kit;
  }

  AwayKitCard* card = nullptr;
  // Stands for one opening of the page. Cards given the same pointer share what the first one
  // learned about a failed read; a new pointer is a page opened anew.
  std::shared_ptr<bool> page = std::make_shared<bool>(false);
  // The identities the designer was opened with, oldest first; the size tells how often it was
  // opened.
  QList<TeamIdentity> started;
  std::shared_ptr<Completer<std::optional<TeamIdentity>>> designer;
};

TEST_F(AwayKitCardTest, DemoTeamShowsItsAwayKitAndRemovingItEmptiesTheCard) {
  open();
  ASSERT_TRUE(card->awayKit());
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(shown<QPushButton>("look-away-design")->text(), "Edit the away kit…");
  ASSERT_NE(shown("look-away-remove"), nullptr);

  click("look-away-remove");
  ASSERT_TRUE(waitFor([this] { return !card->isBusy() && !card->awayKit(); }));
  settle();
  EXPECT_EQ(snackText(), "Away kit removed");
  EXPECT_TRUE(storedAwayKit().isNull());
  // Removal uses the same RPC as saving, with a null kit.
  EXPECT_TRUE(rpcRequests("fn_set_team_away_kit").last().json().toObject().value("p_kit").isNull());
  EXPECT_EQ(shown<QPushButton>("look-away-design")->text(), "Design the away kit…");
  EXPECT_EQ(shown("look-away-remove"), nullptr);
}

// Without an away kit the designer starts from the home kit; after the save it starts from the
// away kit. Hoops serves as the marker, looked for on the card, in the stored row and in the
// second start.
TEST_F(AwayKitCardTest, FirstDesignStartsFromTheHomeKitAndIsSavedAtOnce) {
  setAwayKit(QJsonValue());
  open();
  EXPECT_EQ(shown("look-away-remove"), nullptr);
  click("look-away-design");
  // Has to hold before started[0] is read; the click opens the designer at once, with no wait in
  // between.
  ASSERT_EQ(started.size(), 1);
  EXPECT_EQ(started[0].kit(), homeIdentity().kit());

  designer->complete(started[0].copyWith(TeamIdentityChanges{.kit = designedFrom(started[0], KitTemplate::hoops)}));
  designer.reset();
  ASSERT_TRUE(waitFor([this] { return card->awayKit().has_value() && !card->isBusy(); }));
  settle();
  EXPECT_EQ(snackText(), "Away kit saved");
  EXPECT_EQ(card->awayKit()->kitTemplate, KitTemplate::hoops);
  EXPECT_EQ(KitSpec::fromJson(storedAwayKit()).kitTemplate, KitTemplate::hoops);

  // The next design starts from the away kit, not the home kit again.
  click("look-away-design");
  ASSERT_EQ(started.size(), 2);
  EXPECT_EQ(started[1].kit().kitTemplate, KitTemplate::hoops);
}

TEST_F(AwayKitCardTest, CancelledDesignStoresNothing) {
  open();
  click("look-away-design");
  designer->complete(std::nullopt);
  designer.reset();
  settle();
  EXPECT_TRUE(rpcRequests("fn_set_team_away_kit").isEmpty());
  EXPECT_TRUE(snackText().isEmpty());
}

// The card gives up its kit only when the backend agrees. 42501 is PostgreSQL's code for
// insufficient privilege; only the fixed start of the message is compared, as the reason follows
// it.
TEST_F(AwayKitCardTest, RefusedSaveKeepsTheShownKitAndSaysWhy) {
  open();
  // A copy, so that the comparison at the end does not depend on what the card holds by then.
  const KitSpec before = *card->awayKit();
  backend.rpcError("fn_set_team_away_kit", 403, "42501", "permission denied for function fn_set_team_away_kit");
  click("look-away-remove");
  ASSERT_TRUE(waitFor([this] { return !card->isBusy(); }));
  settle();
  EXPECT_TRUE(snackText().startsWith("Could not save the away kit. ")) << snackText().toStdString();
  EXPECT_FALSE(snackIsFailure()) << "the plain bar";
  ASSERT_TRUE(card->awayKit());
  EXPECT_EQ(*card->awayKit(), before);
  EXPECT_TRUE(enabled("look-away-design"));
}

// The card shows the kit found in the answer, not the one it sent. {"ok": true} carries none, so
// the card turns to its empty form although the save is reported as done.
TEST_F(AwayKitCardTest, AnAnswerWithoutTheSavedKitShowsNoAwayKit) {
  setAwayKit(QJsonValue());
  backend.setRpcResult("fn_set_team_away_kit", QJsonObject{{"ok", true}});
  open();
  click("look-away-design");
  designer->complete(started[0].copyWith(TeamIdentityChanges{.kit = designedFrom(started[0], KitTemplate::sash)}));
  designer.reset();
  ASSERT_TRUE(waitFor([this] { return !card->isBusy(); }));
  settle();
  EXPECT_FALSE(card->awayKit().has_value());
  EXPECT_EQ(shown<QPushButton>("look-away-design")->text(), "Design the away kit…");
  EXPECT_EQ(shown("look-away-remove"), nullptr);
  EXPECT_EQ(snackText(), "Away kit saved");
}

TEST_F(AwayKitCardTest, ButtonsAreDisabledWhileASaveRuns) {
  open();
  // Holding the reply keeps the save running for as long as the checks need; it is released
  // afterwards so that the card finishes before the window closes.
  backend.stallReplies("/rest/v1/rpc/fn_set_team_away_kit", 1);
  click("look-away-remove");
  settle();
  EXPECT_TRUE(card->isBusy());
  EXPECT_FALSE(enabled("look-away-design"));
  EXPECT_FALSE(enabled("look-away-remove"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([this] { return !card->isBusy(); }));
}

// Any failed first read hides the card until the page is opened again: the
// page's later cards (a rebuilt editor) ask nothing; a page opened anew asks.
TEST_F(AwayKitCardTest, AFailedFirstReadHidesTheCardUntilThePageIsOpenedAgain) {
  struct Case {
    const char* name;
    int status;
    const char* body;
  };
  // 42703 is PostgreSQL's code for an undefined column, as from a backend without away kits. The
  // second case shows that the card does not tell the causes apart.
  for (const Case& c : {Case{"no such column", 400, R"({"code":"42703","message":"column teams.kit_away does not exist"})"},
                        Case{"any other failure", 500, R"({"code":"XX000","message":"boom"})"}}) {
    SCOPED_TRACE(c.name);
    // A new flag for each case, or the second would start on a page already marked as failed and
    // ask nothing.
    page = std::make_shared<bool>(false);
    backend.clearRequests();
    // Fails one read only. The counts follow from that: the first card's failed read makes 1, the
    // rebuilt card adds none, and the reopened page's successful read makes 2.
    backend.failWith("/rest/v1/teams", c.status, QByteArray(c.body), 1);
    open();
    EXPECT_FALSE(card->isSupported());
    EXPECT_FALSE(card->isVisible());
    auto* rebuilt = place(new AwayKitCard(kFlyers, homeIdentity(), {}, page));
    settle();
    EXPECT_FALSE(rebuilt->isSupported());
    EXPECT_FALSE(rebuilt->isVisible());
    EXPECT_EQ(tableRequests("teams").size(), 1) << "the same page does not ask again";
    auto* reopened = place(new AwayKitCard(kFlyers, homeIdentity(), {}, std::make_shared<bool>(false)));
    ASSERT_TRUE(waitFor([reopened] { return reopened->isLoaded(); }));
    settle();
    EXPECT_TRUE(reopened->isSupported());
    EXPECT_TRUE(reopened->isVisible());
    EXPECT_EQ(tableRequests("teams").size(), 2);
    delete rebuilt;
    delete reopened;
  }
}

// A logo whose image is still pending turns into a wordmark with the same name and no image, while
// a logo that already has an address is kept unchanged. An existing away kit is returned as it is,
// and the home kit then plays no part.
TEST(AwayKitStartKit, PendingLogoSponsorsBecomeNameSponsors) {
  KitSpec home;
  home.sponsors = {KitSponsor("Harbourline", {KitSponsorZone::chest}, KitSponsorKind::logo)
                       .withPendingPng(QByteArray("\x89PNG", 4)),
                   KitSponsor("Quay", {KitSponsorZone::back}, KitSponsorKind::logo, QStringLiteral("https://x/q.png"))};
  const KitSpec start = AwayKitCard::startKit(std::nullopt, home);
  ASSERT_EQ(start.sponsors.size(), 2);
  EXPECT_EQ(start.sponsors[0].kind(), KitSponsorKind::wordmark);
  EXPECT_EQ(start.sponsors[0].name(), "Harbourline");
  EXPECT_EQ(start.sponsors[0].pendingPng(), nullptr);
  EXPECT_EQ(start.sponsors[1], home.sponsors[1]);
  KitSpec away;
  away.kitTemplate = KitTemplate::hoops;
  EXPECT_EQ(AwayKitCard::startKit(away, home), away);
}

}  // namespace
}  // namespace qor::test
