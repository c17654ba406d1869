// The results panel's moments on virtual time: the user's own place flips
// in with the points counting up, the team's table rises in for a team-mate
// without a row of their own, each once a stage, and nothing moves with
// motion reduced.
#include "app/core/feedback/qor_flip_number.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/features/stage_page/views/results/stage_results_tab.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/moments/moments_fixture.h"

#include <memory>

using namespace std::chrono_literals;

namespace qor {
namespace {

const QString kStage = QStringLiteral("s1");
const QString kTeam = QStringLiteral("t1");
const QString kMe = QStringLiteral("me");

// Holds one panel at a time over the clock and ledger of the base fixture. Tests move that clock
// by hand, so the values in mid-animation are repeatable.
class ResultMomentsPanelTest : public test::MomentsTest {
 protected:
  void TearDown() override {
    // The panel goes first, while the base fixture it was shown under is still set up; the motion
    // override is then lifted for later tests.
    panel.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    MomentsTest::TearDown();
  }

  // Twelve riders and twelve teams; the user rides fifth when `withMe`.
  static StageResultsView view(bool withMe) {
    StageResultsView v;
    for (int i = 1; i <= 12; ++i) {
      StageResult r;
      // Without the user the fifth rider is r5, who still rides for the user's team. That makes
      // the user a team-mate of someone with a result.
      r.riderId = i == 5 && withMe ? kMe : QStringLiteral("r") + QString::number(i);
      r.riderName = QStringLiteral("Rider ") + QString::number(i);
      r.teamId = i == 5 ? kTeam : QStringLiteral("t") + QString::number(100 + i);
      r.finishPosition = i;
      r.divisionPosition = i;
      // Falls by 4 a place, so the fifth rider has 60 - 4 * 5 = 40 points, the number the count
      // ends on.
      r.stagePoints = 60 - 4 * i;
      v.results.append(r);
      TeamStageRow t;
      // The user's team is third in the table although its rider is fifth, so the two rows cannot
      // be mistaken for each other.
      t.teamId = i == 3 ? kTeam : QStringLiteral("t") + QString::number(100 + i);
      t.teamName = QStringLiteral("Team ") + QString::number(i);
      t.stagePoints = 100 - i;
      v.teamTable.append(t);
    }
    return v;
  }

  StageResultsPanel* show(bool withMe, bool fresh) {
    ResultMomentsContext context;
    context.stageId = kStage;
    context.stageName = QStringLiteral("Stage 1");
    context.divisionId = QStringLiteral("d1");
    context.fresh = fresh;
    context.myRiderId = kMe;
    context.myTeamId = kTeam;
    // Destroys the old panel before the new one is built. The assignment below would do it the
    // other way round, with both alive for a moment.
    panel.reset();
    panel = std::make_unique<StageResultsPanel>(view(withMe), true, true, context);
    panel->resize(700, 1600);
    panel->show();
    test::pumpEvents();
    return panel.get();
  }
  template <class T>
  T* find(const QString& key) const {
    return panel->findChild<T*>(key);
  }
  // Empty when there is no points count, which no expected text matches.
  QString points() const {
    auto* count = find<QorCountUp>(QStringLiteral("your-result-points-count"));
    return count ? count->text() : QString();
  }
  // Takes a row counted from 0, while the ids count from 101: row 0 is t101, and row 2 is the
  // user's team. A missing row gives -1, below the 1 of a row at rest.
  double rise(int row) const {
    const QString team = row == 2 ? kTeam : QStringLiteral("t") + QString::number(101 + row);
    auto* r = find<QorMomentRise>(QStringLiteral("stage-team-") + team + QStringLiteral("-rise"));
    return r ? r->value() : -1;
  }

  std::unique_ptr<StageResultsPanel> panel;
};

TEST_F(ResultMomentsPanelTest, TheUsersPlaceFlipsInAndThePointsCountUpOnceAStage) {
  show(true, true);
  auto* moment = find<QorSmallMoment>(QStringLiteral("your-result-moment"));
  ASSERT_TRUE(moment);
  EXPECT_TRUE(moment->isPlaying());
  EXPECT_EQ(moment->options().announce, "You finished 5th · +40 pts");
  // The moment is marked as seen while it is still playing, so leaving halfway does not earn a
  // second showing.
  EXPECT_TRUE(ledger->isSeen(QStringLiteral("result_your_place:s1")));
  auto* bib = find<QorFlipNumber>(QStringLiteral("your-result-place"));
  ASSERT_TRUE(bib);
  EXPECT_EQ(bib->frame().top, "–") << "the bib before it flips";
  EXPECT_EQ(points(), "0") << "the points count from 0 as the moment plays";
  EXPECT_FALSE(find<QorSmallMoment>(QStringLiteral("team-result-moment"))->isPlaying())
      << "a rider with a row of their own has had their moment";

  // Only bounds are checked midway, so the test does not depend on the exact easing of the count.
  // The next step brings the total to 1300 ms, past the end.
  clock.advance(300ms);
  const int halfway = points().toInt();
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 40);
  clock.advance(1000ms);
  EXPECT_FALSE(moment->isPlaying());
  EXPECT_EQ(bib->frame().top, "5");
  EXPECT_EQ(points(), "40");
  test::grabToPng(find<QWidget>(QStringLiteral("your-result-card")), QStringLiteral("your-result-card"));

  // Back to the tab: the moment has been seen and the card rests still.
  show(true, true);
  EXPECT_FALSE(find<QorSmallMoment>(QStringLiteral("your-result-moment"))->isPlaying());
  EXPECT_EQ(find<QorFlipNumber>(QStringLiteral("your-result-place"))->frame().top, "5");
  EXPECT_EQ(points(), "40");
}

TEST_F(ResultMomentsPanelTest, TheTeamsRowsRiseInForATeamMateWithoutARow) {
  show(false, true);
  EXPECT_FALSE(find<QorSmallMoment>(QStringLiteral("your-result-moment")));
  auto* moment = find<QorSmallMoment>(QStringLiteral("team-result-moment"));
  ASSERT_TRUE(moment);
  EXPECT_TRUE(moment->isPlaying());
  EXPECT_EQ(moment->options().announce, "The team result is in");
  EXPECT_TRUE(ledger->isSeen(QStringLiteral("result_team:s1:t1")));

  clock.advance(420ms);  // 0.35 of the moment's clock
  EXPECT_GT(rise(0), rise(1)) << "one row after another";
  EXPECT_GT(rise(1), rise(7));
  EXPECT_DOUBLE_EQ(rise(7), rise(11)) << "the eighth and later rows share the last interval";
  // If 420 ms is 0.35 of the moment, the whole takes 1200 ms; the total is now 1320 ms, so the
  // first and the last row are both at rest.
  clock.advance(900ms);
  EXPECT_EQ(rise(0), 1);
  EXPECT_EQ(rise(11), 1);

  show(false, true);
  EXPECT_FALSE(find<QorSmallMoment>(QStringLiteral("team-result-moment"))->isPlaying()) << "once a stage and team";
}

// Old results and reduced motion: everything at its final state at once;
// only a fresh result claims its moment.
TEST_F(ResultMomentsPanelTest, StillCasesShowTheEndStateAtOnce) {
  struct Case {
    const char* name;
    bool fresh;
    bool reduced;
  };
  for (const Case c : {Case{"old results", false, false}, Case{"reduced motion", true, true}}) {
    SCOPED_TRACE(c.name);
    newRun();
    // Set before the panels are built, since the end state has to be there from the first look,
    // with no clock advance in this test.
    setPlatformReduceMotionForTesting(c.reduced);
    for (const bool withMe : {true, false}) {
      show(withMe, c.fresh);
      if (withMe) {
        auto* moment = find<QorSmallMoment>(QStringLiteral("your-result-moment"));
        ASSERT_TRUE(moment);
        EXPECT_FALSE(moment->isPlaying());
        EXPECT_EQ(find<QorFlipNumber>(QStringLiteral("your-result-place"))->frame().top, "5");
        EXPECT_EQ(points(), "40");
      }
      // The team's moment exists whether or not the user has a row, so it is checked in both
      // rounds.
      auto* team = find<QorSmallMoment>(QStringLiteral("team-result-moment"));
      ASSERT_TRUE(team);
      EXPECT_FALSE(team->isPlaying());
      EXPECT_EQ(rise(0), 1);
      EXPECT_EQ(rise(11), 1);
    }
    // Reduced motion still uses up a fresh result's moments although nothing moved, while old
    // results leave the ledger untouched.
    EXPECT_EQ(ledger->isSeen(QStringLiteral("result_your_place:s1")), c.fresh);
    EXPECT_EQ(ledger->isSeen(QStringLiteral("result_team:s1:t1")), c.fresh);
  }
}

}  // namespace
}  // namespace qor
