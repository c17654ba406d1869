/*
 * Gives the plan's widget tests a window, a seeded fake backend and helpers to sign in, wait and
 * find widgets. SetUp seeds the backend before it installs the plan procedures and then shows the
 * window; TearDown destroys the window first and afterwards undoes the test hooks, which are
 * shared by the whole process.
 */
#pragma once

#include "app/features/race_plan/race_plan_api.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_race_plan.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QApplication>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {

// The plan's views in an offscreen window over the demo league, with the
// fake backend's plan procedures, through the app's services.
class RacePlanScreenTest : public FakeBackendServiceTest {
 protected:
  static constexpr const char* kTeam = "30000000-0000-4000-8000-000000000001";
  static constexpr const char* kStage4 = "40000000-0000-4000-8000-000000000004";
  static constexpr const char* kStage5 = "40000000-0000-4000-8000-000000000005";
  static constexpr const char* kStage6 = "40000000-0000-4000-8000-000000000006";

  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    // A failure here ends SetUp before the window exists, and the test body is not run.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    installFakeRacePlan(backend);
    // Sections get no default plan from this loader. The hook is static, so TearDown has to clear
    // it.
    StagePlanSection::setDefaultsLoaderForTesting(
        [](QString) -> QCoro::Task<std::optional<RacePlan>> { co_return std::nullopt; });
    window = std::make_unique<QWidget>();
    window->resize(900, 900);
    layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->show();
    QApplication::setActiveWindow(window.get());
  }
  void TearDown() override {
    // Deleting the window also deletes the layout and the sections in it, while the backend they
    // use is still there.
    window.reset();
    pumpEvents();
    StagePlanSection::setDefaultsLoaderForTesting({});
    // A test may have installed an object local to its own body, so the pointer must not be
    // carried into the next test.
    RacePlanApi::setInstanceForTesting(nullptr);
    FakeBackendServiceTest::TearDown();
  }
  void signInAs(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }
  // The condition is asked once more after pumping, so reaching the limit returns false for the
  // caller to assert on.
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  // Handling one event can queue others, hence several rounds. It waits for no condition; use
  // waitFor() for a result that must arrive.
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
  }
  // Adding the section to the layout makes the window its owner. The label reads "Stage 4"
  // whichever stage is passed.
  StagePlanSection* section(const char* stage, std::optional<QString> team = QString::fromLatin1(kTeam)) {
    StagePlanSection::Inputs inputs;
    inputs.stageId = QString::fromLatin1(stage);
    inputs.teamId = team;
    inputs.stageLabel = QStringLiteral("Stage 4");
    auto* s = new StagePlanSection(inputs);
    layout->addWidget(s);
    return s;
  }
  template <class W = QWidget>
  W* shown(const QString& name) const {
    return findShown<W>(window.get(), name);
  }

  std::unique_ptr<QWidget> window;
  QVBoxLayout* layout = nullptr;
};

}  // namespace qor::test
