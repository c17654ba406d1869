/*
 * Opens StaffScreen in the fixture's window against the fake backend and checks it from both
 * sides: the widgets, found by object name, and the rows and requests the backend holds. A test
 * may first shape tables, procedure results or faults, then signs in, opens the screen and clicks
 * through the page and the modal layers above it. The fixture's signInAs also loads the team
 * context, which the screen takes its team from, so data the context depends on has to be in place
 * before it.
 */
#include "app/features/staff/screens/staff_screen.h"
#include "app/features/staff/views/staff_tiles.h"
#include "tests/app/features/staff/team_tools_fixture.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QSignalSpy>

namespace qor::test {
namespace {

class StaffScreenTest : public TeamToolsTest {
 protected:
  // The window's layout takes the new screen over, so the window deletes it unless a test does so
  // first. The wait is an EXPECT because a fatal gtest assertion can't be used in a function that
  // returns a value.
  StaffScreen* open() {
    auto* screen = place(new StaffScreen);
    EXPECT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
    settle();
    return screen;
  }
  // Gives null while no layer is open or the topmost one has no such box. Tests therefore wait on
  // it until the editor has arrived, and use the result unchecked only after that.
  QCheckBox* roleBox(const char* key) const {
    QorModal* layer = topLayer();
    return layer ? layer->findChild<QCheckBox*>(QStringLiteral("staff-role-") + QString::fromLatin1(key)) : nullptr;
  }
  // A failed ASSERT leaves only this helper and the calling test runs on. Unlike click, it neither
  // skips hidden buttons nor checks that the button is enabled, and Qt ignores click() on a
  // disabled one.
  void clickInLayer(const QString& key) {
    QorModal* layer = topLayer();
    ASSERT_NE(layer, nullptr);
    auto* b = layer->findChild<QAbstractButton*>(key);
    ASSERT_NE(b, nullptr) << key.toStdString();
    b->click();
  }
  // Copies every row, since the whole table is handed back, and turns each captain row into
  // vice_captain whichever rider or team it belongs to. Call it before the screen opens, or the
  // screen has already read the old roles.
  void makeCaptainVice() {
    QJsonArray roles;
    for (const QJsonValue& v : rowsOf("rider_roles")) {
      QJsonObject r = v.toObject();
      if (r.value(u"role").toString() == u"captain") r.insert(QStringLiteral("role"), QStringLiteral("vice_captain"));
      roles.append(r);
    }
    backend.setTable(QStringLiteral("rider_roles"), roles);
  }
  // Reads the backend's rows rather than the page, so it proves what was stored. Only team-scoped
  // roles count, and sorting makes the result independent of row order.
  QStringList rolesOf(const char* rider) const {
    QStringList out;
    for (const QJsonValue& v : rowsOf("rider_roles"))
      if (v.toObject().value(u"rider_id") == QString::fromLatin1(rider) && v.toObject().value(u"scope_type").toString() == u"team")
        out << v.toObject().value(u"role").toString();
    out.sort();
    return out;
  }
};

TEST_F(StaffScreenTest, TheOwnerSeesThePrincipalAndStaffAtEveryWidth) {
  signInAs("manager@demo.qorvane.test");
  for (int width : {600, 1024, 1280}) {
    SCOPED_TRACE(width);
    window->resize(width, 800);
    auto* screen = open();
    EXPECT_EQ(textOf(QStringLiteral("staff-summary")), QStringLiteral("5 people on staff"));
    EXPECT_EQ(textOf(QStringLiteral("staff-name-") + QString::fromLatin1(kManager)), QStringLiteral("Mara Lind"));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Team Principal")));
    EXPECT_TRUE(shown(QStringLiteral("staff-chip-manager")));  // the owner's secondary role
    EXPECT_TRUE(shown(QStringLiteral("staff-chip-captain")));
    EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("staff-assign")));
    EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("staff-edit-") + QString::fromLatin1(kCaptain)));
    // Nothing runs past the page: the cards fit the window.
    for (StaffMemberCard* card : window->findChildren<StaffMemberCard*>())
      if (card->isVisible()) {
        EXPECT_LE(card->mapTo(window.get(), QPoint(card->width(), 0)).x(), width);
      }
    // The next width builds a new screen with the same object names; a leftover one could answer
    // its lookups.
    delete screen;
    settle();
  }
}

// The staff are the published context's team's: without a context the
// page reads none of its own, and it follows the context once published.
TEST_F(StaffScreenTest, ThePageFollowsThePublishedTeamContext) {
  // The base version signs in without loading the team context; the nearer signInAs would load it.
  ViewWindowTest::signInAs("manager@demo.qorvane.test");
  TeamContextService::instance().clear();
  auto* screen = open();
  EXPECT_NE(shown(QStringLiteral("staff-empty")), nullptr);
  // Nothing is reopened or clicked: publishing the context alone has to make the screen read the
  // staff.
  run(TeamContextService::instance().load());
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("staff-summary")) == QStringLiteral("5 people on staff"); }));
  EXPECT_EQ(screen->state(), QorScreen::State::content);
}

TEST_F(StaffScreenTest, AFailedLoadIsTitledWithItsTextAndRetryBringsTheStaff) {
  signInAs("manager@demo.qorvane.test");
  // Set after the sign-in, so the context load is already done when the fault appears.
  backend.failWith(QStringLiteral("/rest/v1/rider_roles"), 500, R"({"message":"down"})");
  // open() can't serve here, as it waits for the content state.
  auto* screen = place(new StaffScreen);
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::error && shown("load-error-retry"); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("state-title")), QStringLiteral("Could not load staff"));
  EXPECT_FALSE(textOf(QStringLiteral("load-error-text")).isEmpty());
  EXPECT_FALSE(shown(QStringLiteral("staff-summary")));
  backend.clearFaults();
  click(QStringLiteral("load-error-retry"));
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("staff-summary")), QStringLiteral("5 people on staff"));
}

TEST_F(StaffScreenTest, ARiderReadsTheStaffWithoutEditing) {
  signInAs("rider@demo.qorvane.test");
  open();
  EXPECT_EQ(textOf(QStringLiteral("staff-summary")), QStringLiteral("5 people on staff"));
  EXPECT_FALSE(shown(QStringLiteral("staff-assign")));
  EXPECT_FALSE(shown(QStringLiteral("staff-edit-") + QString::fromLatin1(kCaptain)));
  EXPECT_TRUE(shown(QStringLiteral("staff-icon-") + QString::fromLatin1(kCaptain)));
}

TEST_F(StaffScreenTest, LosingTheRightToAssignRedrawsWithoutReloading) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  ASSERT_TRUE(shown(QStringLiteral("staff-assign")));
  backend.setRpcResult(QStringLiteral("fn_my_capabilities"),
                       QJsonArray{QJsonObject{{"team_id", kHarbour}, {"capabilities", QJsonArray{"availability.own"}}}});
  // The context reload may read teams too, so the loop below looks at what each request selects:
  // owner_id marks the read that must not recur.
  backend.clearRequests();
  run(TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = true}));
  settle();
  EXPECT_FALSE(shown(QStringLiteral("staff-assign")));
  EXPECT_FALSE(shown(QStringLiteral("staff-edit-") + QString::fromLatin1(kCaptain)));
  EXPECT_TRUE(shown(QStringLiteral("staff-icon-") + QString::fromLatin1(kCaptain)));
  // The same team: redrawn, not read again.
  for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/rest/v1/teams")))
    EXPECT_NE(r.queryValue(u"select"), QStringLiteral("owner_id"));
  EXPECT_EQ(screen->staff().size(), 5);
}

TEST_F(StaffScreenTest, GivingTheCaptaincyToTheViceCaptainMovesItInOrder) {
  makeCaptainVice();
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  QSignalSpy settled(screen, &StaffScreen::actionSettled);
  click(QStringLiteral("staff-edit-") + QString::fromLatin1(kCaptain));
  ASSERT_TRUE(waitFor([&] { return roleBox("captain") != nullptr; }));
  EXPECT_TRUE(roleBox("vice_captain")->isChecked());
  EXPECT_TRUE(roleBox("manager")->isEnabled());
  // The two captaincy boxes exclude each other in the editor: checking captain clears vice_captain
  // at once, before anything is saved.
  roleBox("captain")->click();
  EXPECT_FALSE(roleBox("vice_captain")->isChecked());
  backend.clearRequests();
  clickInLayer(QStringLiteral("staff-roles-save"));
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
  const QStringList calls = rpcCalls();
  // rpcCalls strips the path, so /rest/v1/rpc/fn_team_set_role reads fn_team_set_role, and the
  // filter keeps the writes only. Their order matters: the captaincy is handed over first, the
  // role change follows.
  const QStringList writes = calls.filter(QStringLiteral("fn_team_set"));
  EXPECT_EQ(writes, (QStringList{QStringLiteral("fn_team_set_captaincy"), QStringLiteral("fn_team_set_role")}));
  EXPECT_EQ(rolesOf(kCaptain), QStringList{QStringLiteral("captain")});
  EXPECT_EQ(snackText(), QStringLiteral("Roles updated for Tomas Reyes"));
  EXPECT_TRUE(shown(QStringLiteral("staff-chip-captain")));
}

TEST_F(StaffScreenTest, ASaveWithoutChangesSendsNothing) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  click(QStringLiteral("staff-edit-") + QString::fromLatin1(kCaptain));
  ASSERT_TRUE(waitFor([&] { return roleBox("captain") != nullptr; }));
  backend.clearRequests();
  clickInLayer(QStringLiteral("staff-roles-save"));
  // With nothing to save, the closing of the layer is the sign that the click was handled; settle
  // then gives a stray request time to appear.
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  settle();
  EXPECT_TRUE(rpcCalls().filter(QStringLiteral("fn_team_set")).isEmpty());
  EXPECT_FALSE(screen->isLoading());
}

TEST_F(StaffScreenTest, AManagerWhoIsNotTheOwnerCannotGiveTheManagerRole) {
  // Tomas becomes a manager: he may assign, but not the manager role.
  QJsonArray roles = rowsOf("rider_roles");
  roles.append(QJsonObject{{"rider_id", kCaptain}, {"role", "manager"}, {"scope_type", "team"}, {"scope_id", kHarbour}});
  backend.setTable(QStringLiteral("rider_roles"), roles);
  backend.setRpcResult(QStringLiteral("fn_my_capabilities"),
                       QJsonArray{QJsonObject{{"team_id", kHarbour}, {"capabilities", QJsonArray{"roles.assign"}}}});
  signInAs("rider@demo.qorvane.test");
  auto* screen = open();
  QSignalSpy settled(screen, &StaffScreen::actionSettled);
  click(QStringLiteral("staff-edit-") + QString::fromLatin1(kManager));
  ASSERT_TRUE(waitFor([&] { return roleBox("manager") != nullptr; }));
  EXPECT_FALSE(roleBox("manager")->isEnabled());
  EXPECT_TRUE(topLayer()->findChild<QLabel*>(QStringLiteral("staff-role-manager-note")));
  roleBox("coach")->click();
  clickInLayer(QStringLiteral("staff-roles-save"));
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
  EXPECT_TRUE(rolesOf(kManager).contains(QStringLiteral("coach")));
}

TEST_F(StaffScreenTest, ARefusedRoleNamesTheChangeAndTheReason) {
  // The call is refused with HTTP 403 and the PostgreSQL code for insufficient privilege.
  // actionSettled still fires for a refusal, which is what ends the wait below.
  backend.rpcError(QStringLiteral("fn_team_set_role"), 403, QStringLiteral("42501"),
                   QStringLiteral("The team has a coach already"));
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  QSignalSpy settled(screen, &StaffScreen::actionSettled);
  click(QStringLiteral("staff-edit-") + QString::fromLatin1(kCaptain));
  ASSERT_TRUE(waitFor([&] { return roleBox("coach") != nullptr; }));
  roleBox("coach")->click();
  clickInLayer(QStringLiteral("staff-roles-save"));
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("Couldn't make Tomas Reyes coach \u2014 "))) << snackText().toStdString();
  EXPECT_FALSE(rolesOf(kCaptain).contains(QStringLiteral("coach")));
}

TEST_F(StaffScreenTest, TheRosterPickerOpensTheEditorWithTheRidersRoles) {
  signInAs("manager@demo.qorvane.test");
  open();
  click(QStringLiteral("staff-assign"));
  ASSERT_TRUE(waitFor([&] {
    return topLayer() && topLayer()->findChild<QAbstractButton*>(QStringLiteral("staff-pick-") + QString::fromLatin1(kCaptain));
  }));
  clickInLayer(QStringLiteral("staff-pick-") + QString::fromLatin1(kCaptain));
  // The editor has to be the topmost layer and not on its way out before its boxes are read.
  ASSERT_TRUE(waitFor([&] { return roleBox("captain") != nullptr && !topLayer()->isClosing(); }));
  EXPECT_TRUE(roleBox("captain")->isChecked());
}

}  // namespace
}  // namespace qor::test
