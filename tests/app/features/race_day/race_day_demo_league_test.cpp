// The demo league (tools/run): its manager reaches stage 4's race day,
// 45 minutes before the start, and the team's review of stage 3.
#include "app/core/widgets/qor_sheet.h"
#include "app/features/race_day/screens/race_day_screen.h"
#include "app/features/race_review/race_review_api.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_lineups.h"
#include "tests/support/fake_backend/fake_race_review.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QAbstractButton>

namespace qor {
namespace {

class RaceDayDemoLeagueTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
    test::installFakeRaceReview(backend);
    test::installFakeLineups(backend);
    test::run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("manager@demo.qorvane.test"),
                                                                  QStringLiteral("demo-league")));
  }
};

TEST_F(RaceDayDemoLeagueTest, TheManagerSeesRaceDayWithinTheHour) {
  window->resize(1280, 1000);
  auto* screen = place(new RaceDayScreen(RaceDayKind::stage, QStringLiteral("40000000-0000-4000-8000-000000000004")));
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content; }));
  settle();
  ASSERT_TRUE(screen->data());
  EXPECT_EQ(screen->data()->startsAt->secsTo(clock.nowDateTime()), -45 * 60)
      << "the seed's stage starts within the hour";
  EXPECT_EQ(textOf("race-day-title"), "Royal Pump Room 8");
  EXPECT_EQ(textOf("race-day-team"), "Harbour Flyers");
  EXPECT_TRUE(shown("race-day-row-Cleo Petit"));
  EXPECT_TRUE(shown("race-day-row-Ben Ivanova")) << "the reserve";
  EXPECT_EQ(textOf("race-day-my-slot"), "Slot 3 · Road captain") << "the manager rides too";
  EXPECT_TRUE(shown("race-day-copy"));
}

TEST_F(RaceDayDemoLeagueTest, ZrlStaffFinishOnWtrlThroughTheHandOffSheetAndRidersGetTheLink) {
  // Harbour Flyers' next ZRL round.
  const QString round = QStringLiteral("70000000-0000-4000-8000-000000000003");
  window->resize(1280, 1000);
  for (const bool staff : {true, false}) {
    SCOPED_TRACE(staff ? "the manager" : "a rider");
    if (!staff)
      test::run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("rider@demo.qorvane.test"),
                                                                    QStringLiteral("demo-league")));
    auto* screen = place(new RaceDayScreen(RaceDayKind::zrl, round));
    ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content; }));
    settle();
    EXPECT_EQ(textOf("race-day-detail"), "Open · Yellow · B2 · Scratch race") << "the round's category line and format";
    EXPECT_TRUE(shown("race-day-plan-Round page"));
    EXPECT_EQ(shown("race-day-plan-WTRL") != nullptr, !staff) << "staff get the hand-off, not the outside link";
    auto* wtrl = shown<QAbstractButton>("race-day-wtrl");
    EXPECT_EQ(wtrl != nullptr, staff);
    if (wtrl) {
      EXPECT_EQ(wtrl->text(), QStringLiteral("Finish on WTRL →"));
      wtrl->click();
      ASSERT_TRUE(waitFor([&] { return shown("wtrl-handoff-sheet") != nullptr; }));
      while (QorModal* layer = QorModal::topmost(window.get())) {
        layer->close();
        clock.advance(std::chrono::milliseconds(400));
        settle();
      }
    }
    delete screen;
    settle();
  }
}

TEST_F(RaceDayDemoLeagueTest, TheTeamsReviewOfStage3HasItsDebrief) {
  QWidget* section = createStageReviewSection(QStringLiteral("40000000-0000-4000-8000-000000000003"));
  place(section);
  ASSERT_TRUE(waitFor([&] { return shown("review-panel") != nullptr; }));
  settle();
  EXPECT_EQ(textOf("review-summary"), "4 of 5 starters finished · best 2nd");
  EXPECT_TRUE(textOf("review-debrief-note").startsWith("Good control on the climb"));
  EXPECT_EQ(textOf("review-debrief-author"), "— Mara Lind");
  EXPECT_EQ(textOf("review-rider-50000000-0000-4000-8000-000000000002-result"), "8th · 14 pts")
      << "a null \"counted\" does not fail the review";
  EXPECT_EQ(shown<QAbstractButton>("review-edit-debrief")->text(), "Edit debrief");
}

}  // namespace
}  // namespace qor
