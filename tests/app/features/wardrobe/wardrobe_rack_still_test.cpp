// The wardrobe rack at rest over the photoreal jersey art and its plates:
// the jersey in front sways for a swing after each move and then stops on
// one frame, so the rack asks for no frame and paints nothing until the next
// hover, scroll, key or drag; what it shows of a jersey is the art as it is
// now, one frame of its plates, never two blended.
#include "app/core/photoreal/jersey_art.h"
#include "app/core/photoreal/photoreal_jersey.h"
#include "app/core/photoreal/photoreal_status.h"
#include "app/features/wardrobe/views/wardrobe_rack.h"
#include "lib/ui/motion/frame_ticker.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <functional>

namespace qor {
namespace {

using namespace std::chrono_literals;

QList<WardrobeItem> wonJerseys() {
  QList<WardrobeItem> out;
  const LeaderJerseyColour colours[] = {LeaderJerseyColour::red, LeaderJerseyColour::yellow,
                                        LeaderJerseyColour::green};
  for (int i = 0; i < 3; ++i) {
    WardrobeItem item;
    item.key = QStringLiteral("won:%1").arg(i);
    item.kind = WardrobeKind::won;
    item.title = QStringLiteral("Jersey %1").arg(i);
    item.season = QStringLiteral("Season 3");
    item.jersey = colours[i];
    out.append(item);
  }
  return out;
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class WardrobeRackStillTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    clock.advance(std::chrono::hours(1));  // a monotonic clock long running, as the app's is
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    PhotorealStatus::instance().resetForTesting();
    installPhotoreal();
  }
  void TearDown() override {
    rack.reset();
    test::pumpEvents();
    PhotorealStatus::instance().resetForTesting();
    JerseyArt::setInstance(nullptr);
    setPlatformReduceMotionForTesting(std::nullopt);
    VirtualTimeTest::TearDown();
  }
  // Laid out before it is shown, as a page's layout does.
  void make() {
    rack = std::make_unique<WardrobeRack>(wonJerseys(), [](int) {});
    rack->resize(900, 520);
    rack->show();
    QApplication::processEvents();
    loaded();
  }
  // The plates decode on pool threads: real time until every art has them.
  void loaded() {
    EXPECT_TRUE(test::waitUntil([this] {
      for (PhotorealJersey* j : rack->findChildren<PhotorealJersey*>())
        if (j->isLoading()) return false;
      return true;
    }));
  }
  // Virtual time, frame by frame.
  void run(std::chrono::milliseconds span) {
    for (auto t = 0ms; t < span; t += 16ms) {
      clock.advance(16ms);
      test::pumpEvents();
    }
  }
  PhotorealJersey* front() const {
    QWidget* art = rack->artOf(rack->focused());
    return art ? art->findChild<PhotorealJersey*>() : nullptr;
  }
  std::unique_ptr<WardrobeRack> rack;
};

TEST_F(WardrobeRackStillTest, TheFrontJerseySwaysForASwingThenNothingTicksOrPaintsUntilTheNextMove) {
  make();
  ASSERT_NE(front(), nullptr);
  ASSERT_FALSE(front()->showsFallback()) << "the photoreal plates are there";
  run(300ms);
  EXPECT_TRUE(front()->tickerRunning()) << "the jersey in front sways after the rack was shown";

  const struct {
    const char* what;
    std::function<void(WardrobeRack&)> wake;
  } moves[] = {
      {"nothing (the first rest)", [](WardrobeRack&) {}},
      {"a hover over the next jersey",
       [](WardrobeRack& r) {
         const QPointF at = r.jerseyOutline(1).boundingRect().center();
         QMouseEvent e(QEvent::MouseMove, at, r.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
         QApplication::sendEvent(&r, &e);
       }},
      {"a scroll too short for a step",
       [](WardrobeRack& r) {
         QWheelEvent e(QPointF(450, 200), r.mapToGlobal(QPointF(450, 200)), QPoint(0, -20), QPoint(0, -20),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(&r, &e);
       }},
      {"a key that moves the rack",
       [](WardrobeRack& r) {
         QKeyEvent e(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
         QApplication::sendEvent(&r, &e);
       }},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    m.wake(*rack);
    run(600ms);
    loaded();
    run(100ms);
    ASSERT_NE(front(), nullptr);
    EXPECT_TRUE(front()->tickerRunning()) << "a move sways the jersey in front again";
    run(6s);
    EXPECT_FALSE(rack->isSwaying());
    EXPECT_FALSE(front()->tickerRunning());
    EXPECT_FALSE(FrameTicker::instance().isTicking()) << "no frame is asked for at rest";
    EXPECT_EQ(FrameTicker::instance().clientCount(), 0);
    PaintCounter counter(rack.get());
    run(5s);
    EXPECT_EQ(counter.paints, 0) << "nothing is painted again while nothing moves";
  }
}

TEST_F(WardrobeRackStillTest, AJerseyAtRestIsOneFrameOfItsPlatesAsItsArtShowsItNow) {
  make();
  run(6s);
  PhotorealJersey* jersey = front();
  ASSERT_NE(jersey, nullptr);
  ASSERT_TRUE(jersey->painter().has_value());
  // One frame of the swing, not two cross-faded: the print and the dots are drawn once.
  const double frame = jersey->framePosition();
  EXPECT_EQ(frame, std::floor(frame));
  const QSize size(200, 250);
  const QImage shown = jersey->painter()->configured(QSizeF(size)).render(size);
  jersey->painter()->framePosition()->setValue(std::floor(frame));
  EXPECT_EQ(jersey->painter()->configured(QSizeF(size)).render(size), shown);

  // The rack shows each art as it is now, not the flat stand-in drawn while
  // its plates were loading: drawing every art again changes nothing.
  const QImage before = rack->grab().toImage();
  QEvent restyled(QEvent::StyleChange);  // every jersey is drawn anew
  QApplication::sendEvent(rack.get(), &restyled);
  EXPECT_EQ(rack->grab().toImage(), before);
}

}  // namespace
}  // namespace qor
