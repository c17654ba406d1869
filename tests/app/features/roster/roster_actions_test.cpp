/*
 * Drives the roster's staff actions through their real views over the demo league: releasing a
 * rider, changing roles, dissolving the team and picking a jersey number. The tests sign in, open
 * a panel or sheet, click by object name, then compare the texts on screen with the backend's
 * tables and recorded calls. Stalled or failing replies hold a view in the middle of a request, so
 * its locked state can be looked at. The two sheet fixtures start a coroutine that awaits the
 * sheet's result and stores it in the fixture, and their teardown waits for that coroutine to end.
 */
#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/roster/controllers/roster_actions.h"
#include "app/features/roster/views/release_dialog.h"
#include "app/features/roster/views/dissolve_team_sheet.h"
#include "app/features/roster/views/jersey_number_sheet.h"
#include "app/features/roster/views/roster_staff_panel_view.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/roster/roster_demo_fixture.h"

#include <QLineEdit>

namespace qor::test {
namespace {

// Shows the staff panel for one rider and counts how often it reports a change.
class RosterActionsTest : public RosterDemoTest {
 protected:
  void TearDown() override {
    if (QorModal* layer = dialog()) layer->close();
    settle();
    RosterDemoTest::TearDown();
  }
  // Places the panel in the current window. A test that shows a second panel makes a new window
  // first, so that lookups by name cannot find the earlier one. The callback holds the fixture
  // pointer, so the panel must not outlive the fixture; the base teardown destroys the window.
  RosterStaffPanelView* panelFor(const QString& rider, bool isOwner, const char* name = "the rider") {
    auto* panel = place(new RosterStaffPanelView(
        {.clubId = kTeam, .riderId = rider, .riderName = QString::fromLatin1(name), .isOwner = isOwner,
         .onChanged = [this] { ++changes; }},
        api));
    settle();
    waitFor([&] { return shown("roster-staff-panel") != nullptr; });
    settle();
    return panel;
  }
  int changes = 0;
};

TEST_F(RosterActionsTest, AReleaseCannotBeDismissedWhileItRunsAndTheOutcomeIsAlwaysShown) {
  signInAsManager();
  panelFor(kBen, true, "Ben Ivanova");
  ASSERT_TRUE(enabled("panel-release-btn"));
  click("panel-release-btn");
  // The first consequence line appears once the preview has been read, so the wait covers the
  // request as well as the dialog's opening.
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QWidget*>("release-line-0"); }));
  EXPECT_TRUE(shownTexts().contains("Ben Ivanova leaves Harbour Flyers now and becomes a free agent."));

  // Holds back one reply: the request has reached the backend, but the dialog still waits for its
  // outcome.
  backend.stallReplies("/rest/v1/rpc/fn_team_release_rider", 1);
  answerDialog("release-confirm");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(dialog()->isHeld());
  tapBarrier();
  pressEscape();
  // Gives a wrongly accepted dismissal time to take effect. A dialog on its way out can still
  // exist, hence the separate check of isClosing below.
  settle();
  ASSERT_NE(dialog(), nullptr);  // neither the barrier nor Escape closed it
  EXPECT_FALSE(dialog()->isClosing());

  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  // Read from the backend's table, not from the view: the fake procedure really ends the rider's
  // place on the team.
  EXPECT_FALSE(activeOnTeam(kBen));
  EXPECT_TRUE(waitFor([&] { return !momentLineText("farewell").isEmpty(); }));
  EXPECT_EQ(momentLineText("farewell"), "Ben Ivanova released: now a free agent");
  EXPECT_TRUE(waitFor([&] { return changes == 1; }));
}

// A role change the league refuses says so on the error colour.
TEST_F(RosterActionsTest, ARefusedRoleOrCaptainChangeSaysSoOnTheErrorColour) {
  signInAsManager();
  auto* view = place(new QWidget);
  // Both procedures are set to refuse before the first call. The two messages begin differently,
  // so the first one still on screen could not pass for the second.
  backend.rpcError("fn_team_set_role", 400, "P0001", "nope");
  backend.rpcError("fn_team_set_captaincy", 400, "P0001", "nope");
  EXPECT_FALSE(await(RosterActions::removeRole(view, api, kTomas, QStringLiteral("Tomas Reyes"),
                                               QStringLiteral("road_captain"), kTeam)));
  EXPECT_TRUE(snackText().startsWith("Could not change the role: ")) << snackText().toStdString();
  EXPECT_TRUE(snackIsFailure());
  EXPECT_FALSE(await(RosterActions::setCaptaincy(view, api, kTomas, QStringLiteral("Tomas Reyes"),
                                                 QStringLiteral("road_captain"), kTeam)));
  EXPECT_TRUE(snackText().startsWith("Could not change the captain: ")) << snackText().toStdString();
  EXPECT_TRUE(snackIsFailure());
}

// The release question fits every window: its title and lines wrap inside
// the dialog and both buttons show whole, in both palettes.
TEST_F(RosterActionsTest, TheReleaseDialogFitsTheWindowAtEverySize) {
  signInAsManager();
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // Activated before the window is built, so that the panel and the dialog are created under
    // this palette.
    QorColors::activate(*palette);
    for (const QSize size : {QSize(1400, 900), QSize(900, 700), QSize(600, 800)}) {
      SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
      newWindow(size.width());
      // newWindow takes a width and sets a fixed height of 1000; this gives the window the height
      // of the case.
      window->resize(size);
      panelFor(kBen, true, "Ben Ivanova");
      click("panel-release-btn");
      ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QWidget*>("release-line-0"); }));
      settle();
      expectLayerFits(QStringLiteral("release_dialog_%1_%2x%3")
                          .arg(palette->isDark() ? "dark" : "light")
                          .arg(size.width())
                          .arg(size.height()));
      ASSERT_TRUE(shown("release-confirm"));
      dialog()->close();
      settle();
    }
  }
  // The active palette is shared by the whole process, so the dark one is put back for the tests
  // that follow.
  QorColors::activate(QorPalette::dark());
}

TEST_F(RosterActionsTest, AFailedReleaseKeepsTheDialogOpenAndASecondTrySucceeds) {
  signInAsManager();
  panelFor(kBen, true, "Ben Ivanova");
  click("panel-release-btn");
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QWidget*>("release-confirm"); }));
  // The last argument limits the failure to one request. The second click therefore reaches the
  // working procedure.
  backend.failWith("/rest/v1/rpc/fn_team_release_rider", 500,
                   R"({"code":"XX000","message":"Release window closed"})", 1);
  answerDialog("release-confirm");
  ASSERT_TRUE(waitFor([&] { return !textOf("release-error").isEmpty(); }));
  EXPECT_TRUE(textOf("release-error").startsWith("Could not release: ")) << textOf("release-error").toStdString();
  // The hold must end with the failure, or the dialog could be neither dismissed nor tried again.
  EXPECT_FALSE(dialog()->isHeld());
  ASSERT_TRUE(waitFor([&] { return enabled("release-confirm"); }));
  click("release-confirm");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  EXPECT_FALSE(activeOnTeam(kBen));
  EXPECT_TRUE(waitFor([&] { return changes == 1; }));
}

// The panel offers "Release…" to whom may release, for every rider but the
// viewer: the release dialog's preview says when the league refuses one.
TEST_F(RosterActionsTest, ThePanelOffersReleaseForEveryRiderButTheViewer) {
  signInAsManager();
  // The owner looking at their own contract: captaincy, no release.
  panelFor(kManager, true);
  EXPECT_TRUE(shown("panel-captain-btn"));
  EXPECT_FALSE(shown("panel-release-btn"));
  // Destroys the manager's panel first, so the checks below see the widgets of the new one.
  window.reset();
  newWindow();

  // A team outside the League is no exception, and the panel reads no team facts.
  QJsonArray teams = backend.table("teams");
  // toObject returns a copy, so the changed team goes back into the array and the array back into
  // the backend.
  QJsonObject team = teams[0].toObject();
  team.insert("league_status", "none");
  teams[0] = team;
  backend.setTable("teams", teams);
  // Without this the cache could still answer with the status read before the table changed.
  LeagueStatusCache::instance().resetForTesting();
  // Taken just before the panel is built. An equal count at the end shows that the panel made no
  // request for teams, and the settle before it gives a late one time to arrive.
  const qsizetype teamReads = backend.requestsTo("/rest/v1/teams").size();
  panelFor(kBen, true);
  EXPECT_TRUE(waitFor([&] { return shown("panel-captain-btn") != nullptr; }));
  settle();
  EXPECT_TRUE(shown("panel-release-btn"));
  EXPECT_EQ(backend.requestsTo("/rest/v1/teams").size(), teamReads);
}

TEST_F(RosterActionsTest, AStaffReleaserSeesReleaseForAManagerToo) {
  // Tomas holds only "roster.release" for the team and looks at the manager's row.
  signInAs("rider@demo.qorvane.test");
  // Works on a copy of the loaded context and sets it back through the notifier. The new map
  // replaces the old one whole, so no other capability remains.
  TeamContext context = *realContexts.contextNotifier().value();
  CapabilityMap caps;
  caps.insert(kTeam, QSet<QString>{"roster.release"});
  context.capabilitiesByTeam = caps;
  realContexts.contextNotifier().setValue(context);
  panelFor(kManager, false);
  // Being neither owner nor captaincy holder, the viewer gets the release button from the one
  // capability alone.
  EXPECT_FALSE(shown("panel-captain-btn"));
  EXPECT_TRUE(shown("panel-release-btn"));
  window.reset();
  newWindow();
  panelFor(kBen, false);
  EXPECT_TRUE(shown("panel-release-btn"));
  window.reset();
  newWindow();
  panelFor(kTomas, false);  // his own row
  EXPECT_FALSE(shown("panel-release-btn"));
}

// Opens the dissolve sheet and keeps its result: "answered" says that the sheet's coroutine has
// ended, "answer" what it returned.
class DissolveSheetTest : public RosterDemoTest {
 protected:
  void TearDown() override {
    if (QorModal* layer = dialog()) layer->close();
    // The coroutine writes into this fixture when the sheet closes, so the fixture must stay alive
    // until it has done so.
    waitFor([this] { return answered; });
    RosterDemoTest::TearDown();
  }
  // Clears the flag before the coroutine starts, then waits until the sheet is fully shown, so
  // that clicks do not land on a sheet still moving in.
  void open(std::optional<qint64> balance) {
    answered = false;
    startDetached(ask(this, balance));
    ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->shown() >= 1.0; }));
  }
  // Static, with its inputs as parameters, because a coroutine copies those into its own frame.
  // The captures of a temporary lambda would be gone by the time it resumes.
  static QCoro::Task<> ask(DissolveSheetTest* self, std::optional<qint64> balance) {
    self->answer = co_await DissolveTeamSheet::show(self->window.get(), kTeam, QStringLiteral("Harbour Flyers"),
                                                    balance);
    self->answered = true;
  }
  void type(const QString& text) {
    auto* input = shown<QLineEdit>("dissolve-confirm-input");
    ASSERT_NE(input, nullptr);
    input->setText(text);
    settle();
  }
  // Starts true so that teardown does not wait in a test that opened no sheet.
  bool answered = true;
  bool answer = false;
};

TEST_F(DissolveSheetTest, TheTypedNameIsComparedTrimmedWithLetterCase) {
  signInAsManager();
  // An unknown balance shows as a dash rather than as zero.
  open(std::nullopt);
  EXPECT_EQ(textOf("dissolve-treasury"), "\u2014");
  // The warning is the kit's icon in the error colour.
  auto* warning = shown<QorIconGlyph>("dissolve-warning-icon");
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->icon(), char16_t(0xe002));
  EXPECT_EQ(warning->color(), QorColors::error());
  // Right letters in the wrong case keep the button off, while spaces around the exact name are
  // ignored.
  type("harbour flyers");
  EXPECT_FALSE(enabled("dissolve-confirm-btn"));
  type("  Harbour Flyers  ");
  EXPECT_TRUE(enabled("dissolve-confirm-btn"));
}

TEST_F(DissolveSheetTest, ADissolveHoldsTheSheetUntilItsOutcomeShows) {
  signInAsManager();
  open(45600);
  type("Harbour Flyers");
  backend.stallReplies("/rest/v1/rpc/dissolve_club", 1);
  click("dissolve-confirm-btn");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(dialog()->isHeld());
  EXPECT_FALSE(enabled("dissolve-cancel-btn"));
  // A small ring stands in for "Dissolve" while it runs.
  auto* confirm = shown<QAbstractButton>("dissolve-confirm-btn");
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(confirm->text().isEmpty());
  EXPECT_NE(confirm->findChild<QWidget*>("busy-ring"), nullptr);
  // A press near the corner of the layer and an Escape are the two ways to dismiss; while the
  // request runs neither may end the coroutine.
  QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(2, 2));
  pressEscape();
  EXPECT_FALSE(answered);
  ASSERT_NE(dialog(), nullptr);
  backend.releaseStalled();
  // Success does not close the sheet. It moves to a closing page, and the result arrives when that
  // page's button is clicked.
  ASSERT_TRUE(waitFor([&] { return shown("dissolve-close-btn") != nullptr; }));
  EXPECT_FALSE(dialog()->isHeld());
  EXPECT_EQ(textOf("dissolve-done-title"), "Team dissolved");
  auto* done = shown<QorIconGlyph>("dissolve-done-icon");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->icon(), materialicon::check);
  EXPECT_EQ(done->color(), QorColors::success());
  click("dissolve-close-btn");
  ASSERT_TRUE(waitFor([&] { return answered; }));
  EXPECT_TRUE(answer);
}

TEST_F(DissolveSheetTest, ARefusalKeepsTheNameAndShowsItsLine) {
  signInAs("rider@demo.qorvane.test");  // not the owner
  open(100);
  type("Harbour Flyers");
  click("dissolve-confirm-btn");
  ASSERT_TRUE(waitFor([&] { return !textOf("dissolve-error").isEmpty(); }));
  EXPECT_EQ(textOf("dissolve-error"), "Only the team owner can dissolve the team.");
  // The typed name survives the refusal, so the button is enabled for another try without typing
  // again.
  EXPECT_EQ(shown<QLineEdit>("dissolve-confirm-input")->text(), "Harbour Flyers");
  EXPECT_TRUE(enabled("dissolve-confirm-btn"));
  EXPECT_FALSE(dialog()->isHeld());
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// Opens the number sheet and keeps its result in the same way as the dissolve fixture, with the
// same wait at teardown.
class JerseyNumberSheetTest : public RosterDemoTest {
 protected:
  void TearDown() override {
    if (QorModal* layer = dialog()) layer->close();
    waitFor([this] { return answered; });
    RosterDemoTest::TearDown();
  }
  void open(bool self, const QString& rider, const char* name) {
    answered = false;
    startDetached(ask(this, self, rider, QString::fromUtf8(name)));
    // The sheet can exist before its numbers do, so the wait is for the first number button.
    ASSERT_TRUE(waitFor([&] { return dialog() && shown("jersey-number-1"); }));
  }
  // The strings are taken by value because the coroutine outlives the call that started it. The
  // map names Tomas alone, so another wearer is shown as "a team-mate".
  static QCoro::Task<> ask(JerseyNumberSheetTest* self, bool isSelf, QString rider, QString name) {
    QHash<QString, QString> names{{kTomas, QStringLiteral("Tomas Reyes")}};
    self->answer = co_await showJerseyNumberSheet(self->window.get(), self->api, names, isSelf, rider, name, kTeam);
    self->answered = true;
  }
  bool answered = true;
  bool answer = false;
};

TEST_F(JerseyNumberSheetTest, TakenNumbersAreWornAndAPickIsSavedWithItsLine) {
  signInAsManager();
  open(true, kManager, "Mara Lind");
  // Number 7 belongs to Tomas, whom the map names; 11 belongs to a rider it does not. The viewer's
  // own 1 is marked as theirs instead of as worn.
  auto* seven = shown<QAbstractButton>("jersey-number-7");
  ASSERT_NE(seven, nullptr);
  EXPECT_FALSE(seven->isEnabled());
  EXPECT_EQ(toolTipShownText(seven->toolTip()), "Worn by Tomas Reyes");
  EXPECT_EQ(toolTipShownText(shown<QAbstractButton>("jersey-number-11")->toolTip()), "Worn by a team-mate");
  EXPECT_EQ(shown<QAbstractButton>("jersey-number-1")->accessibleName(), "Number 1, yours");
  ASSERT_NE(shown("jersey-number-clear"), nullptr);
  click("jersey-number-12");
  ASSERT_TRUE(waitFor([&] { return answered; }));
  EXPECT_TRUE(answer);
  EXPECT_EQ(snackText(), "You wear number 12 now.");
  EXPECT_EQ(lastSent("fn_set_jersey_number").value("p_number").toInt(), 12);
}

TEST_F(JerseyNumberSheetTest, PickingTheOwnNumberOrDismissingSavesNothingAndNoNumberClears) {
  signInAsManager();
  open(false, kTomas, "Tomas Reyes");
  // 7 is already this rider's number, so the pick closes the sheet with false and sends nothing.
  click("jersey-number-7");
  ASSERT_TRUE(waitFor([&] { return answered; }));
  EXPECT_FALSE(answer);
  open(false, kTomas, "Tomas Reyes");
  tapBarrier();
  ASSERT_TRUE(waitFor([&] { return answered; }));
  EXPECT_FALSE(answer);
  open(false, kTomas, "Tomas Reyes");
  click("jersey-number-clear");
  ASSERT_TRUE(waitFor([&] { return answered; }));
  EXPECT_TRUE(answer);
  EXPECT_EQ(snackText(), "Tomas Reyes\u2019s number is cleared.");
  // A missing key would read as undefined, not null, so this proves that clearing sends an
  // explicit null.
  EXPECT_TRUE(lastSent("fn_set_jersey_number").value("p_number").isNull());
  // One call over three openings: neither the unchanged pick nor the dismissal sent any.
  EXPECT_EQ(calls("fn_set_jersey_number"), 1);
}

}  // namespace
}  // namespace qor::test
