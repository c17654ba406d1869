/*
 * Checks how the plan section of a stage page loads and what it shows for a manager, a rider, a
 * refusal and a failure. Most tests go through the fake backend's fn_team_stage_plan; the one on
 * overlapping loads swaps in an API whose answers the test releases by hand. A section starts
 * loading once it has its inputs, so sign-in and any replaced API or procedure must come before it
 * is created.
 */
#include "tests/app/features/race_plan/views/race_plan_screen_fixture.h"

#include "lib/base/async.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

// Answers each plan load when the test says so, so loads can overlap.
class HeldRacePlanApi : public SupabaseRacePlanApi {
 public:
  // The completer is put in the list before the wait begins, so the test can find it there and
  // completing that entry resumes this load.
  QCoro::Task<std::optional<StagePlanView>> plan(QString stageId, QString teamId) override {
    Completer<std::optional<StagePlanView>> answer;
    pending.append({stageId, answer});
    Q_UNUSED(teamId);
    co_return co_await answer.future();
  }
  // The index is the order in which loads were asked. Entries are never removed, so an index stays
  // valid and answers can be given in any order.
  void answer(int index, const QString& stageId) {
    StagePlanView view;
    view.stageId = stageId;
    view.teamId = QStringLiteral("30000000-0000-4000-8000-000000000001");
    view.status = PlanStatus::published;
    RacePlan plan;
    // The stage id doubles as the strategy text, so a test can tell which answer's plan is on
    // screen.
    plan.strategy = stageId;
    view.published = plan;
    pending[index].second.complete(std::optional<StagePlanView>(view));
  }
  QList<std::pair<QString, Completer<std::optional<StagePlanView>>>> pending;
};

class StagePlanSectionTest : public RacePlanScreenTest {};

TEST_F(StagePlanSectionTest, WithoutATeamNothingIsAskedAndNothingShows) {
  signInAs("manager@demo.qorvane.test");
  StagePlanSection* s = section(kStage4, std::nullopt);
  settle();
  EXPECT_FALSE(s->isVisible());
  // Without a team the section must not even send the request.
  EXPECT_TRUE(rpcRequests("fn_team_stage_plan").isEmpty());
}

TEST_F(StagePlanSectionTest, ARefusalShowsNothingAndAFailureOffersRetry) {
  signInAs("manager@demo.qorvane.test");
  StagePlanSection* refused = section(kStage4, QStringLiteral("30000000-0000-4000-8000-000000000002"));
  ASSERT_TRUE(waitFor([refused] { return !refused->loading(); }));
  EXPECT_FALSE(refused->failed());  // 42501: nothing to see, nothing said
  EXPECT_FALSE(shown("plan-retry"));

  backend.rpcError("fn_team_stage_plan", 500, "XX000", "boom");
  StagePlanSection* s = section(kStage4);
  ASSERT_TRUE(waitFor([s] { return !s->loading(); }));
  ASSERT_TRUE(shown<QLabel>("plan-load-error"));
  EXPECT_EQ(shown<QLabel>("plan-load-error")->text(), "The race plan could not be loaded.");
  // Takes away the failing reply and installs the working procedures again, so the retry can
  // succeed.
  backend.rpc().remove("fn_team_stage_plan");
  installFakeRacePlan(backend);
  QTest::mouseClick(shown("plan-retry"), Qt::LeftButton);
  // Checked without pumping events: the click itself must put the section back into loading.
  EXPECT_TRUE(s->loading());
  ASSERT_TRUE(waitFor([s] { return !s->loading(); }));
  EXPECT_TRUE(s->editor());
}

TEST_F(StagePlanSectionTest, ARiderSeesThePublishedPlanWithTheirRoleOnTop) {
  signInAs("rider@demo.qorvane.test");
  // Built by hand because section() has no parameter for the rider's role.
  StagePlanSection::Inputs inputs;
  inputs.stageId = QString::fromLatin1(kStage4);
  inputs.teamId = QString::fromLatin1(kTeam);
  inputs.stageLabel = QStringLiteral("Stage 4");
  inputs.myRole = RaceRole::sprinter;
  auto* s = new StagePlanSection(inputs);
  layout->addWidget(s);
  ASSERT_TRUE(waitFor([s] { return !s->loading(); }));
  EXPECT_FALSE(s->editor());
  ASSERT_TRUE(shown("plan-read-view"));
  EXPECT_EQ(window->findChildren<QWidget*>("role-instruction-sprinter").size(), 2);
}

TEST_F(StagePlanSectionTest, OnlyTheLatestLoadIsShownAndANewStageClearsAtOnce) {
  signInAs("manager@demo.qorvane.test");
  HeldRacePlanApi api;
  // Must be set before the section is made, so that its first load is already held.
  RacePlanApi::setInstanceForTesting(&api);
  StagePlanSection* s = section(kStage4);
  settle();
  ASSERT_EQ(api.pending.size(), 1);
  api.answer(0, kStage4);
  settle();
  ASSERT_TRUE(s->view());

  StagePlanSection::Inputs next;
  next.stageId = QString::fromLatin1(kStage5);
  next.teamId = QString::fromLatin1(kTeam);
  s->setInputs(next);
  EXPECT_FALSE(s->view());  // the old stage's plan goes at once
  EXPECT_TRUE(s->loading());
  s->load();  // a second load for the same stage overtakes the first
  // One load from creation, one from setInputs() and one from load(). No events are pumped in
  // between, so each of the last two reaches the API within its call.
  ASSERT_EQ(api.pending.size(), 3);
  // The newest load is answered first, which leaves entry 1 as the late one.
  api.answer(2, kStage5);
  settle();
  ASSERT_TRUE(s->view());
  EXPECT_EQ(s->view()->stageId, kStage5);
  api.answer(1, kStage4);  // a late answer of an older load is dropped
  settle();
  EXPECT_EQ(s->view()->stageId, kStage5);
  EXPECT_EQ(s->view()->published->strategy, QString::fromLatin1(kStage5));
}

TEST_F(StagePlanSectionTest, AFailedReloadReplacesThePlanWithTheErrorRow) {
  signInAs("manager@demo.qorvane.test");
  StagePlanSection* s = section(kStage4);
  ASSERT_TRUE(waitFor([s] { return !s->loading(); }));
  ASSERT_TRUE(s->view());
  // Set after a good load, so there is a plan on screen that the failure has to remove.
  backend.rpcError("fn_team_stage_plan", 500, "XX000", "boom");
  s->load();
  ASSERT_TRUE(waitFor([s] { return !s->loading(); }));
  EXPECT_TRUE(s->failed());
  EXPECT_FALSE(s->view());
  EXPECT_FALSE(shown("plan-editor"));
  EXPECT_TRUE(shown("plan-load-error"));
  EXPECT_TRUE(shown("plan-retry"));
}

}  // namespace
}  // namespace qor::test
