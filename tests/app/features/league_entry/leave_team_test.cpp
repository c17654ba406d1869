/*
 * Checks the two ways a rider gets off the roster of a team outside the League: leaving through
 * LeaveManagerTeamPanel, and being removed by the owner through confirmRemoveMemberWith. Both ask
 * in a dialog, call one procedure once confirmed and report the result in a snack bar. The panel's
 * visibility follows LeagueStatusCache, which these tests fill directly with remember(). The
 * removal is a coroutine started detached, so its result goes into a shared holder that the test
 * polls.
 */
#include "app/features/league_entry/services/confirm_remove_member.h"
#include "app/features/league_entry/views/leave_manager_team_panel.h"

#include "app/core/widgets/qor_sheet.h"
#include "lib/base/unhandled.h"
#include "tests/app/core/widgets/modal_probe.h"
#include "tests/app/features/league_entry/league_entry_fixture.h"

namespace qor {
namespace {

class LeaveTeamTest : public test::LeagueEntryTest {
 protected:
  LeaveManagerTeamPanel* mount(std::optional<QString> owner = QStringLiteral("owner")) {
    // The callback counts in `left`, so a test can tell that the panel reported a departure, and
    // that a refusal reported none.
    auto* panel = new LeaveManagerTeamPanel("t1", owner, SupabaseLeagueEntryService{}, [this] { ++left; });
    place(panel);
    return panel;
  }
  QorModal* dialog() const { return QorModal::topmost(window.get()); }
  bool dialogClosed() const { return test::noDialogShown(window.get()); }
  // Answers the open dialog with the button `name`.
  void answerDialog(const QString& name) {
    // The dialog opens through the event loop, so the button has to be waited for before it can be
    // pressed.
    ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QPushButton*>(name); }));
    QTest::mouseClick(dialog()->findChild<QPushButton*>(name), Qt::LeftButton);
  }
  QString snackBar() const {
    for (QLabel* l : window->findChildren<QLabel*>("snack-bar"))
      if (l->isVisible()) return l->text();
    return {};
  }
  int left = 0;
};

TEST_F(LeaveTeamTest, ThePanelShowsOnlyForARiderOfATeamOutsideTheLeague) {
  struct Case {
    const char* name;
    const char* status;  // nullptr: not remembered
    std::optional<QString> owner;
    bool shown;
  };
  // Visible takes three things at once: a remembered status, that status being "manager", and an
  // owner other than the signed-in rider u1. A status that is not remembered hides the panel, as
  // does "leaving".
  const Case cases[] = {
      {"a rider outside the League", "manager", QStringLiteral("owner"), true},
      {"the owner", "manager", QStringLiteral("u1"), false},
      {"in the League", "league", QStringLiteral("owner"), false},
      {"leaving the League", "leaving", QStringLiteral("owner"), false},
      {"status not remembered", nullptr, QStringLiteral("owner"), false},
  };
  seeContext("t1", false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LeagueStatusCache::instance().resetForTesting();
    if (c.status) LeagueStatusCache::instance().remember("t1", QString::fromUtf8(c.status));
    auto* panel = mount(c.owner);
    // Checked right after mounting, without waiting: the panel must decide from what the cache
    // holds at that moment.
    EXPECT_EQ(shown("leave-manager-team-panel") != nullptr, c.shown);
    // The outer widget keeps its name for the team even when the visible part inside it is
    // missing.
    EXPECT_EQ(panel->objectName(), "leave-panel-t1");
    // Keeps the next case's lookup from finding this panel.
    delete panel;
  }
}

TEST_F(LeaveTeamTest, ThePanelFollowsTheCachesRevision) {
  seeContext("t1", false);
  auto* panel = mount();
  EXPECT_FALSE(shown("leave-manager-team-panel"));
  // Nothing is mounted again here or after invalidate(); the same panel must react to the cache
  // both times.
  LeagueStatusCache::instance().remember("t1", QStringLiteral("manager"));
  settle();
  EXPECT_TRUE(shown("leave-manager-team-panel"));
  LeagueStatusCache::instance().invalidate(QStringLiteral("t1"));
  settle();
  EXPECT_FALSE(shown("leave-manager-team-panel"));
  delete panel;
}

TEST_F(LeaveTeamTest, ARiderLeavesAfterConfirming) {
  seeContext("t1", false);
  LeagueStatusCache::instance().remember("t1", QStringLiteral("manager"));
  backend.setRpcResult("fn_leave_manager_team", QJsonValue::Null);
  auto* panel = mount();

  // Staying calls nothing.
  click("leave-manager-team");
  answerDialog("leave-manager-team-confirm-cancel");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  // Gives a wrongly started call the chance to reach the backend before zero calls are checked.
  settle();
  EXPECT_EQ(calls("fn_leave_manager_team"), 0);

  click("leave-manager-team");
  answerDialog("leave-manager-team-confirm");
  // The panel turns busy once the dialog's answer has come back to it, which can be after the
  // click returns.
  ASSERT_TRUE(waitFor([&] { return panel->isBusy(); }));
  // No second leave while the first runs.
  EXPECT_TRUE(waitFor([&] { return button("leave-manager-team") && !button("leave-manager-team")->isEnabled(); }));
  // The callback is the last sign of success waited for here, so the request and the snack bar are
  // read after it.
  ASSERT_TRUE(waitFor([&] { return left == 1; }));
  EXPECT_EQ(lastSent("fn_leave_manager_team"), (QJsonObject{{"p_team", "t1"}}));
  EXPECT_EQ(snackBar(), "You left the team");
  ASSERT_TRUE(waitFor([&] { return !panel->isBusy(); }));
}

TEST_F(LeaveTeamTest, ARefusedLeaveExplainsItself) {
  seeContext("t1", false);
  LeagueStatusCache::instance().remember("t1", QStringLiteral("manager"));
  // As in the join request, the part before the colon is a code and must not reach the rider.
  backend.rpcError("fn_leave_manager_team", 400, "P0001", "owner_cannot_leave: The owner cannot leave the team.");
  auto* panel = mount();
  click("leave-manager-team");
  answerDialog("leave-manager-team-confirm");
  ASSERT_TRUE(waitFor([&] { return !snackBar().isEmpty(); }));
  EXPECT_EQ(snackBar(), "The owner cannot leave the team.");
  ASSERT_TRUE(waitFor([&] { return !panel->isBusy(); }));
  // A refused leave must not run the callback, since the rider is still on the team.
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(waitFor([&] { return button("leave-manager-team") && button("leave-manager-team")->isEnabled(); }));
}

// The shared holder is copied into the coroutine, so writing the result stays valid even if the
// test has already returned after a failed ASSERT. It stays empty until the removal has finished,
// which is what the tests wait for.
QCoro::Task<> removeInto(QWidget* context, std::shared_ptr<std::optional<bool>> out) {
  *out = co_await confirmRemoveMemberWith(context, QStringLiteral("u2"), QStringLiteral("Ann"), QStringLiteral("t1"),
                                          SupabaseLeagueEntryService{});
}

TEST_F(LeaveTeamTest, TheOwnerRemovesAMember) {
  seeContext("t1");
  backend.setRpcResult("fn_team_remove_member", QJsonValue::Null);
  auto removed = std::make_shared<std::optional<bool>>();
  startDetached(removeInto(host, removed));
  ASSERT_TRUE(waitFor([&] { return dialog(); }));
  EXPECT_TRUE(test::LeagueEntryTest::texts(dialog()).contains("Remove Ann from the roster?"));
  answerDialog("remove-member-confirm");
  ASSERT_TRUE(waitFor([&] { return removed->has_value(); }));
  // The first star reaches through the shared pointer, the second reads the optional, which is
  // known to be set here.
  EXPECT_TRUE(**removed);
  EXPECT_EQ(lastSent("fn_team_remove_member"), (QJsonObject{{"p_team", "t1"}, {"p_rider", "u2"}}));
  EXPECT_EQ(snackBar(), "Ann left the roster");
}

TEST_F(LeaveTeamTest, ARemovalThatIsCancelledRefusedOrOrphanedGivesFalse) {
  seeContext("t1");
  // The backend refuses throughout this test. The cancelled part must not get that far, which the
  // zero calls show.
  backend.rpcError("fn_team_remove_member", 400, "P0001", "not_owner: Only the owner can remove riders.");

  auto cancelled = std::make_shared<std::optional<bool>>();
  startDetached(removeInto(host, cancelled));
  answerDialog("remove-member-confirm-cancel");
  ASSERT_TRUE(waitFor([&] { return cancelled->has_value(); }));
  EXPECT_FALSE(**cancelled);
  EXPECT_EQ(calls("fn_team_remove_member"), 0);

  auto refused = std::make_shared<std::optional<bool>>();
  startDetached(removeInto(host, refused));
  answerDialog("remove-member-confirm");
  ASSERT_TRUE(waitFor([&] { return refused->has_value(); }));
  EXPECT_FALSE(**refused);
  EXPECT_EQ(snackBar(), "Only the owner can remove riders.");

  // The roster view went away while the dialog was open.
  auto* roster = new QWidget(host);
  host->layout()->addWidget(roster);
  roster->show();
  auto orphaned = std::make_shared<std::optional<bool>>();
  startDetached(removeInto(roster, orphaned));
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QPushButton*>("remove-member-confirm"); }));
  // Fetched before the roster is deleted and pressed afterwards, which works because the dialog is
  // not a child of the roster.
  QPushButton* confirm = dialog()->findChild<QPushButton*>("remove-member-confirm");
  delete roster;
  QTest::mouseClick(confirm, Qt::LeftButton);
  // Even without its context the coroutine must finish and report, or its caller would wait
  // forever.
  ASSERT_TRUE(waitFor([&] { return orphaned->has_value(); }));
  EXPECT_FALSE(**orphaned);
  // The one call is from the refused removal above; confirming for the deleted roster added none.
  EXPECT_EQ(calls("fn_team_remove_member"), 1);
}

}  // namespace
}  // namespace qor
