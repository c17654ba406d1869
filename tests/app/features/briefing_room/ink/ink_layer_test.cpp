/*
 * Drives an InkLayer with synthetic pointer events and checks what it reports and paints. The
 * fixture's callbacks record reported strokes, erasures and laser segments in lists that the tests
 * read back; the erase callback also plays the owner by passing the reduced list back through
 * setStrokes. Pointer positions go in as pixels of a 400 x 200 layer and come out as fractions of
 * its size, so (40, 20) is reported as (0.1, 0.1). Tests that depend on time step it with
 * clock.advance. Text answers arrive through coroutines, so events are pumped after a tap before
 * the strokes are read.
 */
#include "app/features/briefing_room/live/briefing_ink_widgets.h"

#include "tests/app/features/briefing_room/ink/ink_test_support.h"
#include "app/core/widgets/tap_target.h"
#include "tests/support/harness/test_helpers.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qor {
namespace {

using namespace std::chrono_literals;
using ink_test::mouse;
using ink_test::palette;

// Finishes without suspending, so the answer is ready as soon as it is awaited.
QCoro::Task<std::optional<QString>> answerWith(std::optional<QString> answer) { co_return answer; }

// The answer is taken by value, so the copy in the coroutine frame stays valid through the delay,
// even when the layer that asked is destroyed meanwhile.
QCoro::Task<std::optional<QString>> answerLater(std::optional<QString> answer) {
  co_await qor::delay(1s);
  co_return answer;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  // Returning false lets the event go on to the widget; true would swallow the very paint being
  // counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// One 400 x 200 layer over a slide, with what it hands out recorded; the
// owner's part (new strokes back in) is left to each test.
class InkLayerTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    InkLayerCallbacks callbacks;
    callbacks.onStroke = [this](const InkStroke& s) { strokes.append(s); };
    // The reduced list goes back in from inside the callback, so a drag that continues meets just
    // the strokes still left.
    callbacks.onErase = [this](const QSet<QString>& ids) {
      erased.append(ids);
      QList<InkStroke> left = layer->strokes();
      left.removeIf([&](const InkStroke& s) { return ids.contains(s.id); });
      layer->setStrokes(left);
    };
    callbacks.onLaser = [this](const PenStroke& s) { lasers.append(s); };
    // `later` is read and `answer` copied at each request, so a test may change both between taps.
    callbacks.askText = [this] {
      ++asked;
      return later ? answerLater(answer) : answerWith(answer);
    };
    layer = std::make_unique<InkLayer>(QStringLiteral("s1"), palette(), std::move(callbacks));
    layer->resize(400, 200);
    layer->show();
  }
  // `layer` is declared before the lists its callbacks write to, so it would otherwise be
  // destroyed after them. Resetting it here makes it go first.
  void TearDown() override { layer.reset(); }

  // A drag through `points` (pixels), one pointer event every 16 ms.
  void drag(const QList<QPointF>& points) {
    mouse(layer.get(), QEvent::MouseButtonPress, points.first());
    // The clock moves before each event, so n points take (n - 1) x 16 ms: 21 points take 320 ms.
    // The release follows at the time and place of the last move. `points` must not be empty,
    // because first() and last() need an element.
    for (qsizetype i = 1; i < points.size(); ++i) {
      clock.advance(16ms);
      mouse(layer.get(), QEvent::MouseMove, points[i]);
    }
    mouse(layer.get(), QEvent::MouseButtonRelease, points.last());
  }
  void tap(QPointF at) {
    // No move and no time passes between the two events.
    mouse(layer.get(), QEvent::MouseButtonPress, at);
    mouse(layer.get(), QEvent::MouseButtonRelease, at);
  }
  // A straight drag in `steps` moves.
  static QList<QPointF> line(QPointF a, QPointF b, int steps = 20) {
    QList<QPointF> out;
    // Both ends are included, so 20 steps give 21 points. `steps` is the divisor and must be above
    // zero.
    for (int i = 0; i <= steps; ++i) out.append(a + (b - a) * (double(i) / steps));
    return out;
  }

  std::unique_ptr<InkLayer> layer;
  QList<InkStroke> strokes;
  QList<QSet<QString>> erased;
  QList<PenStroke> lasers;
  // What the next request for text receives; no value stands for a cancelled one.
  std::optional<QString> answer;
  bool later = false;
  int asked = 0;
};

// The tolerance is in fractions of the layer, so it forgives rounding error and nothing as large
// as a pixel (0.0025 of the width).
void expectNear(QPointF actual, QPointF expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

// All cases run on the same layer, so anything left over from one gesture would show up in the
// next one.
TEST_F(InkLayerTest, DragsAndTapsOfEachDrawingToolBecomeStrokes) {
  struct Case {
    const char* name;
    InkMode mode;
    QList<QPointF> pointer;  // empty: a tap at (200, 100)
    // No value means that the gesture must not produce a stroke.
    std::optional<InkTool> tool;
    QList<QPointF> points;
  };
  // 21 points on one line, each 8 px right and 4 px down from the one before.
  const QList<QPointF> diagonal = line({40, 20}, {200, 100});
  const QList<Case> cases = {
      // A straight pen line is simplified to its two ends, as fractions.
      {"pen line", InkMode::pen, diagonal, InkTool::pen, {{0.1, 0.1}, {0.5, 0.5}}},
      {"pen two points", InkMode::pen, {{40, 20}, {200, 100}}, InkTool::pen, {{0.1, 0.1}, {0.5, 0.5}}},
      {"arrow tail and head", InkMode::arrow, diagonal, InkTool::arrow, {{0.1, 0.1}, {0.5, 0.5}}},
      {"circle centre and rim", InkMode::circle, diagonal, InkTool::circle, {{0.1, 0.1}, {0.5, 0.5}}},
      // Dragged out of the layer: clamped to its edges.
      {"pen clamped", InkMode::pen, {{200, 100}, {-50, 300}}, InkTool::pen, {{0.5, 0.5}, {0.0, 1.0}}},
      {"arrow too short", InkMode::arrow, {{40, 20}, {43.5, 20}}, std::nullopt, {}},
      {"circle too short", InkMode::circle, {{40, 20}, {43.2, 20.5}}, std::nullopt, {}},
      {"pen tap", InkMode::pen, {}, std::nullopt, {}},
      {"arrow tap", InkMode::arrow, {}, std::nullopt, {}},
      {"circle tap", InkMode::circle, {}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strokes.clear();
    layer->setMode(c.mode);
    layer->setColor(InkColor::green);
    if (c.pointer.isEmpty()) {
      tap({200, 100});
    } else {
      drag(c.pointer);
    }
    // Once the pointer is up no drag may remain, whether or not it became a stroke.
    EXPECT_TRUE(layer->dragPoints().isEmpty());
    if (!c.tool) {
      EXPECT_TRUE(strokes.isEmpty());
      continue;
    }
    // A wrong count must end the test here, since first() below needs an element.
    ASSERT_EQ(strokes.size(), 1);
    const InkStroke& s = strokes.first();
    EXPECT_EQ(s.tool, *c.tool);
    EXPECT_EQ(s.color, InkColor::green);
    EXPECT_TRUE(s.id.startsWith('k'));
    ASSERT_EQ(s.points.size(), c.points.size());
    for (qsizetype i = 0; i < s.points.size(); ++i) expectNear(s.points[i], c.points[i]);
  }
}

TEST_F(InkLayerTest, EveryStrokeAndSegmentGetsItsOwnId) {
  layer->setMode(InkMode::pen);
  drag(line({10, 10}, {100, 10}, 4));
  drag(line({10, 50}, {100, 50}, 4));
  layer->setMode(InkMode::laser);
  // Eight moves of 16 ms make 128 ms, long enough for the laser to send something.
  drag(line({10, 90}, {100, 90}, 8));
  QSet<QString> ids;
  for (const InkStroke& s : strokes) ids.insert(s.id);
  for (const PenStroke& s : lasers) ids.insert(s.id);
  // Strokes and laser segments share one set, so its size reaches the sum only if no id repeats,
  // within a kind or across the two.
  EXPECT_EQ(ids.size(), strokes.size() + lasers.size());
  EXPECT_EQ(strokes.size(), 2);
  EXPECT_FALSE(lasers.isEmpty());
}

TEST_F(InkLayerTest, ThePenPreviewDrawsWhileDraggingAndGoesAtTheEnd) {
  layer->setMode(InkMode::pen);
  layer->setColor(InkColor::red);
  mouse(layer.get(), QEvent::MouseButtonPress, {40, 100});
  mouse(layer.get(), QEvent::MouseMove, {200, 100});
  mouse(layer.get(), QEvent::MouseMove, {360, 100});
  // One point from the press and one from each of the two moves.
  EXPECT_EQ(layer->dragPoints().size(), 3);
  const QImage during = layer->grab().toImage();
  // (120, 100) lies on the line between the first two points. The layer paints no background of
  // its own, so alpha here comes from ink alone.
  EXPECT_GT(during.pixelColor(120, 100).alpha(), 100);
  mouse(layer.get(), QEvent::MouseButtonRelease, {360, 100});
  // The layer keeps no ink: the stroke shows only once the owner passes it in.
  const QImage after = layer->grab().toImage();
  EXPECT_EQ(after.pixelColor(120, 100).alpha(), 0);
  ASSERT_EQ(strokes.size(), 1);
  layer->setStrokes(strokes);
  EXPECT_GT(layer->grab().toImage().pixelColor(120, 100).alpha(), 100);
}

TEST_F(InkLayerTest, TheEraserTakesEachStrokeItCrosses) {
  QList<InkStroke> three;
  // The strokes stand upright at x = 80, 200 and 320 px, from y = 40 to 160. A sweep along y = 100
  // crosses them in that order, 120 px apart, so each is reported alone and once.
  for (const double x : {0.2, 0.5, 0.8}) three.append(penStroke(QStringLiteral("p%1").arg(x), InkColor::blue, {{x, 0.2}, {x, 0.8}}));
  layer->setStrokes(three);
  layer->setMode(InkMode::eraser);
  // Pointer events every 0.05 of the width along the middle.
  drag(line({20, 100}, {380, 100}, 18));
  const QList<QSet<QString>> expected = {{"p0.2"}, {"p0.5"}, {"p0.8"}};
  EXPECT_EQ(erased, expected);
  EXPECT_TRUE(layer->strokes().isEmpty());
  EXPECT_TRUE(strokes.isEmpty());

  // A tap erases too; a tap on bare board calls nothing.
  erased.clear();
  layer->setStrokes(three);
  // (200, 60) lies on p0.5, while (300, 60) is 20 px short of p0.8 and must miss it.
  tap({200, 60});
  tap({300, 60});
  EXPECT_EQ(erased, QList<QSet<QString>>{{"p0.5"}});
}

TEST_F(InkLayerTest, TheLaserSendsOneSegmentPer60msOfItsLastMovement) {
  layer->setMode(InkMode::laser);
  mouse(layer.get(), QEvent::MouseButtonPress, {0, 100});
  EXPECT_TRUE(lasers.isEmpty());
  QList<QPointF> sent;
  QList<Micros> times;
  // Events come every 16 ms, so after one segment the next can go out at the fourth event, 64 ms
  // later, the first one past 60 ms. With a segment at move 1, others follow at 5, 9 and so on up
  // to 61, which makes 16; the bounds below allow one more or less.
  for (int i = 1; i <= 62; ++i) {
    clock.advance(16ms);
    const QPointF at(i * 6.0, 100);
    mouse(layer.get(), QEvent::MouseMove, at);
    times.append(clock.monotonic());
  }
  mouse(layer.get(), QEvent::MouseButtonRelease, {372, 100});
  // About one a 60 ms over a second of 16 ms events (every fourth event).
  ASSERT_GE(lasers.size(), 15);
  ASSERT_LE(lasers.size(), 17);
  for (qsizetype i = 0; i < lasers.size(); ++i) {
    const PenStroke& s = lasers[i];
    EXPECT_EQ(s.kind, PenKind::trail);
    EXPECT_EQ(s.slide, QStringLiteral("s1"));
    // Each segment spans the last movement only: 6 px, 0.015 of the width.
    EXPECT_NEAR(s.to.x() - s.from.x(), 0.015, 1e-9);
    EXPECT_NEAR(s.to.y(), 0.5, 1e-9);
    if (i > 0) {
      EXPECT_GE(s.at - lasers[i - 1].at, InkLayer::kLaserInterval);
      // A gap above 64 ms would mean that an event which was already due sent nothing.
      EXPECT_LE(s.at - lasers[i - 1].at, 64ms);
    }
  }
  EXPECT_TRUE(layer->strokes().isEmpty());
  EXPECT_TRUE(strokes.isEmpty());

  // A new drag starts without a previous point: its first event sends nothing.
  const qsizetype before = lasers.size();
  // The pause is far longer than the interval, so the press is not held back by timing: it sends
  // nothing because there is no earlier point to start a segment from.
  clock.advance(500ms);
  mouse(layer.get(), QEvent::MouseButtonPress, {10, 10});
  EXPECT_EQ(lasers.size(), before);
  mouse(layer.get(), QEvent::MouseMove, {10, 14});
  ASSERT_EQ(lasers.size(), before + 1);
  expectNear(lasers.last().from, {10 / 400.0, 10 / 200.0});
  expectNear(lasers.last().to, {10 / 400.0, 14 / 200.0});
  mouse(layer.get(), QEvent::MouseButtonRelease, {10, 14});
}

TEST_F(InkLayerTest, WithoutALiveSessionTheLaserSendsNothing) {
  // No callback is set, so the drag must get through without needing one. The moves are 70 ms
  // apart, beyond the 60 ms interval, so each is late enough to be due a segment.
  InkLayerCallbacks callbacks;
  InkLayer quiet(QStringLiteral("board"), palette(), std::move(callbacks));
  quiet.resize(400, 200);
  quiet.setMode(InkMode::laser);
  mouse(&quiet, QEvent::MouseButtonPress, {0, 0});
  for (int i = 1; i < 10; ++i) {
    clock.advance(70ms);
    mouse(&quiet, QEvent::MouseMove, {i * 10.0, 0});
  }
  mouse(&quiet, QEvent::MouseButtonRelease, {90, 0});
  EXPECT_EQ(quiet.objectName(), QStringLiteral("ink-board"));
}

TEST_F(InkLayerTest, ALaserSegmentFadesOverTwoSecondsThenTheLayerStopsRepainting) {
  PaintCounter counter;
  layer->installEventFilter(&counter);
  PenStroke segment;
  segment.id = "l1";
  segment.from = {0.1, 0.5};
  segment.to = {0.9, 0.5};
  segment.at = clock.monotonic();
  segment.slide = "s1";
  layer->setLasers({segment});
  EXPECT_TRUE(layer->isTicking());
  // The middle of the segment, which runs from x = 40 to x = 360 at y = 100.
  const auto core = [&] { return layer->grab().toImage().pixelColor(200, 100); };
  EXPECT_GT(core().alpha(), 240);
  clock.advance(900ms);
  EXPECT_GT(core().alpha(), 240);
  clock.advance(600ms);  // 1.5 s: half way through the fade
  // Full strength holds at 0.9 s and nothing is left after 2 s; at 1.5 s about half of 255
  // remains.
  EXPECT_NEAR(core().alpha(), 128, 20);
  EXPECT_TRUE(layer->isTicking());
  // It repaints every frame while fading.
  test::pumpEvents();
  // Read after pumping, so a repaint that was already queued does not pass for a new frame.
  const int paints = counter.paints;
  clock.advance(160ms);
  test::pumpEvents();
  EXPECT_GE(counter.paints, paints + 1);
  clock.advance(400ms);  // past 2 s
  test::pumpEvents();
  EXPECT_FALSE(layer->isTicking());
  EXPECT_EQ(core().alpha(), 0);
  // Taken after core(), because grab() paints the layer too and would raise the count.
  const int settled = counter.paints;
  clock.advance(2s);
  test::pumpEvents();
  EXPECT_EQ(counter.paints, settled);
  EXPECT_FALSE(layer->isTicking());

  // The owner passing an empty or faded list starts nothing.
  layer->setLasers({});
  EXPECT_FALSE(layer->isTicking());
}

TEST_F(InkLayerTest, LaserFramesFromOutsideAreBounded) {
  QList<PenStroke> flood;
  for (int i = 0; i < 1000; ++i) {
    PenStroke s;
    s.id = QString::number(i);
    s.from = {0.1, 0.1};
    // Just the last segment, id 999, gets a coordinate that is not finite.
    s.to = {0.2, i == 999 ? std::numeric_limits<double>::quiet_NaN() : 0.2};
    s.at = clock.monotonic();
    flood.append(s);
  }
  layer->setLasers(flood);
  EXPECT_LE(layer->lasers().size(), InkLayer::kMaxLasers);
  // Ending on 998 shows that 999 was left out and that any cut to the limit spares the end of the
  // list.
  EXPECT_EQ(layer->lasers().last().id, QStringLiteral("998"));
  layer->grab();  // paints without touching a non-finite point
}

TEST_F(InkLayerTest, ATapInTextModeAsksForTheWords) {
  struct Case {
    const char* name;
    std::optional<QString> answer;
    std::optional<QString> text;
  };
  const QString eighty = QString(80, 'w');
  // The limit counts characters as a reader sees them: 60 flags are 240 code units, whereas a cut
  // at 60 code units would leave 15 flags.
  const QString flags = QString::fromUtf8("\U0001F1EB\U0001F1F7").repeated(61);  // 61 flags, 4 code units each
  const QList<Case> cases = {
      {"trimmed", QStringLiteral("  Attack here \n"), QStringLiteral("Attack here")},
      {"only white space", QStringLiteral("   "), std::nullopt},
      {"cancelled", std::nullopt, std::nullopt},
      {"eighty characters", eighty, eighty.left(60)},
      {"cut between flags", flags, QString::fromUtf8("\U0001F1EB\U0001F1F7").repeated(60)},
  };
  layer->setMode(InkMode::text);
  layer->setColor(InkColor::team);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strokes.clear();
    answer = c.answer;
    tap({100, 50});
    test::pumpEvents();
    if (!c.text) {
      EXPECT_TRUE(strokes.isEmpty());
      continue;
    }
    ASSERT_EQ(strokes.size(), 1);
    EXPECT_EQ(strokes.first().tool, InkTool::text);
    EXPECT_EQ(strokes.first().color, InkColor::team);
    EXPECT_EQ(strokes.first().text, c.text);
    ASSERT_EQ(strokes.first().points.size(), 1);
    // The tap at (100, 50) is a quarter of the way across and down.
    expectNear(strokes.first().points.first(), {0.25, 0.25});
  }
  // Each tap asks once, also when the answer turns out blank or cancelled.
  EXPECT_EQ(asked, cases.size());

  // A drag in text mode asks nothing and draws nothing.
  strokes.clear();
  answer = QStringLiteral("words");
  drag(line({10, 10}, {200, 150}));
  EXPECT_EQ(asked, cases.size());
  EXPECT_TRUE(strokes.isEmpty());
}

TEST_F(InkLayerTest, AnAnswerForALayerThatIsGoneIsDropped) {
  layer->setMode(InkMode::text);
  later = true;
  answer = QStringLiteral("late words");
  tap({100, 50});
  EXPECT_EQ(asked, 1);
  // The request is still inside its one second delay when the layer goes. Advancing by 2 s lets it
  // resume with no layer left to take the words.
  layer.reset();
  clock.advance(2s);
  test::pumpEvents();
  EXPECT_TRUE(strokes.isEmpty());
}

// With no tool on, the layer draws and lets every pointer event reach the slide below.
TEST_F(InkLayerTest, WithoutAModeEventsReachTheSlideBelow) {
  layer.reset();
  QWidget window;
  window.resize(400, 200);
  auto* below = new TapTarget(new QWidget, [] {}, {}, {}, 8, &window);
  int taps = 0;
  below->setAction([&taps] { ++taps; });
  below->setGeometry(0, 0, 400, 200);
  InkLayerCallbacks callbacks;
  callbacks.onStroke = [this](const InkStroke& s) { strokes.append(s); };
  // Created after `below` under the same parent, so it is stacked on top of it.
  auto* over = new InkLayer(QStringLiteral("s2"), palette(), std::move(callbacks), &window);
  over->setGeometry(0, 0, 400, 200);
  over->setStrokes({penStroke("a", InkColor::black, {{0.1, 0.5}, {0.9, 0.5}})});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The click goes to the window, which makes Qt pick the widget under the pointer. Sending it
  // straight to a widget would skip the choice that is tested here.
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(200, 100));
  EXPECT_EQ(taps, 1);
  EXPECT_GT(over->grab().toImage().pixelColor(200, 100).alpha(), 100);

  over->setMode(InkMode::pen);
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(200, 100));
  // With a tool on, the layer takes the click itself, so the count stays where it was.
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(over->cursor().shape(), Qt::CrossCursor);
  over->setMode(InkMode::text);
  EXPECT_EQ(over->cursor().shape(), Qt::IBeamCursor);
}

}  // namespace
}  // namespace qor
