#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/photoreal/product_mark_painter.h"
#include "app/features/broadcast/services/stinger.h"
#include "app/features/broadcast/views/band_painter.h"
#include "app/features/broadcast/views/broadcast_stinger.h"
#include "app/features/broadcast/views/stinger_host.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace qor::broadcast {
namespace {

// What a navigation did: when it ran, and a future the test ends by hand
// (a pushed page's own future, which completes when the page closes).
struct Navigation {
  int opened = 0;
  Completer<int> page;
};

QCoro::Task<int> openPage(Navigation* nav) {
  ++nav->opened;
  Completer<int> page = nav->page;
  co_return co_await page;
}

QCoro::Task<> track(QCoro::Task<int> task, std::optional<int>* result) {
  *result = co_await std::move(task);
}

class StingerTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    Stinger::resetForTesting();
    window = std::make_unique<QWidget>();
    window->resize(900, 600);
    window->show();
  }
  void TearDown() override {
    Stinger::resetForTesting();
    window.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
  }
  QCoro::Task<> navigate(Navigation* nav, std::optional<int>* result) {
    std::function<QCoro::Task<int>()> open = [nav] { return openPage(nav); };
    QCoro::Task<int> run = Stinger::navigate<int>(window.get(), open, QStringLiteral("ZRL · Round 3"),
                                                  QStringLiteral("RACE DAY"), QColor(0x2E86DE));
    return track(std::move(run), result);
  }
  StingerHost* host() const { return Stinger::current(); }
  std::unique_ptr<QWidget> window;
};

TEST_F(StingerTest, NavigatesBeneathTheBandAtTheCutAndCompletesWithThePage) {
  Navigation nav;
  std::optional<int> result;
  QCoro::Task<> running = navigate(&nav, &result);
  ASSERT_NE(host(), nullptr);
  EXPECT_TRUE(host()->isVisible());
  clock.advance(336ms);  // the band still sweeps in
  EXPECT_EQ(nav.opened, 0);
  clock.advance(16ms);  // 352 ms: past the cut at 27 %
  EXPECT_EQ(nav.opened, 1);
  clock.advance(1000ms);  // the band has left
  test::pumpEvents();
  EXPECT_EQ(host(), nullptr);
  EXPECT_EQ(nav.opened, 1);
  EXPECT_FALSE(result.has_value());  // the caller waits for the page, not the band
  nav.page.complete(7);
  EXPECT_EQ(result, 7);
}

TEST_F(StingerTest, AWindowClosedBeforeTheCutTellsTheCallerAndOpensNothing) {
  Navigation nav;
  bool abandoned = false;
  std::function<QCoro::Task<int>()> open = [&nav] { return openPage(&nav); };
  QCoro::Task<int> run = Stinger::navigate<int>(window.get(), open, QStringLiteral("ZRL · Round 3"),
                                                QStringLiteral("RACE DAY"), QColor(0x2E86DE));
  auto watch = [](QCoro::Task<int> task, bool* abandoned) -> QCoro::Task<> {
    try {
      co_await std::move(task);
    } catch (const StingerAbandoned&) {
      *abandoned = true;
    }
  };
  QCoro::Task<> watching = watch(std::move(run), &abandoned);
  ASSERT_NE(host(), nullptr);
  clock.advance(100ms);  // before the cut
  window.reset();
  EXPECT_TRUE(abandoned);
  EXPECT_EQ(nav.opened, 0);
}

TEST_F(StingerTest, AtMostOneStingerEveryTenMinutes) {
  Navigation first;
  std::optional<int> r1;
  QCoro::Task<> a = navigate(&first, &r1);
  EXPECT_NE(host(), nullptr);
  clock.advance(1400ms);
  test::pumpEvents();
  ASSERT_EQ(host(), nullptr);

  // Within ten minutes of the start of the last one: a plain navigation.
  clock.advance(9min);
  EXPECT_FALSE(Stinger::due(window.get()));
  Navigation second;
  std::optional<int> r2;
  QCoro::Task<> b = navigate(&second, &r2);
  EXPECT_EQ(host(), nullptr);
  EXPECT_EQ(second.opened, 1);

  // Ten minutes after the first started, the band plays again.
  clock.advance(60s - 1400ms);
  EXPECT_TRUE(Stinger::due(window.get()));
  Navigation third;
  std::optional<int> r3;
  QCoro::Task<> c = navigate(&third, &r3);
  EXPECT_NE(host(), nullptr);
  EXPECT_EQ(third.opened, 0);
  first.page.complete(1);
  second.page.complete(2);
  third.page.complete(3);
}

TEST_F(StingerTest, ATapOnTheBandNavigatesAtOnceAndTheLayerLeavesInTheSameFrame) {
  Navigation nav;
  std::optional<int> result;
  QCoro::Task<> running = navigate(&nav, &result);
  clock.advance(96ms);
  ASSERT_NE(host(), nullptr);
  EXPECT_EQ(nav.opened, 0);
  QTest::mouseClick(host()->picture(), Qt::LeftButton, {}, QPoint(450, 300));
  EXPECT_EQ(nav.opened, 1);
  EXPECT_TRUE(host() == nullptr || !host()->isVisible());
  clock.advance(2s);
  EXPECT_EQ(nav.opened, 1);  // once, whatever ends the band
  nav.page.complete(0);
}

TEST_F(StingerTest, WithMotionReducedNothingIsDrawnAndTheNavigationRunsAtOnce) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  Navigation nav;
  std::optional<int> result;
  QCoro::Task<> running = navigate(&nav, &result);
  EXPECT_EQ(host(), nullptr);
  EXPECT_EQ(nav.opened, 1);
  EXPECT_FALSE(Stinger::lastPlayed().has_value());  // only a stinger that plays counts
  nav.page.complete(4);
  EXPECT_EQ(result, 4);
}

TEST_F(StingerTest, AnErrorOfTheNavigationReachesTheCaller) {
  std::function<QCoro::Task<int>()> open = []() -> QCoro::Task<int> {
    throw std::runtime_error("no route");
    co_return 0;
  };
  QCoro::Task<int> run = Stinger::navigate<int>(window.get(), open, QStringLiteral("T"), QStringLiteral("K"));
  clock.advance(1400ms);
  EXPECT_THROW(test::run(std::move(run), &clock), std::runtime_error);
  test::pumpEvents();
  EXPECT_EQ(host(), nullptr);

  // An `open` that throws before it has a task fails the caller too, and the band still leaves.
  clock.advance(10min);
  std::function<QCoro::Task<int>()> throwsAtOnce = []() -> QCoro::Task<int> { throw std::runtime_error("no page"); };
  QCoro::Task<int> second = Stinger::navigate<int>(window.get(), throwsAtOnce, QStringLiteral("T"), QStringLiteral("K"));
  ASSERT_NE(host(), nullptr);
  clock.advance(1400ms);
  EXPECT_THROW(test::run(std::move(second), &clock), std::runtime_error);
  test::pumpEvents();
  EXPECT_EQ(host(), nullptr);
}

TEST(BroadcastStingerTest, ALightBandGetsTheDarkInk) {
  BroadcastStinger yellow(QColor(0xFFE8B931), QStringLiteral("K"), QStringLiteral("T"), {});
  BroadcastStinger blue(QColor(0xFF1D3C8F), QStringLiteral("K"), QStringLiteral("T"), {});
  EXPECT_EQ(yellow.ink(), QColor::fromRgba(0xFF0B0E11));
  EXPECT_EQ(blue.ink(), QColor::fromRgba(0xFFF4F6F8));
  // The column fades in after 18 %, rests, and slides out from 72 %.
  blue.setAnimation(0.1);
  EXPECT_EQ(blue.columnOpacity(), 0.0);
  blue.setAnimation(0.5);
  EXPECT_EQ(blue.columnOpacity(), 1.0);
  EXPECT_EQ(blue.columnShift(), 0.0);
  blue.setAnimation(0.82);
  EXPECT_NEAR(blue.columnOpacity(), 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(blue.columnShift(), 160.0);
}

// The race-day stinger shows the product mark the leader jerseys print:
// over its band the mark's box holds exactly that mark, finished.
TEST(BroadcastStingerTest, DrawsTheAppsOneProductMark) {
  BroadcastStinger stinger(QColor(0xFF1D3C8F), QStringLiteral("RACE DAY"), QStringLiteral("ZRL"), {});
  stinger.resize(900, 600);
  stinger.setAnimation(0.5);
  ASSERT_EQ(stinger.markProgress(), 1.0);
  QImage shown(stinger.size(), QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::transparent);
  stinger.render(&shown);

  QImage expected(stinger.size(), QImage::Format_ARGB32_Premultiplied);
  expected.fill(Qt::transparent);
  {
    QPainter p(&expected);
    p.setRenderHint(QPainter::Antialiasing);
    BandPainter{0.5, QColor(0xFF1D3C8F)}.paint(p, QSizeF(stinger.size()));
    QorMarkPainter{stinger.ink(), 1}.paint(p, stinger.markBox());
  }
  const QRect box = stinger.markBox().toAlignedRect();
  ASSERT_FALSE(box.isEmpty());
  EXPECT_EQ(shown.copy(box), expected.copy(box));
  // The mark is there at all: its box is not the plain band.
  QImage band(stinger.size(), QImage::Format_ARGB32_Premultiplied);
  band.fill(Qt::transparent);
  {
    QPainter p(&band);
    p.setRenderHint(QPainter::Antialiasing);
    BandPainter{0.5, QColor(0xFF1D3C8F)}.paint(p, QSizeF(stinger.size()));
  }
  EXPECT_NE(shown.copy(box), band.copy(box));
}

TEST(BroadcastStingerTest, StreaksAreTheSameTwentySixEveryRun) {
  const QList<Streak>& list = streaks();
  ASSERT_EQ(list.size(), 26);
  for (const Streak& s : list) {
    EXPECT_GE(s.y, 0.0);
    EXPECT_LT(s.y, 1.0);
    EXPECT_GE(s.length, 120.0);
    EXPECT_LT(s.length, 540.0);
    EXPECT_GE(s.alpha, 0.10);
    EXPECT_LT(s.alpha, 0.32);
  }
  // A fixed seed: the first streak is the generator's first five draws.
  QRandomGenerator seeded(11);
  EXPECT_DOUBLE_EQ(list[0].y, seeded.generateDouble());
}

}  // namespace
}  // namespace qor::broadcast
