/*
 * Checks the coach page at three levels: the text lines made from plain values, the whole screen
 * against the fake backend, and a single rider card built from a view filled in by hand. The
 * screen tests sign in first and then call open(), which waits for either a loaded view or the
 * message shown in its place. The rider's object names end in the rider's id, which is how a test
 * finds one rider's card, chip or line.
 */
#include "app/features/coach/coach_api.h"
#include "app/features/coach/screens/coach_screen.h"
#include "app/features/coach/services/coach_teams.h"
#include "app/features/coach/views/coach_rider_card.h"
#include "app/features/coach/views/coach_view.h"
#include "tests/app/features/staff/team_tools_fixture.h"
#include "tests/support/fake_backend/fake_race_plan.h"

#include <QTimeZone>

namespace qor::test {
namespace {

// The times are in UTC, so the hours between two of them do not depend on the zone or summer time
// of the machine that runs the test.
QDateTime at(int day, int hour) {
  return QDateTime(QDate(2026, 3, day), QTime(hour, 0), QTimeZone::utc());
}

TEST(CoachLines, DaysAgoAndLoadAndTraining) {
  const QDateTime now = at(10, 12);
  EXPECT_EQ(coachAgo(at(10, 8), now), QStringLiteral("today"));
  // A time after `now` counts as today and never gives a negative number of days.
  EXPECT_EQ(coachAgo(at(11, 8), now), QStringLiteral("today"));  // the future
  EXPECT_EQ(coachAgo(at(9, 6), now), QStringLiteral("yesterday"));  // 30 hours
  EXPECT_EQ(coachAgo(at(7, 10), now), QStringLiteral("3 days ago"));  // 3 days and 2 hours

  CoachRider rider;
  rider.races28d = 1;
  rider.lastRaceAt = at(9, 6);
  EXPECT_EQ(coachLoadLine(rider, now), QStringLiteral("1 race in 28 days (0 in 14) \u00b7 last yesterday"));
  // The count decides the wording, not the date: the last race was yesterday, yet with a count of
  // 0 the line says there was none in 28 days and still names the last one.
  rider.races28d = 0;
  EXPECT_EQ(coachLoadLine(rider, now), QStringLiteral("No race in the last 28 days \u00b7 last race yesterday"));

  // The training is optional. A rider without any gets an empty line, which is not the same as
  // training that exists but is not shared.
  EXPECT_TRUE(coachTrainingLine(rider, now).isEmpty());
  CoachTraining t;
  t.shared = true;
  t.rides7d = 1;
  // Hours are shown with one decimal, rounded: 1.34 becomes "1.3" and 12.96 becomes "13.0", with
  // the zero kept. A count of 1 gives "ride", not "rides".
  t.hours7d = 1.34;
  t.load7d = 40;
  t.rides28d = 1;
  t.hours28d = 12.96;
  t.load28d = 40;
  rider.training = t;
  EXPECT_EQ(coachTrainingLine(rider, now), kCoachTrainingService +
                                               QStringLiteral(" \u00b7 7 days: 1 ride, 1.3 h, load 40 \u00b7 28 days: 1 ride, "
                                                              "13.0 h, load 40"));
  // All figures are still set here, so this shows that the flag alone keeps them out of the text.
  rider.training->shared = false;
  EXPECT_EQ(coachTrainingLine(rider, now), QStringLiteral("Training: not shared with the team."));
}

class CoachScreenTest : public TeamToolsTest {
 protected:
  void SetUp() override {
    TeamToolsTest::SetUp();
    installFakeRacePlan(backend);
  }
  void TearDown() override {
    // The hooks outlive a single test, so they are reset to empty ones before the base fixture
    // takes down the rest.
    setCoachAvailabilityHooks({});
    TeamToolsTest::TearDown();
  }
  CoachScreen* open() {
    auto* screen = place(new CoachScreen);
    // A viewer without a coach view never gets a view() to ask, so the wait also ends when the
    // "coach-empty" message appears. That message serves both a missing right and a failed load.
    EXPECT_TRUE(waitFor([&] { return screen->view() ? !screen->view()->isLoading() : shown(QStringLiteral("coach-empty")) != nullptr; }));
    settle();
    return screen;
  }
};

TEST_F(CoachScreenTest, ACoachSeesEveryRacingRiderAtEveryWidth) {
  signInAs("manager@demo.qorvane.test");
  for (int width : {600, 1024, 1280}) {
    SCOPED_TRACE(width);
    window->resize(width, 800);
    auto* screen = open();
    ASSERT_NE(screen->view(), nullptr);
    ASSERT_TRUE(screen->view()->view().has_value());
    EXPECT_EQ(textOf(QStringLiteral("coach-team-name")), QStringLiteral("Harbour Flyers"));
    // The demo league's coach view of Harbour Flyers lists its four racing riders.
    EXPECT_EQ(screen->view()->view()->riders.size(), 4);
    const QString captain = QString::fromLatin1(kCaptain);
    auto* card = shown(QStringLiteral("coach-rider-") + captain);
    ASSERT_NE(card, nullptr);
    // The card's right edge, in window coordinates, must not pass the window's width: at 600 it
    // has to end at 600 or before.
    EXPECT_LE(card->mapTo(window.get(), QPoint(card->width(), 0)).x(), width);
    EXPECT_EQ(textOf(QStringLiteral("coach-load-") + captain), QStringLiteral("3 races in 28 days (2 in 14)"));
    EXPECT_TRUE(shown(QStringLiteral("coach-condition-") + captain));
    EXPECT_TRUE(shown(QStringLiteral("coach-note")));
    // Each width gets a new screen. The old one is deleted first, or the next lookups by name
    // could find its widgets.
    delete screen;
    settle();
  }
}

TEST_F(CoachScreenTest, SomeoneWhoDoesNotCoachReadsWhoTheViewIsFor) {
  signInAs("rider@demo.qorvane.test");
  open();
  EXPECT_EQ(textOf(QStringLiteral("coach-empty-text")),
            QStringLiteral("The coach view is for the team's staff: the coach, the DS, a manager or the owner."));
  // Not being staff is an answer and not a failure, so no retry is offered.
  EXPECT_FALSE(shown(QStringLiteral("coach-retry")));
}

TEST_F(CoachScreenTest, AFailedLoadIsShownInsteadOfTheViewAndRetried) {
  backend.rpcError(QStringLiteral("fn_team_coach_view"), 500, QStringLiteral("XX000"), QStringLiteral("boom"));
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  EXPECT_TRUE(textOf(QStringLiteral("coach-empty-text")).startsWith(QStringLiteral("The coach view could not be loaded: ")));
  EXPECT_FALSE(shown(QStringLiteral("coach-rider-") + QString::fromLatin1(kCaptain)));
  // rpcError() took the place of the function's normal answer. Removing it and installing the race
  // plan again brings the answer back before Retry is clicked.
  backend.rpc().remove(QStringLiteral("fn_team_coach_view"));
  installFakeRacePlan(backend);
  click(QStringLiteral("coach-retry"));
  ASSERT_TRUE(waitFor([&] { return screen->view() && screen->view()->view().has_value(); }));
}

// The header's Refresh loads the coach view again; "This week" keeps what it read.
TEST_F(CoachScreenTest, RefreshLoadsTheCoachViewOnly) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  ASSERT_NE(screen->view(), nullptr);
  settle();
  // Both counts are taken once the page is at rest, so that the comparison below sees only the
  // requests caused by Refresh.
  const qsizetype views = backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_coach_view")).size();
  const qsizetype weeks = backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_week")).size();
  click(QStringLiteral("coach-refresh"));
  ASSERT_TRUE(waitFor([&] {
    return backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_coach_view")).size() == views + 1 &&
           !screen->view()->isLoading();
  }));
  settle();
  // Checked after a further settle(), so that a late request for the week would still be counted.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_week")).size(), weeks);
}

TEST_F(CoachScreenTest, TheConditionChipFollowsTheViewersRights) {
  TeamCoachView view;
  view.teamId = QStringLiteral("t");
  view.canViewAvailability = false;
  view.canEditCondition = true;
  view.nextStageId = QStringLiteral("s");
  view.nextStageNumber = 4;
  CoachRider rider;
  rider.riderId = QStringLiteral("r");
  rider.name = QStringLiteral("Ann");
  rider.specialty = QStringLiteral("puncheur_climber");
  rider.condition = QStringLiteral("unknown");
  int edits = 0;
  // Both cards in this test use the same rider id and thus the same object names, so every lookup
  // goes through the card itself and not through the window.
  auto* editable = place(new CoachRiderCard(rider, view, [&] { ++edits; }));
  auto* chip = editable->findChild<QAbstractButton*>(QStringLiteral("coach-condition-r"));
  ASSERT_NE(chip, nullptr);
  EXPECT_TRUE(chip->isEnabled());
  // A stored "unknown" is worded as "Not recorded"; the specialty below likewise loses its
  // underscore and gains a capital.
  EXPECT_EQ(chip->accessibleName(), QStringLiteral("Condition: Not recorded"));
  chip->click();
  EXPECT_EQ(edits, 1);
  // The next stage is set in the view, so the missing label comes from the availability right
  // alone.
  EXPECT_FALSE(editable->findChild<QLabel*>(QStringLiteral("coach-next-r")));  // no availability right
  EXPECT_EQ(editable->findChild<QLabel*>(QStringLiteral("coach-name-r"))->text(),
            QStringLiteral("Ann \u00b7 Puncheur climber"));

  view.canViewAvailability = true;
  view.canEditCondition = false;
  rider.effective = StageAvailability::yes;
  rider.picked = true;
  rider.slot = 2;
  // The rights are now the other way round: the chip stays visible but disabled, and an empty edit
  // callback is enough for it, while the next-stage line appears with the slot.
  auto* readOnly = place(new CoachRiderCard(rider, view, {}));
  EXPECT_FALSE(readOnly->findChild<QAbstractButton*>(QStringLiteral("coach-condition-r"))->isEnabled());
  EXPECT_TRUE(readOnly->findChild<QLabel*>(QStringLiteral("coach-next-r"))->text().endsWith(QStringLiteral(" \u00b7 starts in slot 2")));
}

}  // namespace
}  // namespace qor::test
