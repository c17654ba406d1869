/*
 * Runs the entrance effects and the tab page fade in virtual time and reads their opacity, offset,
 * scale and playing state at chosen moments. Showing a widget starts its effect, so each test
 * builds, shows, then steps the clock to a point just before or after a boundary it wants to pin
 * down. Stagger groups are remembered beyond the life of their widgets, which is why the fixture
 * clears that memory before every test.
 */
#include "app/core/widgets/motion/qor_pop_in.h"
#include "app/core/widgets/motion/qor_rise_in.h"
#include "app/core/widgets/motion/qor_spring_in.h"
#include "app/core/widgets/motion/qor_stagger.h"
#include "app/core/widgets/motion/qor_tab_bar_view.h"
#include "tests/app/core/widgets/motion/motion_fixture.h"

#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

#include <memory>

namespace qor {
namespace {

using namespace std::chrono_literals;

class EntranceMotionTest : public test::MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    // A group name played in one test would otherwise keep the same group still in a later one,
    // making results depend on test order.
    QorStagger::forgetPlayedGroupsForTesting();
  }

  // A list of `count` staggered rows in one group, shown.
  std::unique_ptr<QWidget> list(int count, const QString& group, QList<QorStagger*>* rows) {
    auto page = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(page.get());
    for (int i = 0; i < count; ++i) {
      auto* row = new QorStagger(i, new QLabel(QStringLiteral("Row %1").arg(i)), group);
      layout->addWidget(row);
      // These pointers are borrowed: the layout makes each row a child of the page, so they are
      // valid only while the returned page lives.
      rows->append(row);
    }
    page->show();
    return page;
  }
};

TEST_F(EntranceMotionTest, AStaggeredGroupAnimatesItsFirstEightItemsOnlyTheFirstTime) {
  QList<QorStagger*> rows;
  auto page = list(12, QStringLiteral("team-stats-cards"), &rows);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(rows[i]->isPlaying(), i < 8) << i;
  EXPECT_EQ(rows[0]->opacity(), 0);
  EXPECT_EQ(rows[0]->dy(), 12);
  EXPECT_EQ(rows[8]->opacity(), 1);
  step(16ms);
  EXPECT_TRUE(QorStagger::hasPlayed(QStringLiteral("team-stats-cards")));
  // The 210 ms in the message is 7 x 30 ms for the item at index 7. The clock reads 216 ms at this
  // look and 264 ms at the next, when the fade must have begun.
  step(200ms);
  EXPECT_EQ(rows[7]->opacity(), 0) << "the last animated item starts 210 ms late";
  step(48ms);
  EXPECT_GT(rows[7]->opacity(), 0);
  step(250ms);
  for (QorStagger* row : rows) EXPECT_FALSE(row->isPlaying());
  EXPECT_EQ(rows[7]->effect(), nullptr) << "at rest the child is shown unchanged";

  // New widgets under the same group name: the memory belongs to the name, not to the rows, so
  // even the first eight stand still.
  QList<QorStagger*> again;
  auto second = list(12, QStringLiteral("team-stats-cards"), &again);
  for (QorStagger* row : again) EXPECT_FALSE(row->isPlaying());

  QList<QorStagger*> ungrouped;
  auto third = list(3, QString(), &ungrouped);
  EXPECT_TRUE(ungrouped[0]->isPlaying()) << "without a group it animates every time";

  const QList<QWidget*> wrapped = QorStagger::list({new QLabel, new QLabel});
  EXPECT_EQ(wrapped.size(), 2);
  // No layout or parent has taken these wrappers, so the test deletes them itself.
  qDeleteAll(wrapped);
}

TEST_F(EntranceMotionTest, PopInWaitsForItsIndexThenOvershoots) {
  QorPopIn pop(4, 150ms, new QLabel(QStringLiteral("Chip")));
  pop.show();
  EXPECT_TRUE(pop.isPlaying());
  // The wait is index times step, 4 x 150 = 600 ms, and this stops 8 ms short of it.
  step(592ms);
  EXPECT_EQ(pop.opacity(), 0) << "600 ms wait";
  double peak = 0;
  // The scale goes above 1 only for a moment and ends at exactly 1, so one long step would miss
  // it. Sampling every 16 ms for 416 ms catches the peak and also runs past the end.
  for (int i = 0; i < 26; ++i) {
    step(16ms);
    peak = std::max(peak, pop.scale());
  }
  EXPECT_GT(peak, 1.0) << "overshoots its full size";
  EXPECT_FALSE(pop.isPlaying());
  EXPECT_EQ(pop.scale(), 1);
  EXPECT_EQ(pop.opacity(), 1);
}

TEST_F(EntranceMotionTest, SpringInReplaysOnANewKeyOnly) {
  QorSpringIn spring(1, new QLabel(QStringLiteral("Step 1")));
  spring.show();
  EXPECT_TRUE(spring.isPlaying());
  EXPECT_NEAR(spring.scale(), 0.8, 1e-9);
  step(608ms);
  EXPECT_FALSE(spring.isPlaying());
  // Setting the key it already has must not restart the spring; only the change from 1 to 2 does.
  spring.setReplayKey(1);
  EXPECT_FALSE(spring.isPlaying());
  spring.setReplayKey(2);
  EXPECT_TRUE(spring.isPlaying());
}

TEST_F(EntranceMotionTest, RiseInShowsLateItemsAtOnce) {
  // Index 2 animates and index 8 does not. The exact limit between them is not pinned here.
  QorRiseIn early(2, new QLabel), late(8, new QLabel);
  early.show();
  late.show();
  EXPECT_TRUE(early.isPlaying());
  EXPECT_EQ(early.dy(), 8);
  EXPECT_FALSE(late.isPlaying());
  // The duration includes the delay: 60 ms of waiting plus 250 ms of movement for index 2. That is
  // why the value is still 0 at the fraction 60/310 of the whole.
  EXPECT_EQ(qorRiseDuration(2), 310ms);
  EXPECT_EQ(qorRiseValue(2, 60.0 / 310.0), 0) << "nothing before its delay";
  EXPECT_EQ(qorRiseValue(2, 1.0), 1);
}

TEST_F(EntranceMotionTest, ReducedMotionShowsEveryChildUnchanged) {
  // Must come before the widgets are shown, since showing them is what would start their motion.
  reduceMotion();
  QorPopIn pop(3, 30ms, new QLabel);
  QorSpringIn spring(1, new QLabel);
  QorRiseIn rise(0, new QLabel);
  QorStagger stagger(0, new QLabel);
  for (QWidget* w : std::initializer_list<QWidget*>{&pop, &spring, &rise, &stagger}) w->show();
  EXPECT_FALSE(pop.isPlaying());
  EXPECT_FALSE(spring.isPlaying());
  EXPECT_FALSE(rise.isPlaying());
  EXPECT_FALSE(stagger.isPlaying());
  for (QorEntranceHost* h : std::initializer_list<QorEntranceHost*>{&pop, &spring, &rise, &stagger}) {
    EXPECT_EQ(h->effect(), nullptr);
  }
}

TEST_F(EntranceMotionTest, TabPagesFadeOnlyOnNarrowWindows) {
  for (int width : {400, 800}) {
    SCOPED_TRACE(width);
    QTabBar bar;
    bar.addTab(QStringLiteral("Roster"));
    bar.addTab(QStringLiteral("Today"));
    QorTabBarView view(&bar, {new QLabel(QStringLiteral("Roster page")), new QLabel(QStringLiteral("Today page"))});
    view.resize(width, 300);
    view.show();
    // The current index changes at once, while on a narrow window the position travels from 0 to 1
    // over the following frames.
    bar.setCurrentIndex(1);
    EXPECT_EQ(view.currentIndex(), 1);
    if (width < 600) {
      step(150ms);
      EXPECT_GT(view.position(), 0);
      EXPECT_LT(view.position(), 1);
      const double a = view.position();
      // A page fades with its distance from the position and is gone at 0.6 of a page. For page 1,
      // a position of 0.4 gives opacity 0 and 0.7 gives 1 - 0.3 / 0.6 = 0.5.
      EXPECT_NEAR(view.pageOpacity(1), std::clamp(1 - std::abs(a - 1) / 0.6, 0.0, 1.0), 1e-9);
      step(200ms);
    }
    // The wide pass arrives here without any step, so its pages must have switched in the same
    // call.
    EXPECT_EQ(view.pageOpacity(1), 1);
    EXPECT_EQ(view.pageOpacity(0), 0);
  }
}

}  // namespace
}  // namespace qor
