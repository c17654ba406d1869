// The squad advice end to end over the demo league, through the features'
// own registrations: the manager asks the advisor at "/my-team/advisor", and
// the stage page's "SQUAD FIT" card shows the squad-fit panel and opens the
// line-up suggestion.
#include "app/core/account/account_install.h"
#include "app/core/calendar/calendar_stage.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/lineups/squad_advice.h"
#include "app/core/routing/app_router.h"
#include "app/features/ai_recommend/screens/strategic_advisor_screen.h"
#include "app/features/ai_recommend/views/lineup_suggestion_sheet.h"
#include "app/features/stage_page/views/squad/stage_squad_prep.h"
#include "app/features/weakest_position/views/weakest_position_panel.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor {
// Walks the squad advice through a window over the demo league. The fixture loads the data and
// installs the features; each test then signs in, acts on widgets by their object names and waits
// for loading flags before it reads a text. The first test goes from "/my-team" to the advisor
// through the router, while the second places the stage card directly and follows it to the sheet.
// Registry, router and view hooks are program-wide, so TearDown has to put them back.
void installAiRecommendFeature(FeatureRegistry& registry);
void installWeakestPositionFeature(FeatureRegistry& registry);
void installLeagueEntryFeature(FeatureRegistry& registry);
void installMyTeamFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

class AiAdviceFlowTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    // The registry is one instance for the whole program, so it is emptied first; otherwise the
    // installs would add to whatever is already registered.
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installLeagueEntryFeature(FeatureRegistry::instance());
    installAiRecommendFeature(FeatureRegistry::instance());
    installWeakestPositionFeature(FeatureRegistry::instance());
    installMyTeamFeature(FeatureRegistry::instance());
  }
  // The window goes first: the first test's router view was built with a pointer to the app
  // router, so it must not outlive that router.
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    // Both accessors hand out references to program-wide slots, so they are emptied here lest they
    // reach into the next test.
    weakestPositionPanel() = {};
    lineupRecommendationSheet() = {};
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Searches anew on each call, because the screen does not exist until the route has opened it.
  // Null means that no advisor is visible yet.
  StrategicAdvisorScreen* advisor() const {
    for (auto* s : window->findChildren<StrategicAdvisorScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
};

TEST_F(AiAdviceFlowTest, TheDemoManagerAsksTheAdvisorAndReadsTheCoachsAnswer) {
  signInAs("manager@demo.qorvane.test");
  openWindow(QSize(1280, 900));
  // The my-team screen's "AI advisor" tool leads there.
  useSignedInAppRouter(QStringLiteral("/my-team"));
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  pumpEvents();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("open-advisor-btn")) != nullptr; }))
      << appRouter().currentLocation().toStdString();
  click(QStringLiteral("open-advisor-btn"));
  // The null check has to come first: until the route has changed, advisor() gives nothing to ask
  // for a state.
  ASSERT_TRUE(waitFor([&] { return advisor() && advisor()->state() == QorScreen::State::content && !advisor()->isLoading(); }))
      << appRouter().currentLocation().toStdString();
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/my-team/advisor"));
  type(QStringLiteral("advisor-input"), QStringLiteral("What's my biggest roster gap?"));
  click(QStringLiteral("advisor-send"));
  ASSERT_TRUE(waitFor([&] { return !advisor()->isAsking(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("advisor-question")), QStringLiteral("What's my biggest roster gap?"));
  // The expected answer is read from the demo table, so it follows the data. The check for
  // emptiness keeps two empty texts from passing as a match.
  const QString canned = backend.table(QStringLiteral("ai_coach_answers"))[0].toObject().value("text").toString();
  ASSERT_FALSE(canned.isEmpty());
  EXPECT_EQ(textOf(QStringLiteral("advisor-answer")), canned);
  // Input and output tokens are added up: 212 + 96 = 308.
  EXPECT_EQ(textOf(QStringLiteral("advisor-caption")), QStringLiteral("308 tokens \u00b7 self-hosted llama3.1"));
  grabAsShown(QStringLiteral("ai_advice_flow_advisor_1280"));
}

TEST_F(AiAdviceFlowTest, TheSquadFitCardShowsThePanelAndOpensTheSuggestion) {
  signInAs("manager@demo.qorvane.test");
  openWindow(QSize(1280, 900));
  Stage stage;
  stage.id = QStringLiteral("40000000-0000-4000-8000-000000000005");
  stage.name = QStringLiteral("Alpe du Zwift");
  stage.stageNumber = 5;
  auto* card = place(new StageSquadPrep(stage, std::nullopt));
  ASSERT_TRUE(waitFor([card] { return !card->loading(); }));
  auto* panel = shown<WeakestPositionPanel>(QStringLiteral("weakest-position-panel"));
  ASSERT_NE(panel, nullptr);
  // Card and panel load separately, so the card being ready does not mean that the panel's rows
  // are there.
  ASSERT_TRUE(waitFor([panel] { return !panel->isLoading(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("fit-row-mountainous")), nullptr);
  click(QStringLiteral("stage-ai-lineup-btn"));
  settle();
  // The sheet opens in the top layer. Without a layer the pointer stays null, and the next line
  // reports that instead of the test crashing.
  auto* sheet = topLayer() ? topLayer()->findChild<LineupSuggestionSheet*>() : nullptr;
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(waitFor([sheet] { return !sheet->isLoading(); }));
  settle();
  EXPECT_TRUE(textOf(QStringLiteral("lineup-recommend-answer")).startsWith(QStringLiteral("1. Elin Novak")));
  // The id of the card's stage has to arrive at the procedure unchanged, under the key "p_stage".
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_recommend_lineup_context")).last().json()["p_stage"].toString(),
            stage.id);
  expectLayerFits(QStringLiteral("ai_advice_flow_lineup_sheet_1280"));
}

}  // namespace
}  // namespace qor::test
