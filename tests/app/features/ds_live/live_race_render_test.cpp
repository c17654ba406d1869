// The demo race drawn by the gap ladder and the route profile in both
// palettes: every team rider with a gap has a dot, the groups of the story
// have their pills, and the dots stand inside the canvas. Set
// QOR_LIVE_RENDER_DIR to keep the pictures for a look.
#include "app/core/theme/qor_colors.h"
#include "app/features/ds_live/logic/live_engine.h"
#include "app/features/ds_live/services/simulated_race_source.h"
#include "app/features/ds_live/views/gap_ladder.h"
#include "app/features/ds_live/views/route_profile_painter.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The last frame fed to the engine, with the snapshots from after and before it.
struct Moment {
  std::shared_ptr<const LiveSnapshot> now, previous;
  LiveFrame frame;
};

// Replays the race from kStartS up to the last frame that does not lie past second, with a new
// engine on each call. A second before kStartS would skip the loop and leave both snapshots null.
Moment demoAt(double second) {
  LiveEngine engine(SimulatedRaceSource::demoCourse(), SimulatedRaceSource::roster());
  Moment m;
  for (double x = SimulatedRaceSource::kStartS; x <= second; x += SimulatedRaceSource::kFrameEveryS) {
    // Taken before ingest, so previous stays exactly one frame behind now.
    m.previous = engine.snapshot();
    m.frame = SimulatedRaceSource::frameAt(x);
    m.now = engine.ingest(m.frame);
  }
  return m;
}

QImage render(QSize size, const std::function<void(QPainter&)>& paint) {
  QImage img(size, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, so the fill has to come before the painter starts.
  img.fill(QorColors::background());
  QPainter p(&img);
  paint(p);
  return img;
}

void keep(const QImage& img, const QString& name) {
  const QString dir = qEnvironmentVariable("QOR_LIVE_RENDER_DIR");
  // The result of save is ignored: with a directory that does not exist no picture is written and
  // the test still passes.
  if (!dir.isEmpty()) img.save(QDir(dir).filePath(name + ".png"));
}

// The palette is global state. SetUp switches it for each parameter and TearDown puts dark back,
// so later tests are not left in light.
class LiveRaceRender : public ::testing::TestWithParam<const QorPalette*> {
 protected:
  void SetUp() override { QorColors::activate(*GetParam()); }
  void TearDown() override { QorColors::activate(QorPalette::dark()); }
  // Compares addresses, which works because the parameters are the pointers to the same palette
  // objects.
  QString palette() const { return GetParam() == &QorPalette::dark() ? "dark" : "light"; }
};

TEST_P(LiveRaceRender, TheLadderShowsTheStoryOfTheDemoRace) {
  for (const double second : {120.0, 300.0}) {
    const Moment m = demoAt(second);
    ASSERT_FALSE(m.now->isEmpty());
    GapLadderInputs in;
    in.snapshot = m.now;
    in.previous = m.previous;
    // At 120 s the ladder spans 30 s, at 300 s it spans 90 s.
    in.spanS = second < 200 ? 30 : 90;
    in.fieldSpeed = 11;
    in.animate = false;
    in.selectedRk = m.now->riders.first().rider.rk;
    for (const bool compact : {false, true}) {
      in.compact = compact;
      const QSize size(900, compact ? 100 : 148);
      const GapLadderScene scene = GapLadderScene::build(in, size);
      EXPECT_GE(scene.pills.size(), 2) << second;
      // The expected number of dots: riders with a gap up to 2 % beyond the span, so 30.6 s on a
      // span of 30 and 91.8 s on 90. Riders without a gap get no dot.
      int withGap = 0;
      for (const LiveRiderState& s : m.now->riders)
        if (s.gapS && *s.gapS <= 1.02 * in.spanS) ++withGap;
      EXPECT_EQ(scene.dots.size(), withGap) << second;
      const QImage img = render(size, [&](QPainter& p) { paintGapLadder(p, size, in); });
      for (const auto& dot : scene.dots) {
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(dot.centre));
        // Inside the ring, which lies within the dot's radius, around the slot number.
        bool filled = false;
        // The half pixel keeps the search clear of the blended edge where the ring meets the fill.
        const double inner = scene.dotRadius - dot.ringWidth - 0.5;
        // The slot number may cover the centre, so the whole inner disc is searched and one pixel
        // in exactly the fill colour is enough.
        for (int dy = -int(inner); dy <= int(inner) && !filled; ++dy)
          for (int dx = -int(inner); dx <= int(inner) && !filled; ++dx)
            if (dx * dx + dy * dy <= inner * inner)
              filled = QColor(img.pixel(QPointF(dot.centre.x() + dx, dot.centre.y() + dy).toPoint())) ==
                       QColor(QorColors::textPrimary());
        EXPECT_TRUE(filled) << "the dot's fill";
      }
      keep(img, QStringLiteral("ladder-%1-%2%3").arg(palette()).arg(int(second)).arg(compact ? "-compact" : ""));
    }
  }
}

TEST_P(LiveRaceRender, TheProfileShowsTheTeamAboveTheRoad) {
  for (const double second : {120.0, 300.0}) {
    const Moment m = demoAt(second);
    RouteProfileInputs in;
    in.course = std::make_shared<LiveCourse>(SimulatedRaceSource::demoCourse());
    in.snapshot = m.now;
    in.now = m.frame.at;
    // now and lastFrameAt are the same instant, so no time has passed since the frame and the dots
    // belong at their sampled distances.
    in.lastFrameAt = m.frame.at;
    for (const LiveRiderSample& s : m.frame.riders) in.dots.insert(s.rk, LiveDot{.baseM = s.d, .at = m.frame.at});
    in.others = m.frame.fieldM;
    in.viewSpanM = 2400;
    in.fieldSpeed = 11;
    in.animate = false;
    in.strip = true;
    in.selectedRk = m.now->riders.first().rider.rk;
    const QSize size(900, 316);
    const RouteProfileScene scene = RouteProfileScene::build(in, size);
    // The scene keeps riders outside the view as well, so the count matches the frame and not the
    // visible part.
    EXPECT_EQ(scene.riders.size(), m.frame.riders.size());
    const QImage img = render(size, [&](QPainter& p) { paintRouteProfile(p, size, in); });
    for (const auto& r : scene.riders) {
      EXPECT_LT(r.centre.y(), r.ground.y()) << "above the road";
      // Riders left or right of the canvas are not drawn in sight, so only those within its width
      // must fit below the top edge.
      if (r.x >= 0 && r.x <= size.width()) {
        EXPECT_GE(r.centre.y() - in.radius, 0) << "inside the canvas";
      }
    }
    keep(img, QStringLiteral("profile-%1-%2").arg(palette()).arg(int(second)));
  }
}

INSTANTIATE_TEST_SUITE_P(Palettes, LiveRaceRender, ::testing::Values(&QorPalette::dark(), &QorPalette::light()),
                         [](const auto& info) { return info.param == &QorPalette::dark() ? "Dark" : "Light"; });

}  // namespace
}  // namespace qor
