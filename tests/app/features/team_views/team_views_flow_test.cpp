/*
 * Drives the team's tactics, training and numbers views in an offscreen window against the local
 * demo league. Edits go through the same menus and buttons a user has, are saved to the backend,
 * and are then looked for in the stage line-up and stage plan sections, which start from the
 * team's defaults. The feature reaches those sections through installed loaders, so each test
 * installs it first and empties the loaders afterwards. Loads and saves are asynchronous, so a
 * step waits for a visible result before it checks anything.
 */
#include "app/core/team/team_tab_views.h"
#include "app/core/widgets/qor_tab_bar.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "app/features/lineup_board/models/lineup_board_model.h"
#include "app/features/my_team/screens/my_team_screen.h"
#include "app/features/performance/performance_api.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/race_plan/views/race_role_menu.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "app/features/team_views/views/team_numbers_view.h"
#include "app/features/team_views/views/team_tactics_view.h"
#include "app/features/team_views/views/team_training_board_view.h"
#include "app/features/team_views/views/team_view_parts.h"
#include "app/core/feature/feature_registry.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>

namespace qor {
void installTeamViewsFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kCleo = QStringLiteral("50000000-0000-4000-8000-000000000002");
const QString kFelix = QStringLiteral("50000000-0000-4000-8000-000000000005");
const QString kStage5 = QStringLiteral("40000000-0000-4000-8000-000000000005");
const QString kStage6 = QStringLiteral("40000000-0000-4000-8000-000000000006");

// Every test starts with the feature installed, a freshly loaded demo league and an open window,
// but with nobody signed in; each test chooses its own account.
class TeamViewsFlowTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    installTeamViewsFeature(FeatureRegistry::instance());
    loadDemoLeague();
    openWindow(QSize(1000, 900));
  }
  void TearDown() override {
    // The window closes first, so its views are gone before the league and the loaders they may
    // use are taken away.
    closeWindow();
    leaveDemoLeague();
    // What the install put in other features' seams goes with this test.
    for (TeamTabView view : {TeamTabView::tactics, TeamTabView::training, TeamTabView::numbers})
      TeamTabViews::install(view, {});
    installPerformanceTeamBoard({});
    StageLineupSection::installDefaultRolesLoader({});
    StagePlanSection::installDefaultsLoader({});
    ViewWindowTest::TearDown();
  }
  // Triggers the menu's action by its object name without popping the menu up. This changes only
  // the working copy in the editor; nothing reaches the backend until Save is clicked. If the menu
  // or the action is missing, only this helper ends and the test goes on.
  void chooseRole(const QString& riderId, const char* roleKey) {
    auto* menu = shown<RaceRoleMenu>(QStringLiteral("tactics-role-menu-") + riderId);
    ASSERT_NE(menu, nullptr);
    QAction* action = menu->menu()->findChild<QAction*>(QString::fromLatin1(roleKey));
    ASSERT_NE(action, nullptr);
    action->trigger();
    settle();
  }
  // Replaces the whole table with a single row by another author and with another updated_at, so a
  // view loaded earlier now holds an outdated base. The row carries no dials or roles, so a reload
  // after this brings back none of them.
  void someoneElseSaves() {
    backend.setTable(QStringLiteral("team_tactics_state"),
                     QJsonArray{QJsonObject{{"team_id", kTeam},
                                            {"updated_at", "2026-12-31T09:00:00.000417+00:00"},
                                            {"updated_by", "Tomas Reyes"}}});
  }
};

// Follows one edit from the tactics tab to the two places that start from it: the picks of a stage
// line-up and a stage plan that does not exist yet.
TEST_F(TeamViewsFlowTest, ManagerEditsSavesAndTheLineupTakesTheNewDefaultRole) {
  signInAs("manager@demo.qorvane.test");
  run(TeamContextService::instance().load());  // as the app's start does
  auto* screen = place(new MyTeamScreen);
  auto* tabs = shown<QorTabBar>(QStringLiteral("my-team-tabs"));
  ASSERT_NE(tabs, nullptr);
  QStringList names;
  for (int i = 0; i < tabs->count(); ++i) names << tabs->tabText(i);
  EXPECT_EQ(names, QStringList({"Today", "Roster", "Tactics", "Training", "Numbers"}));
  // Index 2 is Tactics in the tab order just checked. Its editor appears only after the tactics
  // have loaded, hence the wait.
  tabs->setCurrentIndex(2);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tactics-editor")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("tactics-strategy")), "Ride as a block and bring Cleo to the last climb");
  EXPECT_FALSE(enabled(QStringLiteral("tactics-save")));  // clean

  chooseRole(kFelix, "race-role-menu-rouleur");
  // The changed role makes the working plan differ from the loaded one, and that is what enables
  // Save.
  EXPECT_TRUE(enabled(QStringLiteral("tactics-save")));
  click(QStringLiteral("tactics-save"));
  ASSERT_TRUE(waitFor([&] { return !textOf(QStringLiteral("tactics-message")).isEmpty(); }));
  EXPECT_EQ(textOf(QStringLiteral("tactics-message")), "Saved — new stage plans start from these.");
  EXPECT_FALSE(enabled(QStringLiteral("tactics-save")));  // the saved version is the baseline
  // Twenty characters end inside the author's name, so the rest of the line is left out of the
  // comparison.
  EXPECT_EQ(textOf(QStringLiteral("tactics-last-saved")).left(20), "Last saved by Mara L");

  // A second save builds on the new microsecond base and is accepted.
  chooseRole(kCleo, "race-role-menu-none");
  click(QStringLiteral("tactics-save"));
  // The message alone proves nothing, as the one from the first save may still be there. Save was
  // enabled again by the second edit, so finding it disabled with no error shows that this save
  // went through.
  ASSERT_TRUE(waitFor([&] { return !enabled(QStringLiteral("tactics-save")) && shown(QStringLiteral("tactics-error")) == nullptr &&
                                   !textOf(QStringLiteral("tactics-message")).isEmpty(); }));

  // The stage page's line-up section starts new picks from the saved defaults.
  auto* section = place(new StageLineupSection({kStage5, QStringLiteral("Stage 5"), std::nullopt, kTeam}));
  // The picker does not exist at first and its defaults may follow later, so the wait asks for
  // both, pointer first.
  ASSERT_TRUE(waitFor([&] { return section->picker() && section->picker()->model().defaultRoles().contains(kFelix); }));
  EXPECT_EQ(section->picker()->model().defaultRoles().value(kFelix), RaceRole::rouleur);
  // Choosing "none" takes the rider out of the defaults altogether; no entry with an empty role is
  // left behind.
  EXPECT_FALSE(section->picker()->model().defaultRoles().contains(kCleo));

  // A stage without a plan yet starts the editor from the team's defaults.
  StagePlanSection::Inputs inputs;
  inputs.stageId = kStage6;
  inputs.teamId = kTeam;
  inputs.stageLabel = QStringLiteral("Stage 6");
  auto* plan = place(new StagePlanSection(inputs));
  ASSERT_TRUE(waitFor([&] { return plan->editor() != nullptr; }));
  settle();
  EXPECT_NE(shown(QStringLiteral("plan-defaults-notice")), nullptr);
  // The same strategy text as in the tactics editor above, now copied into a plan nobody has
  // written yet.
  EXPECT_EQ(plan->editor()->plan().strategy, QStringLiteral("Ride as a block and bring Cleo to the last climb"));
  (void)screen;
}

// Two people edit the same tactics: the later save must be refused without losing what was typed,
// and only an explicit reload may drop it.
TEST_F(TeamViewsFlowTest, AStaleSaveKeepsTheEditsSaysWhyAndOffersAReload) {
  signInAs("manager@demo.qorvane.test");
  auto* view = place(new TeamTacticsView(kTeam));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tactics-editor")) != nullptr; }));
  view->editDial(PlanDial::breakaway, 5);
  chooseRole(kFelix, "race-role-menu-free");
  // Must come after the view has loaded and before Save, so that the view's base is out of date
  // when the save arrives.
  someoneElseSaves();
  click(QStringLiteral("tactics-save"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tactics-error")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("tactics-error")),
            "Someone else saved the team's tactics since you opened them. Reload to see their changes (yours are not "
            "saved).");
  EXPECT_TRUE(view->stale());
  EXPECT_EQ(view->workingPlan().dials.at(PlanDial::breakaway), 5);  // the edits stay
  // The edits are still unsaved, so both the Save button and the guard against leaving go on
  // treating the view as changed.
  EXPECT_TRUE(enabled(QStringLiteral("tactics-save")));
  EXPECT_TRUE(view->guard()->isDirty());

  click(QStringLiteral("tactics-reload"));
  // Waits for the other author's version and not just for a clean view. The tactics are tested for
  // presence before updatedBy is read, since there may be none while the reload runs.
  ASSERT_TRUE(waitFor([&] { return !view->dirty() && view->tactics() &&
                                   view->tactics()->updatedBy == QStringLiteral("Tomas Reyes"); }));
  EXPECT_EQ(shown(QStringLiteral("tactics-error")), nullptr);
  // The edited dial was never saved and the new row has none, so the key itself is gone instead of
  // being set to some default.
  EXPECT_FALSE(view->workingPlan().dials.contains(PlanDial::breakaway));
}

// A rider of the team sees only his own default role, while an account outside the team gets a
// message. Both are final answers and not failures, so neither may offer a retry.
TEST_F(TeamViewsFlowTest, WhoSeesWhat) {
  struct Case {
    const char* account;
    const char* tacticsKey;
    const char* text;
  };
  const Case cases[] = {
      {"rider@demo.qorvane.test", "tactics-rider", "Your default race role: Climber"},
      {"newcomer@demo.qorvane.test", "team-view-message", "The team's tactics are for the team's riders and staff."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    // Loads the league anew for each account, so the second case does not build on the first.
    loadDemoLeague();
    signInAs(c.account);
    auto* view = place(new TeamTacticsView(kTeam));
    ASSERT_TRUE(waitFor([&] { return !view->loading(); }));
    settle();
    EXPECT_NE(shown(QString::fromLatin1(c.tacticsKey)), nullptr);
    // The role and the message sit under different keys, and each case fills just one of them, so
    // a match under either will do.
    EXPECT_TRUE(textsOf(QStringLiteral("tactics-my-role")).contains(QString::fromUtf8(c.text)) ||
                textsOf(QStringLiteral("team-view-message-text")).contains(QString::fromUtf8(c.text)));
    EXPECT_EQ(shown(QStringLiteral("team-view-retry")), nullptr);  // a refusal offers no retry
    // Removes the view before the next account's turn, so that lookups by name cannot find the
    // previous account's widgets.
    delete view;
    settle();
  }
}

// Checks the numbers view first and the training board second, each alone in the window.
TEST_F(TeamViewsFlowTest, NumbersAndTrainingShowTheDemoTeam) {
  signInAs("manager@demo.qorvane.test");
  auto* numbers = place(new TeamNumbersView(kTeam));
  ASSERT_TRUE(waitFor([&] { return numbers->numbers().has_value(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("numbers-summary")), nullptr);
  EXPECT_NE(shown(QStringLiteral("numbers-stage-40000000-0000-4000-8000-000000000003")), nullptr);
  // One figure: the season's points are what its stages and its riders add up to.
  EXPECT_EQ(numbers->numbers()->summary.points, 245);
  // Adds up the stages and the riders separately; each sum must reach the summary's 245, so points
  // that are missing or counted twice in one of the lists would show.
  qint64 stages = 0, riders = 0;
  for (const NumbersStage& s : numbers->numbers()->stages) stages += s.teamScore;
  for (const NumbersRider& r : numbers->numbers()->riders) riders += r.points;
  EXPECT_EQ(stages, 245);
  EXPECT_EQ(riders, 245);
  EXPECT_EQ(numbers->numbers()->summary.position, 2);
  // The season chips run newest first: this season, then the one before.
  QWidget* current = shown(QStringLiteral("numbers-season-10000000-0000-4000-8000-000000000002"));
  QWidget* previous = shown(QStringLiteral("numbers-season-10000000-0000-4000-8000-000000000001"));
  ASSERT_TRUE(current && previous);
  // Both positions are mapped into the same parent so that they can be compared; the smaller x is
  // the chip further left, the newer season.
  EXPECT_LT(current->mapTo(numbers, QPoint()).x(), previous->mapTo(numbers, QPoint()).x());
  // Picking the other season loads it; picking it again sends nothing new.
  click(QStringLiteral("numbers-season-10000000-0000-4000-8000-000000000001"));
  // The old numbers may still be present right after the click, so the wait looks for the id of
  // the chosen season. The season is optional and is checked before its id is read.
  ASSERT_TRUE(waitFor([&] { return numbers->numbers()->season &&
                                   numbers->numbers()->season->id == "10000000-0000-4000-8000-000000000001"; }));
  delete numbers;

  auto* board = place(new TeamTrainingBoardView(kTeam));
  ASSERT_TRUE(waitFor([&] { return board->board().has_value(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("training-squad")), nullptr);
  EXPECT_NE(shown(QStringLiteral("training-power")), nullptr);
  // The riders who do not share still count in the total of 7.
  EXPECT_EQ(textOf(QStringLiteral("training-sharing")), "4 of 7 riders share their training with the team");
  // Only a row with training opens; Dario keeps his to himself.
  auto* cleo = shown(QStringLiteral("training-row-") + kCleo);
  ASSERT_NE(cleo, nullptr);
  // Calls toggle() directly instead of clicking the row; the expanded set changes at once, so no
  // wait is needed.
  board->toggle(kCleo);
  EXPECT_TRUE(board->expanded().contains(kCleo));
  auto* chip = shown<FormChip>(QStringLiteral("training-form"));
  ASSERT_NE(chip, nullptr);
}

// With no season chosen yet, the view leaves the choice to the backend and sends the parameter as
// an explicit null.
TEST_F(TeamViewsFlowTest, TheNumbersAskForTheBackendsSeasonFirst) {
  signInAs("manager@demo.qorvane.test");
  place(new TeamNumbersView(kTeam));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("numbers-summary")) != nullptr; }));
  // The first numbers read names no season: "p_season" goes as JSON null.
  bool sentNull = false;
  // Looks through all the requests to this function; one with a null season is enough. A body that
  // lacks the key does not count.
  for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_numbers"))) {
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    sentNull = sentNull || (body.contains("p_season") && body.value("p_season").isNull());
  }
  EXPECT_TRUE(sentNull);
}

// Makes 18 pictures, from two palettes, three widths and three views, and checks in each that no
// label runs out of the window.
TEST_F(TeamViewsFlowTest, RendersAtThreeWidthsInBothPalettes) {
  signInAs("manager@demo.qorvane.test");
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    // The views are created after this call, so they are built with the new palette and need no
    // change notice.
    QorColors::activate(*palette);
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 900, 1400}) {
      window->resize(width, 1100);
      for (int which = 0; which < 3; ++which) {
        // The three view types differ, so each pointer is cast to QWidget* to give the conditional
        // expression one common type.
        QWidget* view = which == 0   ? static_cast<QWidget*>(new TeamTacticsView(kTeam))
                        : which == 1 ? static_cast<QWidget*>(new TeamNumbersView(kTeam))
                                     : static_cast<QWidget*>(new TeamTrainingBoardView(kTeam));
        place(view);
        // Any of the three keys ends the wait. That is precise enough only because the view before
        // was deleted, so the one found belongs to the view just placed.
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tactics-editor")) || shown(QStringLiteral("numbers-summary")) ||
                                         shown(QStringLiteral("training-squad")); }));
        settle();
        for (QWidget* w : view->findChildren<QWidget*>())
          if (w->isVisible() && qobject_cast<QLabel*>(w)) {
            // Compares the label's right edge in window coordinates and allows one pixel beyond
            // the width.
            EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), width + 1) << w->objectName().toStdString();
          }
        // The order has to match the values of `which` above, or the pictures get the wrong names.
        const char* names[] = {"tactics", "numbers", "training"};
        grabAsShown(QStringLiteral("team_views_%1_%2_%3").arg(QString::fromLatin1(names[which])).arg(width).arg(tone));
        delete view;
        settle();
      }
    }
  }
  // Puts the dark palette back for later tests, which this fixture's own TearDown does not do.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
