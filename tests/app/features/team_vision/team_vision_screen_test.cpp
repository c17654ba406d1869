/*
 * Runs the team vision screen against the fixture's backend, from sign-in to the stored row. A
 * test prepares the backend, signs in as a manager, a rider or a newcomer, opens the screen and
 * reads its texts by object name. The save tests go on through the editor modal and then compare
 * the row in the team_vision table with what the screen shows. Backend changes have to come before
 * open() if the first load is to see them; one test makes its change afterwards on purpose.
 */
#include "app/features/team_vision/screens/team_vision_screen.h"
#include "tests/app/features/staff/team_tools_fixture.h"

#include <QPlainTextEdit>
#include <QSignalSpy>

namespace qor::test {
namespace {

class TeamVisionScreenTest : public TeamToolsTest {
 protected:
  // A screen just placed may still be idle, and then it is not loading either, so both conditions
  // are needed to know that the first load has ended. The check is not fatal because gtest's fatal
  // assertions cannot be used in a function that returns a value.
  TeamVisionScreen* open() {
    auto* screen = place(new TeamVisionScreen);
    EXPECT_TRUE(waitFor([&] { return screen->state() != QorScreen::State::idle && !screen->isLoading(); }));
    settle();
    return screen;
  }
  // Reads the table anew on each call, so it shows what is stored now. If the team has no row the
  // object is empty and its fields read as empty strings.
  QJsonObject visionRow() const {
    for (const QJsonValue& v : rowsOf("team_vision"))
      if (v.toObject().value(u"team_id").toString() == QString::fromLatin1(kHarbour)) return v.toObject();
    return {};
  }
  // Gives null while no modal is open, which lets the tests use it as the condition to wait for
  // after clicking edit.
  QPlainTextEdit* field(const char* key) const {
    QorModal* layer = topLayer();
    return layer ? layer->findChild<QPlainTextEdit*>(QStringLiteral("team-vision-field-") + QString::fromLatin1(key))
                 : nullptr;
  }
  // Needs an open modal, as topLayer() is dereferenced unchecked. It returns right after the
  // click, so the caller has to wait for the result itself.
  void save() {
    auto* b = topLayer()->findChild<QAbstractButton*>(QStringLiteral("team-vision-save"));
    ASSERT_NE(b, nullptr);
    b->click();
  }
};

TEST_F(TeamVisionScreenTest, TheTeamsVisionShowsItsTextsAndPromptsAtEveryWidth) {
  signInAs("manager@demo.qorvane.test");
  for (int width : {600, 1024, 1280}) {
    SCOPED_TRACE(width);
    // Resized before the screen is opened, so each round lays it out afresh at that width.
    window->resize(width, 800);
    auto* screen = open();
    EXPECT_EQ(textOf(QStringLiteral("team-vision-text-mission")), QStringLiteral("Race with the wind, never against each other."));
    // A blank section shows its prompt.
    EXPECT_EQ(textOf(QStringLiteral("team-vision-text-team_identity")),
              QStringLiteral("Your racing style \u2014 aggressive attackers, rouleurs, climbers, sprinters?"));
    EXPECT_TRUE(shown(QStringLiteral("team-vision-edit")));
    auto* card = shown(QStringLiteral("team-vision-mission"));
    ASSERT_NE(card, nullptr);
    // The card's right edge, mapped into window coordinates, must not lie beyond the window.
    EXPECT_LE(card->mapTo(window.get(), QPoint(card->width(), 0)).x(), width);
    delete screen;
    settle();
  }
}

TEST_F(TeamVisionScreenTest, AnEditorSavesEverySectionAndTheScreenShowsTheStoredVision) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  // The spy is set up before the editor opens, so no signal can be missed.
  QSignalSpy settled(screen, &TeamVisionScreen::editSettled);
  click(QStringLiteral("team-vision-edit"));
  ASSERT_TRUE(waitFor([&] { return field("mission") != nullptr; }));
  // The editor starts from the sections the screen holds, so saving without changes to a field
  // keeps its text.
  EXPECT_EQ(field("season_goals")->toPlainText(), screen->sections().value(QStringLiteral("season_goals")));
  field("mission")->setPlainText(QStringLiteral("  Ride as one.  "));
  // An emptied field is a real change: it must be stored as empty, not skipped in favour of the
  // old text.
  field("season_goals")->setPlainText(QString());
  save();
  // Waits for the signal and for the modal to be gone, as the row and the labels are compared only
  // after both.
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1 && topLayer() == nullptr; }));
  const QJsonObject row = visionRow();
  EXPECT_EQ(row.value(u"mission").toString(), QStringLiteral("Ride as one."));
  // toString() gives an empty string for null too, so this accepts either form of an empty
  // section.
  EXPECT_EQ(row.value(u"season_goals").toString(), QString());
  EXPECT_EQ(row.value(u"updated_by").toString(), QString::fromLatin1(kManager));
  EXPECT_EQ(rowsOf("team_vision").size(), 1);  // the row was replaced, not added
  settle();
  EXPECT_EQ(textOf(QStringLiteral("team-vision-text-mission")), QStringLiteral("Ride as one."));
  // The cleared section falls back to its prompt, as one that was blank from the start does.
  EXPECT_EQ(textOf(QStringLiteral("team-vision-text-season_goals")),
            QStringLiteral("Targets for the season: GC ambitions, jersey targets, division placement."));
}

// Without the edit right the screen still loads and shows the texts; only the button is missing.
TEST_F(TeamVisionScreenTest, ARiderReadsTheVisionWithoutAnEditButton) {
  signInAs("rider@demo.qorvane.test");
  auto* screen = open();
  EXPECT_FALSE(screen->canEdit());
  EXPECT_FALSE(shown(QStringLiteral("team-vision-edit")));
  EXPECT_EQ(textOf(QStringLiteral("team-vision-text-mission")), QStringLiteral("Race with the wind, never against each other."));
}

TEST_F(TeamVisionScreenTest, ARefusedSaveSaysSoAndKeepsTheStoredVision) {
  // The rider is told he may plan, but the backend's policy says otherwise.
  backend.setRpcResult(QStringLiteral("fn_my_capabilities"),
                       QJsonArray{QJsonObject{{"team_id", kHarbour}, {"capabilities", QJsonArray{"plan.edit"}}}});
  // Signing in comes after the capability answer was replaced, so the rider's screen is built with
  // an edit button although his save will be refused.
  signInAs("rider@demo.qorvane.test");
  auto* screen = open();
  QSignalSpy settled(screen, &TeamVisionScreen::editSettled);
  click(QStringLiteral("team-vision-edit"));
  ASSERT_TRUE(waitFor([&] { return field("mission") != nullptr; }));
  field("mission")->setPlainText(QStringLiteral("Mine now"));
  save();
  // The signal comes for a refused save as well, so it marks the end of an attempt, not its
  // success.
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
  EXPECT_EQ(snackText(), QStringLiteral("You can't edit this team's vision."));
  EXPECT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  // Both the stored row and the label are checked, so the typed text must have reached neither.
  EXPECT_EQ(visionRow().value(u"mission").toString(), QStringLiteral("Race with the wind, never against each other."));
  EXPECT_EQ(textOf(QStringLiteral("team-vision-text-mission")), QStringLiteral("Race with the wind, never against each other."));
}

TEST_F(TeamVisionScreenTest, LosingPlanEditWhileShownReloadsWithoutTheEditButton) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  // Confirms the button was there first, as its absence later would otherwise prove nothing.
  ASSERT_TRUE(shown(QStringLiteral("team-vision-edit")));
  backend.setRpcResult(QStringLiteral("fn_my_capabilities"),
                       QJsonArray{QJsonObject{{"team_id", kHarbour}, {"capabilities", QJsonArray{"availability.own"}}}});
  // Loads the capabilities again with a forced refresh, so the changed answer is fetched. The test
  // never tells the screen itself to reload; it has to react to the new rights.
  run(TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = true}));
  ASSERT_TRUE(waitFor([&] { return !screen->canEdit() && !screen->isLoading(); }));
  settle();
  EXPECT_FALSE(shown(QStringLiteral("team-vision-edit")));
  EXPECT_EQ(textOf(QStringLiteral("team-vision-text-mission")), QStringLiteral("Race with the wind, never against each other."));
}

TEST_F(TeamVisionScreenTest, ANewcomerIsAskedToJoinATeam) {
  signInAs("newcomer@demo.qorvane.test");
  // The returned screen is not needed, as the checks find the widgets by name.
  open();
  EXPECT_EQ(textOf(QStringLiteral("team-vision-no-team")), QStringLiteral("Join a team to set its vision."));
  EXPECT_FALSE(shown(QStringLiteral("team-vision-edit")));
}

TEST_F(TeamVisionScreenTest, ASectionOfTheWrongTypeFailsTheLoadWithRetry) {
  QJsonArray rows = rowsOf("team_vision");
  QJsonObject row = rows.first().toObject();
  // A number where text is expected. It must not be read as a blank section, since the prompt
  // would then hide the bad value.
  row.insert(QStringLiteral("mission"), 42);
  // JSON objects and arrays are values, so the changed row has to be put back into the array, and
  // the array into the backend.
  rows[0] = row;
  backend.setTable(QStringLiteral("team_vision"), rows);
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  // One bad section fails the whole load: there is an error with a retry, and neither cards nor an
  // edit button.
  EXPECT_EQ(screen->state(), QorScreen::State::error);
  EXPECT_EQ(textOf(QStringLiteral("load-error-text")), QStringLiteral("Could not load the team vision."));
  EXPECT_TRUE(shown(QStringLiteral("load-error-retry")));
  EXPECT_FALSE(shown(QStringLiteral("team-vision-edit")));
  EXPECT_FALSE(shown(QStringLiteral("team-vision-mission")));
}

}  // namespace
}  // namespace qor::test
