// The user and team sheets' failure paths and the dialogs behind the user
// sheet's controls, the Discord card and the League request actions, over the demo league.
#include "app/core/moderation/admin_console_flows.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/admin/league_requests/admin_league_requests_screen.h"
#include "app/features/admin/views/admin_role_dialogs.h"
#include "app/features/admin/views/discord_admin_card.h"
#include "app/features/admin/views/team_detail_sheet.h"
#include "app/features/admin/views/user_detail_sheet.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/admin/admin_test_kit.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

// Rider id of the admin account that SetUp signs in with. Opening this id makes the sheet show the
// signed-in user's own account.
const QString kPetra = QStringLiteral("60000000-0000-4000-8000-000000000004");

// Takes the row by value so that the coroutine frame owns it. The task is started detached and
// waits inside show() while the sheet is up, by which time the caller's local row may be gone.
QCoro::Task<> openUser(QWidget* context, AdminUserRow row) {
  co_await UserDetailSheet::show(context, row);
}

// Owns its row for the same reason as openUser. The team tests start it themselves, because the
// fixture's open() and sheet() deal with the user sheet alone.
QCoro::Task<> openTeam(QWidget* context, AdminTeamRow row) {
  co_await TeamDetailSheet::show(context, row);
}

// Runs each test in a 1000 by 900 window over the demo league, signed in as its admin. One banned
// rider is added to the league's own, so that the user sheet has a ban to lift.
class AdminSheetsTest : public ViewWindowTest {
 protected:
  // The order matters: addBannedRider extends the riders already in the backend, so the league is
  // loaded first, and load() reads the team context of whoever is signed in. If the assertion
  // fails, the test body is skipped but TearDown still runs.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    addBannedRider(backend);
    openWindow({1000, 900});
    signInAs("admin@demo.qorvane.test");
    ASSERT_TRUE(run(TeamContextService::instance().load()));
    host = place(new QWidget);
  }
  // The empty flows replace those a test installed, whose lambdas refer to locals of a test body
  // that has ended. Stalled replies are released and settled before the window closes, so that
  // code waiting for one can finish while its widgets still exist. The league is left last, after
  // another second on the test clock.
  void TearDown() override {
    AdminConsoleFlows::install({});
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(1s);
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Returns once the first read has ended, in success or failure, which is what lets the
  // failed-read test use it too. The row carries only an id and a name, so a value such as the
  // email can only come from the backend. The 400 ms bring the sheet fully in before anything is
  // clicked.
  UserDetailSheet* open(const QString& id, const QString& name) {
    AdminUserRow row;
    row.riderId = id;
    row.displayName = name;
    startDetached(openUser(host, row));
    EXPECT_TRUE(waitFor([&] { return sheet() && !sheet()->isLoading(); }));
    clock.advance(400ms);
    settle();
    return sheet();
  }
  // Searches again on each call and is null while there is no sheet. The search ignores
  // visibility, so a sheet that is still closing is found as well.
  UserDetailSheet* sheet() const { return window->findChild<UserDetailSheet*>(); }
  // Waits until the work a click started has ended, then lets a closing dialog go. The assertion
  // leaves only this helper: after a timeout the calling test carries on with its own
  // expectations.
  void quiet() {
    ASSERT_TRUE(waitFor([&] { return sheet() && !sheet()->isBusy(); }));
    clock.advance(400ms);
    settle();
  }
  // The widget the sheets are opened from. SetUp places it after its last assertion, so it is
  // never null in a test body.
  QWidget* host = nullptr;
};

// The sheet treats the two failures differently. Without a profile it shows the error with Retry
// and hides the controls; with a profile on screen it keeps the values and reports the failure in
// the status line.
TEST_F(AdminSheetsTest, AFailedFirstReadOffersRetryAndAFailedReloadKeepsTheValues) {
  // The last argument limits the fault to one request, so the Retry further down gets a normal
  // answer.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_private_status"), 500, R"({"message":"boom"})", 1);
  open(kViktor, "Viktor Sand");
  EXPECT_TRUE(shown("user-load-error"));
  EXPECT_FALSE(shown("toggle-ban-btn")) << "nothing to act on without the profile";
  EXPECT_FALSE(shown("user-profile"));
  auto* retry = window->findChild<QAbstractButton*>(QString(), Qt::FindChildrenRecursively);
  Q_UNUSED(retry);
  // Finds the button by its label inside the error view, so a Retry elsewhere in the window can't
  // be clicked by mistake.
  for (QAbstractButton* b : shown("user-load-error")->findChildren<QAbstractButton*>())
    if (b->text() == u"Retry") b->click();
  ASSERT_TRUE(waitFor([&] { return shown("user-profile") != nullptr; }));
  settle();
  EXPECT_EQ(textOf("user-kv-email"), "viktor.sand@demo.qorvane.test");

  // The reload after an unban fails: the values stay and the line says so.
  backend.failWith(QStringLiteral("/rest/v1/riders"), 500, R"({"message":"boom"})", 1);
  // The rider comes banned from the test kit, so this click lifts the ban. The one fault is meant
  // for the riders read that follows.
  click("toggle-ban-btn");
  quiet();
  EXPECT_TRUE(textOf("user-status").startsWith("Could not reload: ")) << textOf("user-status").toStdString();
  EXPECT_EQ(textOf("user-kv-email"), "viktor.sand@demo.qorvane.test");
}

// The team sheet's read goes the same way: its header over the error with
// Retry, nothing to act on, and the whole sheet once read again.
TEST_F(AdminSheetsTest, TheTeamSheetsFailedFirstReadOffersRetry) {
  backend.failWith(QStringLiteral("/rest/v1/teams"), 500, R"({"message":"boom"})", 1);
  AdminTeamRow row;
  row.id = QStringLiteral("30000000-0000-4000-8000-000000000001");
  row.name = QStringLiteral("Harbour Flyers");
  startDetached(openTeam(host, row));
  // Looks the sheet up on every call, since it does not exist yet when the wait below begins.
  const auto team = [this] { return window->findChild<TeamDetailSheet*>(); };
  ASSERT_TRUE(waitFor([&] { return team() && !team()->isLoading(); }));
  clock.advance(400ms);
  settle();
  ASSERT_TRUE(shown("team-load-error"));
  // The teams read has failed, so this name can only come from the row that was handed in.
  EXPECT_EQ(textOf("team-name"), "Harbour Flyers");
  EXPECT_FALSE(shown("team-danger")) << "nothing to act on without the team";
  for (QAbstractButton* b : shown("team-load-error")->findChildren<QAbstractButton*>())
    if (b->text() == u"Retry") b->click();
  ASSERT_TRUE(waitFor([&] { return shown("team-roster-title") != nullptr; }));
  settle();
  EXPECT_FALSE(shown("team-load-error"));
  EXPECT_TRUE(shown("team-danger"));
}

// The danger zone stands on every team sheet; only the division change
// waits for the league-admin flag (the backend answers the rest).
TEST_F(AdminSheetsTest, TheDangerZoneStandsWithoutTheAdminFlagAndChangeDivisionNeedsIt) {
  // Replaces the admin of SetUp. The context has to be loaded again, because the one read there is
  // the admin's.
  signInAs("manager@demo.qorvane.test");
  ASSERT_TRUE(run(TeamContextService::instance().load()));
  AdminTeamRow row;
  row.id = QStringLiteral("30000000-0000-4000-8000-000000000001");
  row.name = QStringLiteral("Harbour Flyers");
  startDetached(openTeam(host, row));
  const auto team = [this] { return window->findChild<TeamDetailSheet*>(); };
  ASSERT_TRUE(waitFor([&] { return team() && !team()->isLoading(); }));
  clock.advance(400ms);
  settle();
  ASSERT_TRUE(shown("team-roster-title"));
  EXPECT_TRUE(shown("team-danger"));
  EXPECT_TRUE(shown("team-transfer-owner-btn"));
  EXPECT_FALSE(shown("team-change-division-btn"));
}

// Merge and erase reach the sheet through the installed AdminConsoleFlows. The flows here only
// record which rider they were called for, so a click can be checked without changing any data.
TEST_F(AdminSheetsTest, PasswordResetReportsItsOutcomeAndTheOwnAccountKeepsBanMergeAndErase) {
  QStringList started;
  AdminConsoleFlows flows;
  flows.mergeRider = [&](QWidget*, QString id, QString) -> QCoro::Task<> {
    started << "merge:" + id;
    co_return;
  };
  // The rider id is the second string here but the first in mergeRider. Recording the wrong one
  // would fail the comparison below.
  flows.eraseRider = [&](QWidget*, QString, QString id) -> QCoro::Task<> {
    started << "erase:" + id;
    co_return;
  };
  AdminConsoleFlows::install(flows);

  open(kViktor, "Viktor Sand");
  EXPECT_TRUE(shown("user-merge-btn"));
  EXPECT_FALSE(shown("user-assist-btn")) << "Assist waits for the console";
  click("user-erase-btn");
  quiet();
  // Comparing the whole list also shows that the erase started just once and that no merge ran.
  EXPECT_EQ(started, QStringList{"erase:" + kViktor});

  // Only the first of the two reset requests fails. The second click, on the same sheet, replaces
  // the failure in the status line with the success.
  backend.failWith(QStringLiteral("/auth/v1/recover"), 500, R"({"msg":"mailer down"})", 1);
  click("reset-pw-btn");
  quiet();
  EXPECT_TRUE(textOf("user-status").startsWith("Password reset failed: ")) << textOf("user-status").toStdString();
  click("reset-pw-btn");
  quiet();
  EXPECT_EQ(textOf("user-status"), "Password reset email sent to viktor.sand@demo.qorvane.test");
  // The sheet has to be gone before the next open(), which finds sheets by type and could
  // otherwise pick up the closing one.
  QorModal::topmost(window.get())->close();
  settle();
  clock.advance(400ms);
  settle();

  // On the admin's own account the sheet offers the same controls: the
  // backend's refusal answers a ban, merge or erase of oneself.
  open(kPetra, "Petra Holm");
  EXPECT_TRUE(shown("toggle-ban-btn"));
  EXPECT_TRUE(shown("user-merge-btn"));
  EXPECT_TRUE(shown("user-erase-btn"));
  EXPECT_TRUE(shown("reset-pw-btn"));
  EXPECT_FALSE(shown("remove-role-admin-league")) << "an admin never drops their own admin role";
}

// Follows a scoped role from the dialog to the request, on to its chip and out again. Confirm
// stays disabled while the division id is blank, and both texts are trimmed on the way: "  new
// lead  " is sent as "new lead".
TEST_F(AdminSheetsTest, TheAddRoleDialogOffersByScopeAndHandsBackTheChoice) {
  open(kViktor, "Viktor Sand");
  click("add-role-btn");
  ASSERT_TRUE(waitFor([&] { return shown("add-role-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  auto* roles = shown<QComboBox>("add-role-role");
  ASSERT_NE(roles, nullptr);
  EXPECT_EQ(roles->currentData().toString(), "press");
  EXPECT_EQ(roles->count(), 6) << "no team roles for a rider on no team";
  EXPECT_TRUE(shown("add-role-no-team"));
  // Selects by the stored role, so the test depends neither on the order of the entries nor on
  // their labels.
  roles->setCurrentIndex(roles->findData("division_lead"));
  settle();
  // The reason is filled in first, so a disabled Confirm can only be waiting for the division id.
  type("admin-reason-field", "  new lead  ");
  EXPECT_FALSE(enabled("add-role-confirm")) << "a division id first";
  type("add-role-division", "   ");
  EXPECT_FALSE(enabled("add-role-confirm"));
  type("add-role-division", " 20000000-0000-4000-8000-000000000002 ");
  ASSERT_TRUE(enabled("add-role-confirm"));
  click("add-role-confirm");
  quiet();
  const QJsonObject sent = rpcRequests("fn_admin_set_role").last().json().toObject();
  EXPECT_EQ(sent.value("p_role"), "division_lead");
  EXPECT_EQ(sent.value("p_scope_type"), "division");
  EXPECT_EQ(sent.value("p_scope_id"), "20000000-0000-4000-8000-000000000002");
  EXPECT_EQ(sent.value("p_reason"), "new lead");
  EXPECT_EQ(textOf("user-status"), "Role added: division_lead (division)");
  // The chip shortens the scope id to its first eight characters:
  // 20000000-0000-4000-8000-000000000002 becomes 20000000.
  EXPECT_EQ(textOf("user-role-division_lead-division"), "division_lead (division · 20000000)");

  // Removing it asks for a reason; its close mark is named, with no tooltip.
  EXPECT_TRUE(shown("remove-role-division_lead-division")->toolTip().isEmpty());
  EXPECT_EQ(shown("remove-role-division_lead-division")->accessibleName(), "Remove division_lead");
  click("remove-role-division_lead-division");
  ASSERT_TRUE(waitFor([&] { return shown("admin-reason-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf("admin-reason-title"), "Remove division_lead");
  type("admin-reason-field", "done");
  click("admin-reason-confirm");
  quiet();
  EXPECT_EQ(textOf("user-status"), "Role removed: division_lead");
  EXPECT_FALSE(shown("user-role-division_lead-division"));
  // The removed role was the rider's only one, so the text for an empty list is back.
  EXPECT_TRUE(shown("user-no-roles"));
}

// Gives the card an Api of local coroutines, so its reads and repairs can be counted and made to
// fail without touching the fake backend.
TEST_F(AdminSheetsTest, TheDiscordCardRetriesAnUnavailableStatusAndRunsItsRepairs) {
  int reads = 0;
  bool failNext = true;
  DiscordAdminCard::Api api;
  api.status = [&]() -> QCoro::Task<DiscordAdminStatus> {
    ++reads;
    // The flag is cleared before the throw, so only the first read fails and Retry succeeds.
    if (failNext) {
      failNext = false;
      throw Error(QStringLiteral("Exception"), QStringLiteral("Discord bot offline"));
    }
    // The numbers are chosen for the checks below. 40 of 50 roles turns the capacity line to the
    // warning colour while 1 of 500 channels is far from its limit, and 0 failed jobs keeps the
    // retry button disabled.
    QJsonObject o{{"linked_riders", 7},  {"pending", 2},       {"failed", 0},         {"sync_active", true},
                  {"roles_used", 40},    {"roles_limit", 50},  {"channels_used", 1},  {"channels_limit", 500},
                  {"active_riders", 20}, {"highlights_active", false}, {"last_full_sync", "2026-03-05T15:07:00Z"}};
    co_return DiscordAdminStatus::fromJson(o);
  };
  int resyncs = 0;
  api.resyncAll = [&]() -> QCoro::Task<qint64> {
    ++resyncs;
    co_return 7;
  };
  api.retryFailed = []() -> QCoro::Task<qint64> { co_return 0; };
  auto* card = place(new DiscordAdminCard(api));
  ASSERT_TRUE(waitFor([&] { return shown("discord-admin-error") != nullptr; }));
  EXPECT_EQ(textOf("discord-admin-error"), "Discord status unavailable: Discord bot offline");
  click("discord-retry-load");
  ASSERT_TRUE(waitFor([&] { return shown("discord-linked") != nullptr; }));
  EXPECT_EQ(textOf("discord-linked"), "7 of 20");
  EXPECT_EQ(textOf("discord-highlights"), "off — activated at go-live");
  EXPECT_EQ(textOf("discord-last-sync"), "Mar 5, 2026 15:07") << "the app's one date-and-time form";
  EXPECT_EQ(shown<QorTextLine>("discord-capacity")->color(), QorColors::warning());
  EXPECT_FALSE(enabled("discord-retry-btn")) << "no failed jobs";
  renderAcross("admin_discord_card");
  click("discord-resync-btn");
  // Being idle is not enough, as the card may not have started yet. The counter ties the wait to
  // the resync that was clicked.
  ASSERT_TRUE(waitFor([&] { return !card->isBusy() && resyncs == 1; }));
  settle();
  EXPECT_EQ(snackText(), "Queued 7 sync jobs");
  // One read failed, one followed Retry and one followed the resync.
  EXPECT_EQ(reads, 3);
}

// Uses one request for each action: the demo league's leave request is rejected, the pending join
// approved and the approved join placed.
TEST_F(AdminSheetsTest, ApproveAndPlaceGoAtOnceAndARejectionNeedsAReason) {
  QJsonArray requests = backend.table("league_join_requests");
  // The status decides what a card offers: this approved join gets Place, the pending one below
  // gets Approve.
  requests.append(QJsonObject{{"request_id", "r-join"},
                              {"team_id", "30000000-0000-4000-8000-000000000008"},
                              {"team_name", "Lakeside Watts"},
                              {"kind", "join"},
                              {"status", "approved"},
                              {"riders", 6},
                              {"confirmed", 6}});
  requests.append(QJsonObject{{"request_id", "r-new"},
                              {"team_id", "30000000-0000-4000-8000-000000000006"},
                              {"team_name", "Meridian Cycling"},
                              {"kind", "join"},
                              {"status", "pending"},
                              {"riders", 5}});
  // Sets the whole table, which is why the new rows were appended to the league's own: the leave
  // request used below has to stay.
  backend.setTable("league_join_requests", requests);
  auto* screen = place(new AdminLeagueRequestsScreen);
  ASSERT_TRUE(waitFor([&] { return shown("alr-place-r-join") != nullptr; }));
  const QString leave = "7e000000-0000-4000-8000-000000000001";
  renderAcross("admin_league_requests");
  EXPECT_EQ(textOf("alr-headline-" + leave), "Stonebridge CC — leave the League");
  EXPECT_EQ(textOf("alr-note-" + leave), QString::fromUtf8("“Most of our riders move to a weekday league after this season.”"));

  // Reject with a blank reason keeps the dialog open; "Cancel" sends nothing.
  click("alr-reject-" + leave);
  ASSERT_TRUE(waitFor([&] { return shown("alr-reject-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  // The card is not busy while the dialog asks.
  EXPECT_FALSE(screen->isBusy(leave));
  EXPECT_TRUE(enabled("alr-approve-" + leave));
  click("alr-reason-cancel");
  ASSERT_TRUE(waitFor([&] { return !screen->isBusy(leave); }));
  settle();
  EXPECT_TRUE(rpcRequests("fn_admin_decide_league_request").isEmpty());
  click("alr-reject-" + leave);
  ASSERT_TRUE(waitFor([&] { return shown("alr-reject-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  // Blanks do not count as a reason, so OK leaves the dialog open. The text typed next is accepted
  // and sent without its outer blanks.
  type("alr-reason", "   ");
  click("alr-reason-ok");
  settle();
  EXPECT_TRUE(shown("alr-reject-dialog"));
  type("alr-reason", " Season already scheduled ");
  // Once the reason is given the card is busy until the answer.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_decide_league_request"), 1);
  click("alr-reason-ok");
  // The reply is held back here, so the request is out but unanswered and the busy card can be
  // checked without a race.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(screen->isBusy(leave));
  EXPECT_FALSE(enabled("alr-approve-" + leave));
  backend.releaseStalled();
  // A recorded request may still be waiting for its answer, so the wait also asks for the card to
  // be idle.
  ASSERT_TRUE(waitFor([&] { return !rpcRequests("fn_admin_decide_league_request").isEmpty() && !screen->isBusy(leave); }));
  settle();
  const QJsonObject decided = rpcRequests("fn_admin_decide_league_request").last().json().toObject();
  // Compares with a JSON false. Reading the value through toBool() would also accept a missing
  // key.
  EXPECT_EQ(decided.value("p_approve"), QJsonValue(false));
  EXPECT_EQ(decided.value("p_note"), "Season already scheduled");
  EXPECT_EQ(momentLineText("league_entry_handled"), "Stonebridge CC: rejected");
  EXPECT_FALSE(shown("league-request-" + leave));

  // Approve and place go at once: no dialog.
  click("alr-approve-r-new");
  EXPECT_EQ(topLayer(), nullptr);
  // The count is 2 because the rejection was the first decision and the cancelled dialog sent
  // none.
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_admin_decide_league_request").size() == 2 && !screen->isBusy("r-new"); }));
  settle();
  const QJsonObject approved = rpcRequests("fn_admin_decide_league_request").last().json().toObject();
  EXPECT_EQ(approved.value("p_request"), "r-new");
  EXPECT_EQ(approved.value("p_approve"), QJsonValue(true));
  EXPECT_EQ(momentLineText("league_entry_handled"), "Meridian Cycling: approved");
  click("alr-place-r-join");
  EXPECT_EQ(topLayer(), nullptr);
  // Placing has an rpc of its own, so one request of that name is proof enough.
  ASSERT_TRUE(waitFor([&] { return !rpcRequests("fn_admin_place_league_join").isEmpty() && !screen->isBusy("r-join"); }));
  settle();
  EXPECT_EQ(momentLineText("league_entry_handled"), "Lakeside Watts: placed");
  EXPECT_FALSE(shown("league-request-r-join"));
}

}  // namespace
}  // namespace qor::test
