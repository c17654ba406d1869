/*
 * Follows a race objective from its stored row to the panel and its dialog. RaceObjective and
 * CategoryBadge are checked directly. The panel tests sign in, open the panel, which loads the
 * row, then open the dialog, type and save. Staff or admin rights decide which of two procedures
 * is called, and the panel shows the new objective after the dialog closes. Replies arrive
 * asynchronously, so the tests wait on visible widgets or backend counts between steps.
 */
#include "app/core/theme/qor_colors.h"
#include "app/features/race_meta/models/race_objective.h"
#include "app/features/race_meta/views/objective_dialog.h"
#include "app/features/race_meta/views/race_badges.h"
#include "app/features/race_meta/views/race_objective_panel.h"
#include "tests/app/features/stage_lineups/views/availability_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>

namespace qor::test {
namespace {

constexpr const char* kRace = "71000000-0000-4000-8000-000000000061";

// team_id and objective must be present, objective must be text, and target may be absent but not
// a number. An empty team_id passes, and so does a row without race_id, as the second sample
// shows.
TEST(RaceObjectiveRecordTest, AuditColumnsAreNotCheckedAndTheTextColumnsAre) {
  const auto row = [](const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); };
  // A row whose set_at is no date-time and whose set_by is missing is still the objective.
  const RaceObjective odd =
      RaceObjective::fromJson(row(R"({"team_id":"t","race_id":"r","objective":"GC top 10","set_at":"yesterday"})"));
  EXPECT_EQ(odd.objective, QStringLiteral("GC top 10"));
  EXPECT_FALSE(odd.target);
  EXPECT_EQ(RaceObjective::fromJson(row(R"({"team_id":"","objective":"x","target":"Ann"})")).target,
            QStringLiteral("Ann"));
  for (const char* bad : {R"({"objective":"x"})", R"({"team_id":"t","objective":null})",
                          R"({"team_id":"t","objective":"x","target":3})"})
    EXPECT_ANY_THROW(RaceObjective::fromJson(row(bad))) << bad;
}

TEST(RaceBadgesTest, CategoriesReadAsRomanNumeralsInTheirColours) {
  // The colour is held as a function and called in the loop, so it is read when the case runs.
  // Categories 1 to 4 become numerals, so 3 reads CAT III; other values keep their digits, so 7
  // reads CAT 7 and -2 reads CAT -2, in the same secondary colour as 4.
  const struct {
    qint64 category;
    const char* text;
    QColor (*color)();
  } cases[] = {{1, "CAT I", &QorColors::error},        {2, "CAT II", &QorColors::warning},
               {3, "CAT III", &QorColors::accent},     {4, "CAT IV", &QorColors::textSecondary},
               {7, "CAT 7", &QorColors::textSecondary}, {0, "CAT 0", &QorColors::textSecondary},
               {-2, "CAT -2", &QorColors::textSecondary}};
  for (const auto& c : cases) {
    EXPECT_EQ(CategoryBadge::text(c.category), QString::fromLatin1(c.text));
    EXPECT_EQ(CategoryBadge::color(c.category), c.color()) << c.category;
  }
}

class RaceObjectivePanelTest : public AvailabilityViewTest {
 protected:
  // Returns once the first load has ended, so tests can read the panel's texts directly. The wait
  // uses EXPECT_TRUE because ASSERT macros cannot be used in a function that returns a value.
  RaceObjectivePanel* openPanel(bool staff, bool admin) {
    panel = place(new RaceObjectivePanel(QString::fromLatin1(kTeam), QString::fromLatin1(kRace), staff, admin));
    EXPECT_TRUE(waitFor([&] { return !panel->isLoading(); }));
    settle();
    return panel;
  }
  void openDialog() {
    click(QStringLiteral("set-objective-btn"));
    settle();
    ASSERT_NE(shown(QStringLiteral("objective-dialog")), nullptr);
  }
  // Replaces the whole table with this one row. Call it before openPanel, since the panel reads
  // the row as it opens.
  void storeRow(const QJsonObject& row) {
    backend.setTable(QStringLiteral("team_race_objectives"), QJsonArray{row});
  }
  // Points to the panel opened last; a second openPanel overwrites it without deleting the earlier
  // panel.
  RaceObjectivePanel* panel = nullptr;
};

TEST_F(RaceObjectivePanelTest, StaffSetAnObjectiveAndTheFailedSaveKeepsWhatWasTyped) {
  signInManager();
  openPanel(true, true);
  EXPECT_EQ(textOf(QStringLiteral("objective-empty")), QStringLiteral("No objective set for this race."));
  // Staff rights win over the admin path.
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("set-objective-btn"))->text(), QStringLiteral("Set"));
  openDialog();
  // With both rights the staff path is taken, so the dialog has no reason field.
  EXPECT_EQ(shown(QStringLiteral("objective-admin-reason")), nullptr);
  type(QStringLiteral("objective-text"), QStringLiteral("  GC top 10  "));
  type(QStringLiteral("objective-target"), QStringLiteral("   "));

  // The final 1 limits the failure to one request: the first save fails and the second goes
  // through with the same input.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_set_race_objective"), 500, R"({"message":"down"})", 1);
  click(QStringLiteral("save-objective-btn"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("objective-error")) != nullptr; }));
  EXPECT_TRUE(textOf(QStringLiteral("objective-error")).startsWith(QStringLiteral("Could not save the objective: ")));
  // The spaces are still in the field: trimming applies to the value sent, not to what the user
  // typed.
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("objective-text"))->text(), QStringLiteral("  GC top 10  "));
  EXPECT_FALSE(enabled(QStringLiteral("set-objective-btn")));  // the panel's button waits for the dialog

  click(QStringLiteral("save-objective-btn"));
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  // Both attempts are recorded, so index 1 is the accepted one. The objective arrives there
  // without its outer spaces, and the target of three spaces arrives as null.
  const QList<QJsonObject> sent = rpcCalls("fn_set_race_objective");
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[1].value("p_objective").toString(), QStringLiteral("GC top 10"));
  EXPECT_TRUE(sent[1].value("p_target").isNull());
  EXPECT_TRUE(rpcCalls("fn_admin_set_race_objective").isEmpty());
  // The line changes after the dialog has closed, so it needs its own wait. With no target stored
  // there is no target line, and the button changes from Set to Edit.
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("objective-line")) == QStringLiteral("GC top 10"); }));
  EXPECT_EQ(shown(QStringLiteral("objective-target-line")), nullptr);
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("set-objective-btn"))->text(), QStringLiteral("Edit"));
  EXPECT_EQ(textOf(QStringLiteral("moment-line-text")), QStringLiteral("Objective saved"));
}

TEST_F(RaceObjectivePanelTest, TheDialogHoldsWhileItSavesAndAnEmptyObjectiveKeepsItOpen) {
  signInManager();
  openPanel(true, false);
  openDialog();
  // An empty objective is stopped in the dialog, before any request is made.
  click(QStringLiteral("save-objective-btn"));  // nothing typed
  settle();
  EXPECT_NE(shown(QStringLiteral("objective-dialog")), nullptr);
  EXPECT_TRUE(rpcCalls("fn_set_race_objective").isEmpty());
  type(QStringLiteral("objective-text"), QStringLiteral("Stage win"));
  type(QStringLiteral("objective-target"), QStringLiteral("Tomas in the sprint"));
  // Holding one reply keeps the dialog in its saving state long enough to check it.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_set_race_objective"), 1);
  click(QStringLiteral("save-objective-btn"));
  // The stalled count proves the request has reached the backend, so the button checks below
  // really happen during a save.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_FALSE(enabled(QStringLiteral("save-objective-btn")));
  EXPECT_FALSE(enabled(QStringLiteral("cancel-objective-btn")));
  // Escape and a click outside are two separate ways to close the dialog, and both must be ignored
  // while the save is open.
  pressEscape();
  topLayer()->dismiss(QorModal::DismissBy::barrier);
  settle();
  EXPECT_NE(shown(QStringLiteral("objective-dialog")), nullptr);
  // Once the reply is let through, the same dialog closes by itself and the panel shows the target
  // with its prefix.
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("objective-target-line")) ==
                                   QStringLiteral("Target: Tomas in the sprint"); }));
}

TEST_F(RaceObjectivePanelTest, AnAdminSetsItWithALoggedReason) {
  signInAs("admin@demo.qorvane.test");
  // Without staff rights the admin flag selects the other procedure, and the button's label says
  // so.
  openPanel(false, true);
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("set-objective-btn"))->text(), QStringLiteral("Set (admin)"));
  openDialog();
  type(QStringLiteral("objective-text"), QStringLiteral("Breakaway points"));
  // The objective is filled in, so the blank reason alone must block the save: spaces do not count
  // as a reason.
  type(QStringLiteral("objective-admin-reason"), QStringLiteral("   "));
  click(QStringLiteral("save-objective-btn"));
  settle();
  EXPECT_NE(shown(QStringLiteral("objective-dialog")), nullptr);
  EXPECT_TRUE(rpcCalls("fn_admin_set_race_objective").isEmpty());
  type(QStringLiteral("objective-admin-reason"), QStringLiteral("Team asked the league while the DS is away"));
  click(QStringLiteral("save-objective-btn"));
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  const QList<QJsonObject> sent = rpcCalls("fn_admin_set_race_objective");
  // One call, not two: the attempt with the blank reason was never sent.
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].value("p_reason").toString(), QStringLiteral("Team asked the league while the DS is away"));
  // The procedure also adds a row to the admin log, and the confirmation text mentions it, unlike
  // the staff one.
  EXPECT_EQ(backend.table(QStringLiteral("admin_action_log")).size(), 1);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("moment-line-saved")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("moment-line-text")), QStringLiteral("Objective saved — admin action logged"));
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("objective-line")) == QStringLiteral("Breakaway points"); }));
}

TEST_F(RaceObjectivePanelTest, ReadersWithoutRightsAndOddRows) {
  // set_by is a number and set_at is not a date, yet both texts are shown, because the audit
  // columns do not decide whether a row can be read.
  storeRow(QJsonObject{{"team_id", kTeam}, {"race_id", kRace}, {"objective", "GC top 10"}, {"target", "Mara"},
                       {"set_by", 42}, {"set_at", "not a date"}});
  signInRider();
  openPanel(false, false);
  EXPECT_EQ(textOf(QStringLiteral("objective-line")), QStringLiteral("GC top 10"));
  EXPECT_EQ(textOf(QStringLiteral("objective-target-line")), QStringLiteral("Target: Mara"));
  EXPECT_EQ(shown(QStringLiteral("set-objective-btn")), nullptr);
  // The first panel is removed before the next one opens, so the lookups by name below find only
  // the second panel's widgets.
  delete panel;

  // A row that cannot be read is not "no objective": it says it could not be
  // loaded; "Set" stays as the editor has it.
  storeRow(QJsonObject{{"team_id", kTeam}, {"race_id", kRace}, {"objective", 7}});
  signInManager();
  openPanel(true, false);
  EXPECT_EQ(shown(QStringLiteral("objective-empty")), nullptr);
  EXPECT_NE(shown(QStringLiteral("objective-load-error")), nullptr);
  // With nothing readable to edit, the label stays Set, and the button remains usable so that
  // staff can save a new objective.
  auto* set = shown<QPushButton>(QStringLiteral("set-objective-btn"));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->text(), QStringLiteral("Set"));
  EXPECT_TRUE(set->isEnabled());
}

TEST_F(RaceObjectivePanelTest, CancelSendsNothing) {
  signInManager();
  openPanel(true, false);
  openDialog();
  type(QStringLiteral("objective-text"), QStringLiteral("Stage win"));
  click(QStringLiteral("cancel-objective-btn"));
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  EXPECT_TRUE(rpcCalls("fn_set_race_objective").isEmpty());
  // The panel's button is disabled while the dialog is open, so the test also waits for it to come
  // back after the cancel.
  EXPECT_TRUE(waitFor([&] { return enabled(QStringLiteral("set-objective-btn")); }));
}

}  // namespace
}  // namespace qor::test
