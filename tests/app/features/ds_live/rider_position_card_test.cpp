// The rider's own live view: his position card over the demo race, and a
// call meant for him answered through the takeover.
#include "app/features/ds_live/views/rider_position_card.h"

#include "app/core/moments/qor_feel_settings.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/views/rider_takeover.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QPushButton>
#include <QTest>

#include <limits>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

TEST(RiderPositionTexts, GapPlaceAndTeammates) {
  // Below half a second the rider counts as leading: 0.4 does, 0.5 gets a gap. 75 s is one minute
  // and 15 s, hence "+1:15".
  EXPECT_EQ(riderGapToFront(0), "You lead");
  EXPECT_EQ(riderGapToFront(0.4), "You lead");
  EXPECT_EQ(riderGapToFront(0.5), liveGapLabel(0.5) + " to the front");
  EXPECT_EQ(riderGapToFront(75), "+1:15 to the front");

  EXPECT_EQ(riderPlaceText(std::nullopt, 48), "");
  EXPECT_EQ(riderPlaceText(12, std::nullopt), "P12");
  EXPECT_EQ(riderPlaceText(12, 48), "P12 of 48");

  // A positive difference means the teammate is behind. Less than one second either way is
  // "level", and that is decided before rounding, or -0.99 would become 1 s. The rest rounds to
  // the nearest second with halves away from zero: 1.5 gives 2, -2.5 gives 3, 2.49 gives 2.
  const struct {
    double delta;
    const char* text;
  } cases[] = {{0, "level"},      {0.9, "level"},      {-0.99, "level"},   {1.0, "1 s back"},
               {1.5, "2 s back"}, {-2.5, "3 s ahead"}, {2.49, "2 s back"}, {-61.2, "61 s ahead"}};
  for (const auto& c : cases) EXPECT_EQ(teammateRelative(c.delta), c.text) << c.delta;

  // Gaps out of range stay within the gap label's 99:00, as the gap to the front does.
  constexpr double inf = std::numeric_limits<double>::infinity();
  // 99:00 is 99 x 60 = 5940 s. The limit has to apply before the conversion to an integer: 9.3e18
  // is already beyond a 64-bit integer, and converting such a double is undefined. NaN has no
  // order, so no limit can catch it and it gets a dash of its own.
  const struct {
    double delta;
    const char* text;
  } wild[] = {{1e19, "5940 s back"}, {-1e19, "5940 s ahead"}, {-9.3e18, "5940 s ahead"}, {inf, "5940 s back"},
              {-inf, "5940 s ahead"}, {5940.4, "5940 s back"}, {5939.6, "5940 s back"},
              {std::numeric_limits<double>::quiet_NaN(), "\u2014"}};
  for (const auto& c : wild) EXPECT_EQ(teammateRelative(c.delta), QString::fromUtf8(c.text)) << c.delta;
  EXPECT_EQ(riderGapToFront(1e19), "+99:00 to the front");
}

// There is no view with a ticker here: the fixture starts the race itself and moves it by calling
// tick().
class RiderLiveViewTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    LiveRadioSounds::instance().resetForTesting();
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(false);
    live = LiveRaceController::practiceRider();
    // Starting is run to its end before the first tick.
    run(live->start());
  }
  void TearDown() override {
    live.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
  }
  void runFor(milliseconds span, milliseconds step = milliseconds(50)) {
    for (milliseconds t{0}; t < span; t += step) {
      // The virtual clock and the race move by the same step. tick() is given the total time since
      // the start, not the step, so `elapsed` lives in the fixture and a second runFor() goes on
      // where the first ended.
      clock.advance(step);
      elapsed += step;
      live->tick(elapsed);
    }
  }
  std::unique_ptr<LiveRaceController> live;
  Micros elapsed{0};
};

TEST_F(RiderLiveViewTest, ThePositionCardFollowsTheDemoRace) {
  RiderPositionCard card;
  card.resize(600, 160);
  runFor(milliseconds(4000));
  card.set(*live);
  const std::optional<LiveRiderState> me = live->me();
  // Both are checked before they are dereferenced below; a rider may have no gap.
  ASSERT_TRUE(me && me->gapS);
  EXPECT_EQ(card.gapText(), riderGapToFront(*me->gapS));
  EXPECT_EQ(card.placeText(), riderPlaceText(me->place, live->snapshot().fieldSize));
  EXPECT_NE(card.groupText(), "—");

  // Every teammate with a gap, closest to the front first.
  QList<std::pair<double, QString>> expected;
  // The expected rows are built from the snapshot: the viewer and riders without a gap are left
  // out, and the name is cut at its first space. The offset is the teammate's gap minus the
  // viewer's, so 12 s against 10 s reads "2 s back".
  for (const LiveRiderState& s : live->snapshot().riders)
    if (s.rider.rk != me->rider.rk && s.gapS)
      expected.append({*s.gapS, s.rider.name.section(' ', 0, 0) + ' ' + teammateRelative(*s.gapS - *me->gapS)});
  // Stable, so riders with equal gaps keep their order from the snapshot.
  std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first < b.first; });
  QStringList texts;
  for (const auto& e : expected) texts.append(e.second);
  // A fixed count keeps the comparison below from passing on two empty lists.
  ASSERT_EQ(texts.size(), 4);
  EXPECT_EQ(card.mateTexts(), texts);

  for (const bool dark : {true, false}) {
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    card.set(*live);
    for (const int width : {360, 600}) {
      // QWidget gives -1 from heightForWidth() when the height does not depend on the width; the
      // size hint is used then.
      card.resize(width, card.heightForWidth(width) > 0 ? card.heightForWidth(width) : card.sizeHint().height());
      grabAsShownToPng(&card, QStringLiteral("rider_position_%1_%2").arg(width).arg(dark ? "dark" : "light"));
    }
  }
  // The loop ends on the light palette and this fixture's TearDown leaves the palette alone, so it
  // is put back here.
  QorColors::activate(QorPalette::dark());
}

TEST_F(RiderLiveViewTest, EveryTapOnTheTakeoverSendsAnAnswerAndTheFirstClosesTheCall) {
  QWidget page;
  std::vector<QCoro::Task<>> sent;
  // The takeover is a child of `page` but lives on the stack. Declared after it, it is destroyed
  // first and leaves its parent, so the page does not try to delete it. Its callback also uses
  // `sent`, which must outlive it.
  Takeover takeover(
      [&](RaceCallAnswer a) { sent.push_back(answerOpenCall(QPointer<LiveRaceController>(live.get()), a, &page)); },
      false, &page);
  takeover.resize(480, 300);
  page.resize(480, 300);
  page.show();
  // The takeover knows nothing of the controller; the open call reaches it only when this is run.
  const auto sync = [&] {
    const std::optional<RaceCallEvent> open = live->openCallForMe();
    takeover.setCall(open);
  };
  runFor(milliseconds(11000));  // the scripted "easy" for the viewer
  sync();
  ASSERT_TRUE(takeover.call());
  EXPECT_GT(takeover.sizeHint().height(), 0);

  QPushButton* roger = takeover.findChild<QPushButton*>("hud-roger");
  QTest::mouseClick(roger, Qt::LeftButton);
  // No sync() has run since the first click, so the card still holds the call and passes the
  // second tap on as well.
  QTest::mouseClick(roger, Qt::LeftButton);
  ASSERT_EQ(sent.size(), 2) << "a double tap sends two answers";
  // Both tasks are run to their end: the second answer must also finish cleanly, though the first
  // has dealt with the call.
  for (QCoro::Task<>& t : sent) run(std::move(t));
  sync();
  EXPECT_FALSE(takeover.call()) << "the answer closed the call";
  // The height is 0 at once because motion is reduced; otherwise the card would shrink over time.
  EXPECT_EQ(takeover.sizeHint().height(), 0);
  EXPECT_EQ(live->lastCallFor(live->me()->rider.rk)->answer, RaceCallAnswer::roger);
}

}  // namespace
}  // namespace qor::test
