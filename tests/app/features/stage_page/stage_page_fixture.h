#pragma once

#include "app/core/backend/supabase_service.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_calendar.h"
#include "tests/support/fake_backend/fake_lineups.h"
#include "tests/support/fake_backend/fake_race_plan.h"
#include "tests/support/fake_backend/fake_race_review.h"
#include "tests/support/fake_backend/fake_seed.h"
#include "tests/support/fake_backend/fake_stage_pages.h"

namespace qor::test {

// The demo league (tools/run) with the procedures the local backend runs for
// line-ups, race plans and reviews, as its manager or another demo user.
class StagePageTest : public EconomyViewTest {
 protected:
  static constexpr const char* kTeam = "30000000-0000-4000-8000-000000000001";
  static constexpr const char* kStage1 = "40000000-0000-4000-8000-000000000001";  // raced on Volcano Circuit
  static constexpr const char* kStage3 = "40000000-0000-4000-8000-000000000003";  // raced, reviewed
  static constexpr const char* kStage4 = "40000000-0000-4000-8000-000000000004";  // starts in 45 minutes

  void SetUp() override {
    EconomyViewTest::SetUp();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeSeedFile(fakeDemoLeagueSeedPath(), backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    installFakeStagePages(backend);
    installFakeCalendar(backend);
    installFakeLineups(backend);
    installFakeRacePlan(backend);
    installFakeRaceReview(backend);
  }
  void signInAs(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }
};

}  // namespace qor::test
