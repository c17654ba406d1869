// The admin's flows through the real sheets against the demo league: the
// writes leave once each, each asking only what its flow needs; the user
// search finds each rider with his own address; a manager's requests page
// shows the backend's refusal.
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/admin/league_requests/admin_league_requests_screen.h"
#include "app/features/admin/views/change_division_sheet.h"
#include "app/features/admin/views/team_detail_sheet.h"
#include "app/features/admin/views/user_detail_sheet.h"
#include "app/core/widgets/qor_pill.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "tests/app/features/admin/admin_test_kit.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

// Drives the admin's requests page and the user, team and division sheets in a test window, with a
// fake backend answering, and checks both what the widgets show and what was sent. The usual path
// is to sign in, open the page, open a sheet over it, click, wait until the sheet is quiet, then
// read texts by widget name and requests by procedure name. The page has to be opened before a
// sheet, because the sheets are shown over the stored page. Backend, clock and window are shared
// through the fixture, and replies can be held back to look at a sheet while its write is under
// way.
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
// The division the move test picks; the sheets show it as Pro Tour, Tier 2, so the expected texts
// below use that name.
const QString kContinental = QStringLiteral("20000000-0000-4000-8000-000000000002");

// Keeps only the page as a pointer. Sheets are looked up in the window at each call, so a sheet
// that has been destroyed gives null instead of a dangling pointer.
class AdminFlowTest : public ViewWindowTest {
 protected:
  // The banned rider is added on top of the loaded league and before the window opens, so whatever
  // page a test opens reads a backend that already has him.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    addBannedRider(backend);
    openWindow({1000, 900});
  }
  // The order matters. Replies still held back are let go first, because a test that stopped at a
  // failed assertion may have left one waiting. The window is then closed, and one more second of
  // clock time lets timers left by the widgets run out while the league is still loaded.
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(1s);
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Loads the team context before a page is built. The assertion is fatal only inside this helper:
  // it returns from here, and the calling test carries on unless it asks HasFatalFailure.
  void signInWithContext(const char* email) {
    signInAs(email);
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  // Sets the page that openUser and openTeam later pass on. A failed load also counts as finished,
  // which the manager's test relies on, since its page ends in the error state. The check is an
  // EXPECT because a fatal assertion cannot be used in a function that returns a value.
  AdminLeagueRequestsScreen* openPage() {
    screen = place(new AdminLeagueRequestsScreen);
    EXPECT_TRUE(waitFor([&] { return screen->state() != QorScreen::State::loading && !screen->isLoading(); }));
    settle();
    return screen;
  }
  // Fills in only the id and the name, so the row carries no address and no ban even for a rider
  // whose profile has both. The sheet is started without being awaited; the caller waits for it to
  // appear and to finish loading.
  void openUser(const QString& riderId, const QString& name) {
    AdminUserRow row;
    row.riderId = riderId;
    row.displayName = name;
    startDetached(UserDetailSheet::show(screen, row));
  }
  // The tag, division and tier are fixed to suit Harbour Flyers. The header keeps showing this
  // row, so the tier 1 given here is what the tier pill is expected to show even after the team
  // has moved.
  void openTeam(const QString& teamId, const QString& name) {
    AdminTeamRow row;
    row.id = teamId;
    row.name = name;
    row.tag = QStringLiteral("HBF");
    row.divisionName = QStringLiteral("World Tour");
    row.tier = 1;
    startDetached(TeamDetailSheet::show(screen, row));
  }
  UserDetailSheet* userSheet() const { return window->findChild<UserDetailSheet*>(); }
  TeamDetailSheet* teamSheet() const { return window->findChild<TeamDetailSheet*>(); }
  // The admin's sheet of Harbour Flyers, loaded.
  void openHarbourAsAdmin() {
    signInWithContext("admin@demo.qorvane.test");
    openPage();
    openTeam(kHarbour, "Harbour Flyers");
    // The sheet may not exist on the first polls, so its pointer is tested before its loading
    // flag. A failure here leaves only this helper, which is why the tests that call it check
    // HasFatalFailure next.
    ASSERT_TRUE(waitFor([&] { return teamSheet() && !teamSheet()->isLoading(); }));
    waitQuiet([&] { return teamSheet()->isLoading(); });
  }
  // "Remove from team" from the rider's menu on the open team sheet.
  void removeFromTeam(const QString& riderId) {
    // The row's menu is named for the rider, with no tooltip of its own.
    EXPECT_TRUE(shown("team-rider-menu-" + riderId)->toolTip().isEmpty());
    click("team-rider-menu-" + riderId);
    settle();
    // The button's name ends in the rider's id but the menu's does not, so the menu can be looked
    // up only after this rider's button has been clicked.
    QMenu* menu = window->findChild<QMenu*>("team-rider-menu");
    ASSERT_NE(menu, nullptr);
    QAction* remove = menu->findChild<QAction*>("team-remove-rider");
    ASSERT_NE(remove, nullptr);
    // Triggering the action from code does not close the popup as a mouse click on it would, so
    // the menu is closed by hand afterwards.
    remove->trigger();
    menu->close();
    settle();
  }
  // Waits for the flag to drop, then gives the widgets another 400 ms of clock time and settles
  // them. The flag is not asked again after that. The callers' conditions follow the sheet's
  // pointer without a check, so the sheet must already be open and must stay open.
  void waitQuiet(const std::function<bool()>& busy) {
    ASSERT_TRUE(waitFor([&] { return !busy(); }));
    clock.advance(400ms);
    settle();
  }
  // Every width and palette, each sheet or dialog within the window.
  void renderAll(const QString& name) {
    renderAcross(name, 900, [&](int width) {
      // With no sheet or dialog open there is no layer and only the rendering itself is exercised,
      // as on the manager's page.
      if (QorModal* layer = topLayer()) {
        EXPECT_TRUE(window->rect().contains(layer->panel()->geometry())) << name.toStdString() << width;
      }
    });
  }

  // Null until openPage has run, so a test must open the page before any sheet.
  AdminLeagueRequestsScreen* screen = nullptr;
};

// Each step starts from the state the last one left. Viktor is banned at first, so the toggle
// unbans him; the same toggle then opens the ban dialog; the grant follows on the same sheet while
// he is banned again. Moving a step changes what the later ones should see.
TEST_F(AdminFlowTest, AnAdminUnbansAndBansAUserAndAGrantUnderADoubleTapLeavesOnce) {
  signInWithContext("admin@demo.qorvane.test");
  openPage();
  EXPECT_TRUE(shown("league-request-7e000000-0000-4000-8000-000000000001"));
  openUser(kViktor, "Viktor Sand");
  ASSERT_TRUE(waitFor([&] { return userSheet() && !userSheet()->isLoading(); }));
  waitQuiet([&] { return userSheet()->isLoading(); });
  // The header shows the row as it was opened (no ban, no address), not the profile read.
  EXPECT_FALSE(shown("user-banned-badge"));
  EXPECT_FALSE(shown("user-email"));
  EXPECT_EQ(textOf("user-name"), "Viktor Sand");
  EXPECT_EQ(textOf("user-kv-banned"), "Abusive messages in team chat (support ticket #42)");
  EXPECT_EQ(textOf("user-kv-email"), "viktor.sand@demo.qorvane.test");
  EXPECT_EQ(textOf("admin-zwift-value"), "4099001");
  renderAll("admin_user_sheet");

  // Unbanning asks nothing: it sends no reason and never releases.
  ASSERT_EQ(shown<QAbstractButton>("toggle-ban-btn")->text(), "Unban");
  click("toggle-ban-btn");
  waitQuiet([&] { return userSheet()->isBusy(); });
  // The top layer is compared with the sheet's own modal, so any dialog opened above the sheet
  // would fail here.
  EXPECT_EQ(topLayer(), QorModal::of(userSheet())) << "no dialog over the sheet";
  ASSERT_EQ(rpcRequests("fn_admin_set_ban").size(), 1);
  const QJsonObject unban = rpcRequests("fn_admin_set_ban").last().json().toObject();
  // The key must be sent with an explicit null: a missing key reads as undefined, and isNull is
  // false for that. Likewise the release flag is compared with a real false, because toBool would
  // also give false for a missing key.
  EXPECT_TRUE(unban.value("p_reason").isNull());
  EXPECT_EQ(unban.value("p_release_roster"), QJsonValue(false));
  EXPECT_EQ(textOf("user-status"), "User unbanned");
  EXPECT_EQ(shown<QAbstractButton>("toggle-ban-btn")->text(), "Ban user");
  EXPECT_FALSE(shown("user-kv-banned"));
  EXPECT_FALSE(shown("user-banned-badge"));

  // Ban with a reason and the roster release ticked.
  click("toggle-ban-btn");
  ASSERT_TRUE(waitFor([&] { return shown("ban-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  // The spaces around the word are there to be trimmed: the request below must carry just "spam".
  type("ban-reason-field", "  spam  ");
  shown<QCheckBox>("ban-release-roster")->click();
  click("ban-confirm");
  waitQuiet([&] { return userSheet()->isBusy(); });
  // This is the second call of the procedure in this test, after the unban, so the last request is
  // the one to read.
  const QJsonObject ban = rpcRequests("fn_admin_set_ban").last().json().toObject();
  EXPECT_EQ(ban.value("p_reason").toString(), "spam");
  EXPECT_EQ(ban.value("p_release_roster"), QJsonValue(true));
  EXPECT_EQ(textOf("user-status"), "User banned");
  EXPECT_EQ(shown<QAbstractButton>("toggle-ban-btn")->text(), "Unban");
  EXPECT_TRUE(shown("user-kv-banned"));
  EXPECT_FALSE(shown("user-banned-badge")) << "the header keeps the row it was opened with";

  // A grant: the second tap while the first is open or sending does nothing.
  auto* grant = shown<QAbstractButton>("grant-credits-btn");
  // The two clicks follow each other with no settling between them, so the second arrives before
  // the test has let the dialog appear. Exactly one dialog may come of it.
  grant->click();
  grant->click();
  ASSERT_TRUE(waitFor([&] { return shown("user-grant-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  EXPECT_EQ(allShown("user-grant-dialog").size(), 1);
  EXPECT_FALSE(shown<QAbstractButton>("grant-credits-btn")->isEnabled());
  // The reply is held back before the confirm click, so that the sheet can be examined while the
  // grant is still on its way.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/safe_credit_transfer"), 1);
  type("user-grant-dialog-amount", " 250 ");
  click("user-grant-dialog-confirm");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  clock.advance(400ms);
  settle();
  // The button is looked up again instead of reusing the earlier pointer, so the check also holds
  // if the sheet has rebuilt its buttons while sending.
  auto* again = shown<QAbstractButton>("grant-credits-btn");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->isEnabled());
  // A click on a disabled button has no effect in Qt, so no second dialog may open. The request
  // count after the release confirms that one transfer left in all.
  again->click();
  settle();
  EXPECT_FALSE(shown("user-grant-dialog"));
  backend.releaseStalled();
  waitQuiet([&] { return userSheet()->isBusy(); });
  EXPECT_EQ(rpcRequests("safe_credit_transfer").size(), 1);
  const QJsonObject sent = rpcRequests("safe_credit_transfer").first().json().toObject();
  EXPECT_EQ(sent.value("p_amount").toDouble(), 250);
  EXPECT_EQ(sent.value("p_to_kind").toString(), "rider_free_agent_pouch");
  EXPECT_EQ(sent.value("p_to_id").toString(), kViktor);
  EXPECT_EQ(textOf("user-status"), "Granted 250 LC");
  EXPECT_EQ(textOf("user-pouch"), "250 LC");
  // The ledger shows the row's reason as stored.
  EXPECT_EQ(sent.value("p_reason").toString(), "founder_grant");
  ASSERT_TRUE(shown("user-ledger-0"));
  QStringList ledgerTexts;
  for (QorTextLine* l : shown("user-ledger-0")->findChildren<QorTextLine*>()) ledgerTexts << l->text();
  // The list's contains compares whole entries, so a line that merely had the stored reason inside
  // a longer text would not pass.
  EXPECT_TRUE(ledgerTexts.contains("founder_grant")) << ledgerTexts.join(" | ").toStdString();
  EXPECT_TRUE(enabled("grant-credits-btn"));
}

// The header shows the row the sheet was opened with, whatever the profile
// read or a later unban says.
TEST_F(AdminFlowTest, TheUserHeaderShowsTheRowAsItWasOpened) {
  signInWithContext("admin@demo.qorvane.test");
  openPage();
  AdminUserRow row;
  row.riderId = kViktor;
  // Name and address differ on purpose from the stored profile, "V. Sand" against "Viktor Sand"
  // and listed@ against viktor.sand@, so each text below tells whether it came from the row or
  // from the profile.
  row.displayName = QStringLiteral("V. Sand");
  row.email = QStringLiteral("listed@demo.qorvane.test");
  row.banned = true;
  startDetached(UserDetailSheet::show(screen, row));
  ASSERT_TRUE(waitFor([&] { return userSheet() && !userSheet()->isLoading(); }));
  waitQuiet([&] { return userSheet()->isLoading(); });
  EXPECT_EQ(textOf("user-name"), "V. Sand");
  EXPECT_EQ(textOf("user-email"), "listed@demo.qorvane.test");
  EXPECT_EQ(textOf("user-kv-email"), "viktor.sand@demo.qorvane.test");
  EXPECT_TRUE(shown("user-banned-badge"));
  click("toggle-ban-btn");
  // Both flags are awaited, so the texts are read neither during the write nor during a load that
  // follows it.
  waitQuiet([&] { return userSheet()->isBusy() || userSheet()->isLoading(); });
  EXPECT_EQ(textOf("user-status"), "User unbanned");
  // The profile's ban line goes with the unban while the header's badge stays, which shows that
  // the two are fed from different sources.
  EXPECT_FALSE(shown("user-kv-banned"));
  EXPECT_TRUE(shown("user-banned-badge"));
  EXPECT_EQ(textOf("user-name"), "V. Sand");
}

// The ban dialog shows every line whole at each width: the note under the
// release box wraps rather than ending in "…".
TEST_F(AdminFlowTest, TheBanDialogShowsItsNoteWhole) {
  signInWithContext("admin@demo.qorvane.test");
  openPage();
  AdminUserRow ines;
  // Ines is not banned, so the toggle opens the dialog here, whereas for Viktor it unbans at once.
  ines.riderId = QStringLiteral("60000000-0000-4000-8000-000000000003");
  ines.displayName = QStringLiteral("Ines Aalto");
  startDetached(UserDetailSheet::show(screen, ines));
  ASSERT_TRUE(waitFor([&] { return userSheet() && !userSheet()->isLoading(); }));
  waitQuiet([&] { return userSheet()->isLoading(); });
  click("toggle-ban-btn");
  ASSERT_TRUE(waitFor([&] { return shown("ban-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  // Decides by widget type whether a text is shown in full. A text line must not be elided. A
  // wrapping label must be as high as its text needs at its present width: if three lines need 48
  // pixels, a height of 40 fails. A label on one line must be as wide as its size hint. Any other
  // widget counts as not whole, so a change of widget type fails instead of passing unnoticed.
  const auto whole = [](QWidget* w) {
    if (auto* line = qobject_cast<QorTextLine*>(w)) return !line->isElided();
    auto* label = qobject_cast<QLabel*>(w);
    if (!label) return false;
    return label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                             : label->width() >= label->sizeHint().width();
  };
  // The callback runs for each width rendered, so the note is looked up and measured again after
  // each new layout. A fatal assertion in it ends only the current call.
  renderAcross("admin_ban_dialog", 900, [&](int width) {
    QWidget* note = shown("ban-release-note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(textOf("ban-release-note"), "Ends the contract. A team the rider owns needs a transfer or a dissolve.");
    EXPECT_TRUE(whole(note)) << width;
    EXPECT_TRUE(window->rect().contains(topLayer()->panel()->geometry())) << width;
  });
  click("ban-cancel");
}

// The confirm button needs two things, a chosen division and a reason that is not blank. The test
// supplies them one at a time, then holds the reply to look at the sheet while it is busy, and
// finally compares the team sheet's body, which follows the move, with its header, which does not.
TEST_F(AdminFlowTest, AnAdminOpensATeamAndMovesItsDivision) {
  openHarbourAsAdmin();
  // A fatal failure in the helper has only ended the helper, so the test has to stop itself before
  // it uses a sheet that may not be there.
  if (HasFatalFailure()) return;
  EXPECT_EQ(textOf("team-kv-division"), "World Tour (Tier 1)");
  EXPECT_EQ(shown<QorPill>("team-tier-pill")->text(), "Tier 1");
  EXPECT_TRUE(textOf("team-roster-title").startsWith("ROSTER ("));
  EXPECT_TRUE(shown("team-danger"));
  renderAll("admin_team_sheet");

  click("team-change-division-btn");
  ASSERT_TRUE(waitFor([&] { return shown("change-div-" + kContinental) != nullptr; }));
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf("change-div-current"), "Currently: World Tour · Season 4");
  EXPECT_EQ(textOf("change-div-" + kContinental + "-subtitle"), QString("Available • roster 5–10"));
  EXPECT_FALSE(enabled("change-div-confirm"));
  shown<QAbstractButton>("change-div-" + kContinental)->click();
  EXPECT_FALSE(enabled("change-div-confirm")) << "a reason first";
  // Three spaces count as no reason, so the button must stay disabled although the field is not
  // empty.
  type("admin-reason-field", "   ");
  EXPECT_FALSE(enabled("change-div-confirm"));
  type("admin-reason-field", " support ticket #7 ");
  ASSERT_TRUE(enabled("change-div-confirm"));
  renderAll("admin_change_division");

  // The move as the backend makes it (the demo seeds only the options).
  FakeBackend* fake = &backend;
  // The handler writes through a pointer to the same backend the sheets read from, so a later read
  // of the teams sees the new division.
  backend.onRpc("fn_change_team_division", [fake](const QJsonObject& args, const FakeRequest&) {
    QJsonArray teams = fake->table("teams");
    for (qsizetype i = 0; i < teams.size(); ++i) {
      QJsonObject t = teams[i].toObject();
      if (t.value("id") == args.value("p_team")) t.insert("division_id", args.value("p_division"));
      // The array and its objects are copies, so the changed object has to be put back in its
      // place here, and the whole array has to be stored after the loop, or the backend would keep
      // the old division.
      teams[i] = t;
    }
    fake->setTable("teams", teams);
    return FakeReply::json(QJsonObject{{"ok", true}});
  });
  // While the move is sent the sheet stays: Escape and the close button do nothing.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_change_team_division"), 1);
  click("change-div-confirm");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  auto* sheet = window->findChild<ChangeDivisionSheet*>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isBusy());
  EXPECT_FALSE(enabled("change-div-close"));
  EXPECT_FALSE(enabled("change-div-cancel"));
  // Asks the modal itself to close for the Escape reason, without a key event, so the result does
  // not depend on which widget has the focus.
  QorModal::of(sheet)->dismiss(QorModal::DismissBy::escape);
  settle();
  EXPECT_NE(window->findChild<ChangeDivisionSheet*>(), nullptr);
  backend.releaseStalled();
  // The wait is on the team sheet, because the division sheet should be gone once the reply is in
  // and could no longer be asked.
  waitQuiet([&] { return teamSheet()->isBusy(); });
  EXPECT_EQ(window->findChild<ChangeDivisionSheet*>(), nullptr);
  const QJsonObject move = rpcRequests("fn_change_team_division").first().json().toObject();
  EXPECT_EQ(move.value("p_division").toString(), kContinental);
  EXPECT_EQ(move.value("p_reason").toString(), "support ticket #7");
  EXPECT_EQ(textOf("team-status"), "Moved to Pro Tour");
  // The body shows the new division and tier. The pill, by contrast, stays with the tier of the
  // row passed in by openTeam.
  EXPECT_EQ(textOf("team-kv-division"), "Pro Tour (Tier 2)");
  EXPECT_EQ(shown<QorPill>("team-tier-pill")->text(), "Tier 1") << "the header keeps the row it opened with";
}

// The rider is the team's captain, so the test also shows that his role brings up no extra
// question.
TEST_F(AdminFlowTest, RemovingARiderGoesAtOnceWithoutAReasonAndReportsTheOutcome) {
  openHarbourAsAdmin();
  if (HasFatalFailure()) return;
  const QString tomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  ASSERT_TRUE(shown("team-rider-" + tomas));
  // Takes the part before the first separator, so "Captain · Climber" would give "Captain"; a text
  // without a separator is taken whole.
  EXPECT_EQ(textOf("team-rider-roles-" + tomas).section(" · ", 0, 0), "Captain");
  // "Remove from team" sends the removal at once: no confirmation, no reason.
  // A refusal is told in the status line's one colour, in its words.
  backend.rpcError(QStringLiteral("fn_admin_remove_rider_from_team"), 400, "P0001", "The rider is under contract.");
  removeFromTeam(tomas);
  waitQuiet([&] { return teamSheet()->isBusy(); });
  EXPECT_EQ(topLayer(), QorModal::of(teamSheet())) << "no dialog over the sheet";
  EXPECT_EQ(shown("admin-reason-field"), nullptr);
  ASSERT_EQ(rpcRequests("fn_admin_remove_rider_from_team").size(), 1);
  // The whole list of keys is compared, so any further argument, such as a reason, would fail the
  // test.
  EXPECT_EQ(rpcRequests("fn_admin_remove_rider_from_team").first().json().toObject().keys(),
            QStringList{"p_team_rider"});
  EXPECT_EQ(textOf("team-status"), "Remove failed: The rider is under contract.");
  EXPECT_EQ(shown<QorTextLine>("team-status")->color(), QorColors::success());
}

// A rider removed from his team leaves it as a release does: no roster
// place, no contract or role with the team, and a free agent.
TEST_F(AdminFlowTest, ARemovedRiderIsAFreeAgentOnNoTeam) {
  openHarbourAsAdmin();
  if (HasFatalFailure()) return;
  const QString tomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  ASSERT_TRUE(shown("team-rider-" + tomas));
  // Checked before the removal, so that the same flag at the end shows a change and not the state
  // he started in.
  EXPECT_FALSE(backend.rowById("riders", tomas).value("is_free_agent").toBool());
  removeFromTeam(tomas);
  waitQuiet([&] { return teamSheet()->isBusy(); });
  ASSERT_EQ(rpcRequests("fn_admin_remove_rider_from_team").size(), 1);
  // Only active rows count against him. Places and contracts that have ended may stay in their
  // tables as history.
  for (const QJsonValue& v : backend.table("team_riders"))
    EXPECT_FALSE(v.toObject().value("rider_id").toString() == tomas && v.toObject().value("status").toString() == "active");
  for (const QJsonValue& v : backend.table("contracts"))
    EXPECT_FALSE(v.toObject().value("rider_id").toString() == tomas && v.toObject().value("status").toString() == "active");
  // Only roles whose scope is this team must be gone; a role he holds in another scope is not
  // touched by the check.
  for (const QJsonValue& v : backend.table("rider_roles"))
    EXPECT_FALSE(v.toObject().value("rider_id").toString() == tomas && v.toObject().value("scope_id").toString() == kHarbour);
  EXPECT_TRUE(backend.rowById("riders", tomas).value("is_free_agent").toBool());
}

// Each rider the user search finds shows his own account's e-mail: an
// address finds the one rider it belongs to, a rider who signs in shows the
// address he signs in with, and no address stands beside two riders.
TEST_F(AdminFlowTest, TheUserSearchShowsEachRiderHisOwnAddress) {
  signInWithContext("admin@demo.qorvane.test");
  const auto search = [&](const QString& query) {
    // A failed search is caught as a value instead of being thrown. It is reported here and turned
    // into an empty list, so the size checks of the callers fail too.
    Settled<QList<AdminUserRow>> found = run(qor::settle(AdminService::instance().searchUsers(query)), &clock);
    EXPECT_FALSE(found.failure) << query.toStdString();
    return found.value.value_or(QList<AdminUserRow>{});
  };
  const QString felix = QStringLiteral("50000000-0000-4000-8000-000000000005");
  // Must hold before the table below, which reads this account's address through the optional.
  ASSERT_TRUE(backend.auth().user(felix).has_value());
  // The first two queries are an address up to its @ sign, the third a name. Felix's expected
  // address is read from his sign-in account and not written out, so it follows whatever account
  // the demo gives him.
  const struct {
    const char* query;
    const char* rider;
    QString email;
  } cases[] = {
      {"pavel.keller@", "50000000-0000-4000-8000-00000000000f", QStringLiteral("pavel.keller@riders.demo.qorvane.test")},
      {"ivo.petrov@", "50000000-0000-4000-8000-000000000029", QStringLiteral("ivo.petrov@riders.demo.qorvane.test")},
      {"felix", "50000000-0000-4000-8000-000000000005", backend.auth().user(felix)->email},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const QList<AdminUserRow> rows = search(QString::fromLatin1(c.query));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].riderId, QLatin1String(c.rider));
    EXPECT_EQ(rows[0].email.value_or(QString()), c.email);
  }
  // The first riders by name, as a blank search gives them: each address once.
  QHash<QString, QString> byAddress;
  const QList<AdminUserRow> rows = search(QString());
  EXPECT_EQ(rows.size(), 20);
  for (const AdminUserRow& r : rows) {
    ASSERT_TRUE(r.email.has_value()) << r.displayName.toStdString();
    // An address not met before gives an empty string. If Ann and Bo shared one, Ann would be
    // stored first and Bo's turn would find "Ann", so the message names both riders.
    const QString other = byAddress.value(*r.email);
    EXPECT_TRUE(other.isEmpty()) << r.email->toStdString() << " beside " << r.displayName.toStdString() << " and "
                                 << other.toStdString();
    byAddress.insert(*r.email, r.displayName);
  }
}

// The page asks the backend for the requests whoever opens it; the backend's
// refusal of a manager is shown as the failed load, with Retry.
TEST_F(AdminFlowTest, AManagersPageShowsTheBackendsRefusal) {
  signInWithContext("manager@demo.qorvane.test");
  openPage();
  EXPECT_EQ(screen->state(), QorScreen::State::error);
  // One request shows that the page did ask, although a manager opened it, and that it did not ask
  // again by itself after the refusal.
  EXPECT_EQ(rpcRequests("fn_admin_league_requests").size(), 1);
  // Only the page's own opening words are fixed; what follows is left open, so the backend's
  // wording may change.
  EXPECT_TRUE(textOf("load-error-text").startsWith("Couldn't load the requests: ")) << textOf("load-error-text").toStdString();
  EXPECT_TRUE(shown("load-error-retry"));
  EXPECT_FALSE(shown("league-request-7e000000-0000-4000-8000-000000000001"));
  renderAll("admin_requests_manager");
}

// Calls the procedures directly, with no page in between, so the refusal seen here can only come
// from the backend.
TEST_F(AdminFlowTest, TheFakeBackendRefusesAdminProceduresToAManager) {
  signInWithContext("manager@demo.qorvane.test");
  // All names are sent the same single argument, whether or not it is one they take. The code
  // expected for each is 42501, which is PostgreSQL's code for insufficient privilege, so a
  // complaint about arguments would not pass for a refusal.
  for (const char* name : {"fn_admin_set_ban", "fn_admin_set_role", "safe_credit_transfer", "fn_admin_league_requests",
                           "fn_rider_private_status", "fn_admin_remove_rider_from_team"}) {
    Settled<QJsonValue> answer = run(
        qor::settle(SupabaseService::client().rpc(QString::fromLatin1(name), QJsonObject{{"p_rider", kViktor}})), &clock);
    ASSERT_TRUE(answer.failure) << name;
    EXPECT_EQ(withException<Error>(answer.failure, [](const Error& e) { return e.code(); }, QString()), "42501") << name;
  }
}

}  // namespace
}  // namespace qor::test
