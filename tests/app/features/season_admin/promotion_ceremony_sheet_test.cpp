// The promotion ceremony as the demo league's admin runs it against the local
// backend: Season 3's proposal, applying it once, a proposal that changed
// under the admin, a movement decided elsewhere, the reads it makes, a failed
// proposal read, the busy button, and the labels.
#include "app/features/season_admin/views/promotion_ceremony_sheet.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/season_admin/season_admin_api.h"
#include "tests/app/features/season_admin/season_view_kit.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor::test {
namespace {

using namespace seasonkit;

const QString kSeason3 = QStringLiteral("10000000-0000-4000-8000-000000000001");  // completed, movement pending
// Stalling a reply takes the whole path, while rpcRequests takes the bare function name.
const QString kApplyRpc = QStringLiteral("/rest/v1/rpc/fn_apply_season_movement");

TEST(PromotionCeremonyLabels, TeamLabelsNamesAndTheAppliedCount) {
  // A row is kept when it has both an id and a name as text. The one without a name, the one with
  // a numeric id and the entry that is no object are left out without an error.
  const QHash<QString, QString> names =
      teamNamesById(QJsonArray{QJsonObject{{"id", "t1"}, {"name", "Copper Valley"}}, QJsonObject{{"id", "t2"}},
                               QJsonObject{{"id", 3}, {"name", "Numbered"}}, QJsonValue("row")});
  EXPECT_EQ(names, (QHash<QString, QString>{{"t1", "Copper Valley"}}));
  struct Case {
    QJsonObject row;
    const char* label;
  };
  // A known id gives the team's name, and a missing or null one gives a dash. An unknown id is cut
  // to its first eight characters, so "30000000-0000-4000" becomes "30000000", while the shorter
  // "abc" stays whole.
  const Case cases[] = {
      {QJsonObject{{"team_id", "t1"}}, "Copper Valley"},
      {QJsonObject{}, "Team \u2014"},
      {QJsonObject{{"team_id", QJsonValue()}}, "Team \u2014"},
      {QJsonObject{{"team_id", "abcdefgh"}}, "Team abcdefgh"},
      {QJsonObject{{"team_id", "abc"}}, "Team abc"},
      {QJsonObject{{"team_id", "30000000-0000-4000"}}, "Team 30000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(movementTeamLabel(c.row, names), QString::fromUtf8(c.label));
  EXPECT_EQ(movementsAppliedText(1), QStringLiteral("1 movement applied"));
  // Zero takes the plural; the singular is kept for exactly one.
  EXPECT_EQ(movementsAppliedText(0), QStringLiteral("0 movements applied"));
  EXPECT_EQ(movementsAppliedText(2), QStringLiteral("2 movements applied"));
}

// Opens the sheet over the seeded demo league and keeps its task, whose result tells the caller
// whether this showing applied the movement.
class PromotionCeremonySheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    LeagueCache::setInstanceForTesting(&cache);
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    openWindow({900, 1000});
    pumpEvents();
    signInAs("admin@demo.qorvane.test");
    anchor = place(new QWidget);
  }
  // Stalled replies are let go before the window closes, and a task that is still open runs to its
  // end before the cache it may use is taken away.
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(std::chrono::seconds(1));
    settle();
    if (shownTask) run(std::move(*shownTask), &clock);
    LeagueCache::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }

  // Returns once the sheet has stopped loading, whether the proposal was read or refused. The task
  // stays in shownTask until finish or TearDown runs it.
  void open() {
    shownTask = PromotionCeremonySheet::show(anchor, kSeason3, QStringLiteral("Season 3"));
    ASSERT_TRUE(waitFor([&] { return shown("ceremony-sheet") != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    ASSERT_TRUE(waitFor([&] { return !shown("ceremony-loading"); }));
    settle();
  }
  // Gives nothing when no sheet is open. Resetting the member lets the next open start afresh and
  // keeps TearDown from running the task twice.
  std::optional<bool> finish() {
    if (!shownTask) return std::nullopt;
    std::optional<bool> got = run(std::move(*shownTask), &clock);
    shownTask.reset();
    return got;
  }
  // Clicks through both steps and returns without waiting for the answer, so each test can wait
  // for its own outcome: applied, refused or stalled.
  void confirmApply() {
    click("ceremony-apply");
    ASSERT_TRUE(waitFor([&] { return shown("ceremony-confirm-dialog") != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    settle();
    click("ceremony-confirm-apply");
  }
  // Reads the state from the backend's table, as the sheet itself does not show it. Empty when
  // Season 3 has no movement row.
  QString movementState() const {
    for (const QJsonValue& v : backend.table(QStringLiteral("season_movements")))
      if (v.toObject().value("season_id").toString() == kSeason3) return v.toObject().value("state").toString();
    return {};
  }
  // Closes through the icon and waits for the dialog to go, but leaves the result to finish.
  void closeSheet() {
    auto* close = shown<TapTarget>("ceremony-close");
    ASSERT_NE(close, nullptr);
    close->press();
    ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  }

  LeagueCache cache;
  QWidget* anchor = nullptr;
  // The outer optional says whether a sheet's task is pending; the inner one is the result the
  // sheet hands back.
  std::optional<QCoro::Task<std::optional<bool>>> shownTask;
};

// Goes through the proposal, a cancelled confirmation, the apply, and a second apply that the
// backend refuses.
TEST_F(PromotionCeremonySheetTest, TheProposalShowsInSectionsAndAppliesOnceAfterTheConfirmation) {
  open();
  EXPECT_EQ(textOf("ceremony-season-name"), QStringLiteral("Season 3"));
  EXPECT_TRUE(shown("ceremony-section-promoted"));
  EXPECT_TRUE(shown("ceremony-section-relegated"));
  auto* promoted = shown("ceremony-row-promoted-0");
  ASSERT_NE(promoted, nullptr);
  // The label and detail keys carry no row number, so they are looked up inside the row found
  // before.
  EXPECT_EQ(textOfView(promoted->findChild<QorTextLine*>("ceremony-row-label")), QStringLiteral("Copper Valley"));
  EXPECT_EQ(textOfView(promoted->findChild<QorTextLine*>("ceremony-row-detail")), QStringLiteral("P1 \u00b7 402 pts"));
  EXPECT_TRUE(shown("ceremony-row-relegated-0"));
  EXPECT_FALSE(shown("ceremony-row-stayed-0"));
  EXPECT_EQ(shown<QAbstractButton>("ceremony-stayed-toggle")->text(), QStringLiteral("Show 6 teams staying put"));
  click("ceremony-stayed-toggle");
  settle();
  // Rows count from 0, so index 5 is the last of the six teams.
  EXPECT_TRUE(shown("ceremony-row-stayed-5"));
  EXPECT_EQ(shown<QAbstractButton>("ceremony-stayed-toggle")->text(), QStringLiteral("Hide 6 teams staying put"));
  ASSERT_TRUE(enabled("ceremony-apply"));
  EXPECT_EQ(shown<QAbstractButton>("ceremony-apply")->text(), QStringLiteral("Apply 1 promotions, 1 relegations"))
      << "the nouns stay plural";

  // Cancelling the confirmation sends nothing.
  click("ceremony-apply");
  ASSERT_TRUE(waitFor([&] { return shown("ceremony-confirm-dialog") != nullptr; }));
  EXPECT_EQ(textOf("ceremony-confirm-text"),
            QStringLiteral("Teams in Season 3 move to their new divisions, and #league-announcements gets one post "
                           "listing the moves. This can only be done once per season \u2014 before Set up season of "
                           "the next one."));
  click("ceremony-confirm-cancel");
  settle();
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_TRUE(rpcRequests("fn_apply_season_movement").isEmpty());

  // Opening the sheet has already read the proposal. Clearing the requests here makes the checks
  // below speak of the confirmation alone.
  backend.clearRequests();
  confirmApply();
  ASSERT_TRUE(waitFor([&] { return shown("ceremony-applied") != nullptr; }));
  settle();
  EXPECT_TRUE(rpcRequests("fn_propose_season_movement").isEmpty()) << "the yes applies without reading again";
  EXPECT_EQ(rpcRequests("fn_apply_season_movement").size(), 1);
  // One promotion and one relegation make two; teams that stay put are not counted.
  EXPECT_EQ(textOf("ceremony-applied-count"), QStringLiteral("2 movements applied"));
  EXPECT_FALSE(shown("ceremony-apply"));
  EXPECT_EQ(movementState(), QStringLiteral("applied"));
  grabAsShown(QStringLiteral("ceremony_applied"));
  closeSheet();
  EXPECT_EQ(finish(), std::optional<bool>(true));

  // Opened again: the proposal is offered as before, and the backend
  // refuses a second apply, told under it.
  open();
  ASSERT_TRUE(enabled("ceremony-apply"));
  // The sheet does not show that the movement is already applied, so the admin learns it from the
  // refusal.
  EXPECT_FALSE(shown("ceremony-movement-state"));
  backend.clearRequests();
  confirmApply();
  ASSERT_TRUE(waitFor([&] { return !textOf("ceremony-error").isEmpty(); }));
  settle();
  EXPECT_EQ(textOf("ceremony-error"), QStringLiteral("Promotion / relegation of this season is already decided"));
  EXPECT_EQ(rpcRequests("fn_apply_season_movement").size(), 1);
  EXPECT_FALSE(shown("ceremony-applied"));
  closeSheet();
  // False although the season's movement is applied: the result speaks of this showing, in which
  // the apply was refused.
  EXPECT_EQ(finish(), std::optional<bool>(false));
}

// Changes the stored proposal behind an open sheet. The apply goes through without a fresh read
// and without an error.
TEST_F(PromotionCeremonySheetTest, TheYesAppliesWhatTheLeagueHoldsWithoutReadingTheProposalAgain) {
  open();
  // Another admin's correction lands while the sheet is open: Meridian is relegated too.
  QJsonArray proposals = backend.table(QStringLiteral("season_movement_proposals"));
  // The object taken from the array is a copy, so the changed row is written back into the array,
  // and the array into the backend's table below.
  for (qsizetype i = 0; i < proposals.size(); ++i) {
    QJsonObject row = proposals[i].toObject();
    if (row.value("team_id").toString() != u"30000000-0000-4000-8000-000000000006") continue;
    row.insert("reason", "relegated");
    proposals[i] = row;
  }
  backend.setTable(QStringLiteral("season_movement_proposals"), proposals);
  backend.clearRequests();
  confirmApply();
  ASSERT_TRUE(waitFor([&] { return shown("ceremony-applied") != nullptr; }));
  settle();
  EXPECT_TRUE(rpcRequests("fn_propose_season_movement").isEmpty());
  EXPECT_EQ(rpcRequests("fn_apply_season_movement").size(), 1);
  EXPECT_FALSE(shown("ceremony-error"));
  EXPECT_EQ(movementState(), QStringLiteral("applied"));
}

TEST_F(PromotionCeremonySheetTest, AMovementDecidedElsewhereMeanwhileIsRefusedAndShownAsTheFailure) {
  open();
  ASSERT_TRUE(enabled("ceremony-apply"));
  // Decides the movement through a separate service object while the sheet is open, so the sheet
  // still offers its apply.
  await(SeasonAdminService().skipMovement(kSeason3, QStringLiteral("decided on the forum")));
  confirmApply();
  ASSERT_TRUE(waitFor([&] { return !textOf("ceremony-error").isEmpty(); }));
  settle();
  EXPECT_EQ(textOf("ceremony-error"), QStringLiteral("Promotion / relegation of this season is already decided"));
  // The apply was really sent, so the refusal is the backend's and not a check made in the sheet.
  EXPECT_EQ(rpcRequests("fn_apply_season_movement").size(), 1);
  EXPECT_FALSE(shown("ceremony-applied"));
  EXPECT_TRUE(enabled("ceremony-apply")) << "the proposal stays and the admin may try again";
  // The refused apply left the earlier decision in place.
  EXPECT_EQ(movementState(), QStringLiteral("skipped"));
}

// The sheet reads the proposal and the teams' names, and nothing of the
// season's movement: a movement that could not be read changes nothing here.
TEST_F(PromotionCeremonySheetTest, TheSheetReadsTheProposalAndTheTeamsOnly) {
  // Sets a failure on a read that the sheet is expected not to make. If it did make it, the
  // request count and the error checks below would show it.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_season_movement"), 400,
                   R"({"code":"P0001","message":"The movement table is being rebuilt"})", 1);
  backend.clearRequests();
  open();
  EXPECT_EQ(rpcRequests("fn_propose_season_movement").size(), 1);
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/teams")).size(), 1);
  EXPECT_TRUE(rpcRequests("fn_season_movement").isEmpty());
  EXPECT_FALSE(shown("ceremony-movement-error"));
  EXPECT_FALSE(shown("ceremony-movement-retry"));
  EXPECT_FALSE(shown("ceremony-error"));
  ASSERT_TRUE(shown("ceremony-apply"));
  EXPECT_TRUE(enabled("ceremony-apply"));
}

TEST_F(PromotionCeremonySheetTest, AFailedProposalReadIsItsTextUnderTheEmptyProposalAndADisabledApply) {
  // Prepared before opening, because the proposal is read while the sheet opens.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_propose_season_movement"), 400,
                   R"({"code":"P0001","message":"Standings are being recomputed"})", 1);
  open();
  EXPECT_EQ(textOf("ceremony-error"), QStringLiteral("Standings are being recomputed"));
  EXPECT_TRUE(shown("ceremony-empty"));
  EXPECT_FALSE(shown("ceremony-load-error"));
  EXPECT_FALSE(shown("load-error-retry"));
  // The button has to be there before its state means anything: a missing button and a disabled
  // one are different outcomes.
  ASSERT_TRUE(shown("ceremony-apply"));
  EXPECT_FALSE(enabled("ceremony-apply"));
  EXPECT_EQ(shown<QAbstractButton>("ceremony-apply")->text(), QStringLiteral("Apply 0 promotions, 0 relegations"));
}

// Holds back the apply's reply to look at the busy sheet, then takes the sheet down and checks
// that the outcome still reaches both the caller and the admin.
TEST_F(PromotionCeremonySheetTest, WhileApplyingTheSheetIsHeldAndAnApplyThatOutlivesItIsStillTold) {
  open();
  backend.stallReplies(kApplyRpc, 1);
  confirmApply();
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_TRUE(topLayer()->isHeld());
  EXPECT_FALSE(enabled("ceremony-apply"));
  EXPECT_FALSE(shown("busy-ring"));
  EXPECT_EQ(textOf("ceremony-applying"), QStringLiteral("Applying\u2026")) << "the busy label stays beside its dots";
  EXPECT_TRUE(shown("ceremony-applying-dots"));
  // The button's own text is emptied while busy; the label beside the dots takes its place.
  EXPECT_TRUE(shown<QAbstractButton>("ceremony-apply")->text().isEmpty());
  auto* close = shown<TapTarget>("ceremony-close");
  close->press();
  settle();
  EXPECT_TRUE(shown("ceremony-sheet")) << "the close icon waits for the answer";
  topLayer()->close();  // the window takes the layer down
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  backend.releaseStalled();
  // The task was still waiting for the apply when its sheet went, so it can still report true.
  EXPECT_EQ(finish(), std::optional<bool>(true));
  // With the sheet gone there is no applied view to show the count, so a snack tells it.
  EXPECT_EQ(snackText(), QStringLiteral("2 movements applied"));
  EXPECT_EQ(movementState(), QStringLiteral("applied"));
}

TEST_F(PromotionCeremonySheetTest, TheSheetFitsEveryWidthInBothPalettes) {
  inBothPalettes([&](bool dark) {
    for (const int width : kWidths) {
      window->resize(width, 900);
      settle();
      open();
      // Unfolds the teams staying put, so that the fit is checked with the longer list.
      click("ceremony-stayed-toggle");
      expectLayerFits(QStringLiteral("ceremony_%1_%2").arg(width).arg(dark ? "dark" : "light"));
      closeSheet();
      // Runs the closed sheet's task and clears it before the next width opens another.
      finish();
    }
  });
}

}  // namespace
}  // namespace qor::test
