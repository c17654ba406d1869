// The race plan tab's "SQUAD FIT" card: whose squad it is about, and that it
// shows the squad advice area's panel and opens its sheet only for a user
// who may plan that squad.
#include "app/core/lineups/squad_advice.h"
#include "app/features/stage_page/views/squad/stage_squad_prep.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The given team is the one the page is about, the owned team is the user's own, and the context
// is the team the user acts for with its capabilities. The outcome is the squad to show advice on,
// or nothing.
TEST(StageSquadTeamTest, TheOwnerAlwaysOthersOnlyWithSquadPlanning) {
  TeamContext planner;
  planner.teamId = QStringLiteral("ctx");
  // Capabilities are stored per team, so the planner's right counts for "ctx" alone. The bystander
  // has the same team without an entry, which makes the missing capability the one difference
  // between the two.
  planner.capabilitiesByTeam.insert(QStringLiteral("ctx"), {QStringLiteral("squad.plan")});
  TeamContext bystander;
  bystander.teamId = QStringLiteral("ctx");
  struct Case {
    const char* name;
    std::optional<QString> given;
    std::optional<QString> owned;
    std::optional<TeamContext> context;
    std::optional<QString> expected;
  };
  // A given team has to match the owned team or the context's team. "other" against an owned "own"
  // gives nothing, and so does "other" for a planner of "ctx". With no team given, the owned team
  // or the planner's "ctx" is used.
  const Case cases[] = {
      {"owner of the given team, no context", QStringLiteral("own"), QStringLiteral("own"), std::nullopt,
       QStringLiteral("own")},
      {"owner, no team given", std::nullopt, QStringLiteral("own"), std::nullopt, QStringLiteral("own")},
      {"planner of the context's team", std::nullopt, std::nullopt, planner, QStringLiteral("ctx")},
      {"staff without squad planning", std::nullopt, std::nullopt, bystander, std::nullopt},
      {"planner looking at another team", QStringLiteral("other"), std::nullopt, planner, std::nullopt},
      {"owner looking at another team", QStringLiteral("other"), QStringLiteral("own"), std::nullopt, std::nullopt},
      {"nobody's team", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(resolveSquadTeam(c.given, c.owned, c.context), c.expected);
  }
}

class StageSquadPrepTest : public test::StagePageTest {
 protected:
  void SetUp() override {
    StagePageTest::SetUp();
    weakestPositionPanel() = [](QString teamId, QString raceId) {
      auto* panel = new QLabel(teamId + QStringLiteral(" fit for ") + raceId);
      panel->setObjectName(QStringLiteral("squad-fit-panel"));
      return panel;
    };
    // Records the request as race id, race name and team id joined by "|", in place of opening a
    // sheet.
    lineupRecommendationSheet() = [this](QWidget*, QString raceId, QString raceName, QString teamId) {
      asked << (raceId + u'|' + raceName + u'|' + teamId);
    };
  }
  // Both functions outlive the test, and the second holds a pointer to this fixture. They are
  // emptied here so that no later test calls into a destroyed object.
  void TearDown() override {
    weakestPositionPanel() = {};
    lineupRecommendationSheet() = {};
    StagePageTest::TearDown();
  }
  StageSquadPrep* open(std::optional<QString> team) {
    Stage stage;
    stage.id = QString::fromLatin1(kStage4);
    stage.name = QStringLiteral("Royal Pump Room 8");
    stage.stageNumber = 4;
    // Placed as a host's layout places it: the card decides whether it shows.
    auto* card = new StageSquadPrep(stage, std::move(team));
    layout->addWidget(card);
    EXPECT_TRUE(waitFor([card] { return !card->loading(); }));
    settle();
    return card;
  }
  QStringList asked;
};

TEST_F(StageSquadPrepTest, TheOwnerSeesTheSquadFitAndAsksForASuggestion) {
  signInAs("manager@demo.qorvane.test");
  StageSquadPrep* card = open(std::nullopt);
  // No team was passed in, so the id can come just from the signed-in user.
  ASSERT_EQ(card->resolvedTeam(), QString::fromLatin1(kTeam)) << "the team the manager owns";
  EXPECT_TRUE(card->isVisible());
  auto* panel = shown<QLabel>(QStringLiteral("squad-fit-panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->text(), QString::fromLatin1(kTeam) + QStringLiteral(" fit for ") + QString::fromLatin1(kStage4));
  click(QStringLiteral("stage-ai-lineup-btn"));
  EXPECT_EQ(asked, QStringList{QString::fromLatin1(kStage4) + QStringLiteral("|Royal Pump Room 8|") +
                               QString::fromLatin1(kTeam)});
}

TEST_F(StageSquadPrepTest, NoCardSignedOutForAnotherTeamOrWithoutTheAdviceArea) {
  // This has to run before the sign-in below, since the fixture starts without a user.
  EXPECT_FALSE(open(std::nullopt)->isVisible()) << "signed out";
  signInAs("manager@demo.qorvane.test");
  EXPECT_FALSE(open(QStringLiteral("30000000-0000-4000-8000-000000000002"))->isVisible()) << "another team";
  // Emptying the functions puts the card in the state before the advice area has installed its
  // views.
  weakestPositionPanel() = {};
  lineupRecommendationSheet() = {};
  StageSquadPrep* card = open(std::nullopt);
  // The team still resolves, so the hidden card below is due to the missing views and not to a
  // missing right.
  EXPECT_TRUE(card->resolvedTeam().has_value());
  EXPECT_FALSE(card->isVisible()) << "nothing to show until the squad advice area installs its views";
}

}  // namespace
}  // namespace qor
