// The gap ladder: what it places for a snapshot (ticks, pills, labels, team
// dots, the groups beyond the span) and what it paints.
#include "app/features/ds_live/views/gap_ladder.h"
#include "app/core/theme/qor_colors.h"
#include "app/features/ds_live/views/live_style.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The label is derived from the id: trailing digits go, the first letter stays and the rest is
// lowered, so "CHASE1" becomes "Chase" and "PELOTON" becomes "Peloton".
LiveGroup group(QString id, double gapS, int size, double frontM, double backM, QStringList rks = {}) {
  LiveGroup g;
  g.id = id;
  // The loop tests for an empty string before it calls back(), because an id made only of digits
  // would be chopped down to nothing.
  QString base = id;
  while (!base.isEmpty() && base.back().isDigit()) base.chop(1);
  g.label = base.left(1) + base.mid(1).toLower();
  g.size = size;
  g.frontM = frontM;
  g.backM = backM;
  g.gapS = gapS;
  g.rks = std::move(rks);
  return g;
}

// `gapS` is optional because a rider may have no known gap. The rk doubles as the name, so one
// string identifies the rider throughout a test.
LiveRiderState rider(QString rk, int slot, std::optional<double> gapS, QString groupId) {
  LiveRiderState s;
  s.rider.rk = rk;
  s.rider.name = rk;
  s.rider.slot = slot;
  s.gapS = gapS;
  s.groupId = groupId;
  return s;
}

std::shared_ptr<const LiveSnapshot> snap(qint64 seq, QList<LiveGroup> groups, QList<LiveRiderState> riders = {}) {
  auto s = std::make_shared<LiveSnapshot>();
  s->seq = seq;
  s->groups = std::move(groups);
  s->riders = std::move(riders);
  return s;
}

// Settled inputs: no motion and no previous snapshot, so a scene shows final positions unless a
// test asks for a glide. The field speed of 10 m/s turns metres into seconds: a group 100 m long
// is 10 s long.
GapLadderInputs inputs(std::shared_ptr<const LiveSnapshot> now, double span = 60) {
  GapLadderInputs in;
  in.snapshot = std::move(now);
  in.spanS = span;
  in.fieldSpeed = 10;
  in.animate = false;
  return in;
}

// With 8 px kept free on the left and 16 on the right, the axis runs from x = 8 to x = 584. Those
// 576 px make 9.6 px per second at the default span of 60 s.
const QSizeF kSize(600, 120);

TEST(GapLadder, AnEmptySnapshotDrawsNothingNotEvenTheAxis) {
  QImage img(600, 120, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  // QImage shares its pixels until one copy is written to, so painting on `img` later leaves this
  // copy transparent.
  const QImage blank = img;
  {
    // The painter lives in its own block so that it has finished with the image before the pixels
    // are compared.
    QPainter p(&img);
    paintGapLadder(p, img.size(), inputs(nullptr));
    // Sequence number 0 counts as no frame yet, even though this snapshot carries a group. The
    // later case is the reverse: number 1 without any group still gets an axis.
    paintGapLadder(p, img.size(), inputs(snap(0, {group("FRONT", 0, 5, 100, 90)})));
  }
  EXPECT_EQ(img, blank);
  EXPECT_TRUE(GapLadderScene::build(inputs(std::make_shared<LiveSnapshot>()), kSize).empty);

  {
    QPainter p(&img);
    paintGapLadder(p, img.size(), inputs(snap(1, {})));
  }
  EXPECT_EQ(QColor::fromRgba(img.pixel(300, 120 - 14)), QorColors::border()) << "the axis once there is a frame";
}

TEST(GapLadder, TicksEveryFiveFifteenOrThirtySecondsByTheSpan) {
  // The spans sit on both sides of each change of step: 30 still ticks every 5 s and 31 every 15,
  // 90 still every 15 and 91 every 30.
  const struct {
    double span;
    QList<double> ticks;
  } cases[] = {
      {20, {0, 5, 10, 15, 20}}, {30, {0, 5, 10, 15, 20, 25, 30}},
      {31, {0, 15, 30}},        {90, {0, 15, 30, 45, 60, 75, 90}},
      {91, {0, 30, 60, 90}},    {180, {0, 30, 60, 90, 120, 150, 180}},
  };
  for (const auto& c : cases) {
    const GapLadderScene scene = GapLadderScene::build(inputs(snap(1, {}), c.span), kSize);
    QList<double> ts;
    for (const auto& t : scene.ticks) ts << t.t;
    EXPECT_EQ(ts, c.ticks) << c.span;
    EXPECT_EQ(scene.ticks.first().label, "leader");
    EXPECT_DOUBLE_EQ(scene.ticks.first().x, kSize.width() - 16);
    // Only a span that is a multiple of its step has a tick at the axis's left end, x = 8. At span
    // 31 the last tick is 30 s, which stands further right, so such a case is compared with
    // itself.
    EXPECT_DOUBLE_EQ(scene.ticks.last().x, c.ticks.last() == c.span ? 8.0 : scene.ticks.last().x);
    for (const auto& t : scene.ticks) {
      // The outer ticks stand just 8 and 16 px from the edges, yet their labels must stay whole
      // inside the width; 1e-9 allows for rounding.
      EXPECT_GE(t.labelRect.left(), 0);
      EXPECT_LE(t.labelRect.right(), kSize.width() + 1e-9);
    }
  }
  EXPECT_EQ(GapLadderScene::build(inputs(snap(1, {}), 31), kSize).ticks[1].label, "+15 s");
}

TEST(GapLadder, GroupsBeyondTheSpanAreCountedNotDrawn) {
  const double span = 60;
  // The ladder reaches 2 % past its span, bound included: 61.2 s is still drawn at a span of 60,
  // while 61.3 s is beyond.
  const auto s = snap(1, {group("FRONT", 0, 5, 1000, 990), group("PELOTON", 1.02 * span, 30, 500, 400),
                          group("GRUPPETTO1", 1.02 * span + 0.1, 1, 200, 200), group("DROPPED1", 125, 13, 50, 40)});
  const GapLadderScene scene = GapLadderScene::build(inputs(s, span), kSize);
  ASSERT_EQ(scene.pills.size(), 2);
  EXPECT_EQ(scene.pills[1].id, "PELOTON");
  // Unclamped, a head at 61.2 s would lie at 584 − 587.52 = −3.52. It is held at x = 8, and the
  // pill's end adds its radius of 11.
  EXPECT_DOUBLE_EQ(scene.pills[1].rect.right(), 8 + 11) << "its head clamped at the axis's left end";
  // The riders of all groups beyond are added up, 1 + 13, but the time is that of the nearest one:
  // 61.3 s reads +1:01, not the 2:05 of the group at 125 s.
  EXPECT_EQ(scene.beyond, "‹ 14 riders +1:01");

  const auto one = snap(1, {group("FRONT", 0, 5, 1000, 990), group("DROPPED1", 80, 1, 50, 50)});
  EXPECT_EQ(GapLadderScene::build(inputs(one, span), kSize).beyond, "‹ 1 rider +1:20");
  GapLadderInputs compact = inputs(s, span);
  compact.compact = true;
  EXPECT_EQ(GapLadderScene::build(compact, kSize).beyond, "‹ 14");
}

TEST(GapLadder, LabelsReadLeadsForTheLeaderAndTheCompactLeaderHasNone) {
  // The leader's gap is 0.3 s, not 0, so "leads" has to come from being the first group and not
  // from a zero gap.
  const auto s = snap(1, {group("FRONT", 0.3, 5, 1000, 990), group("CHASE1", 20, 12, 800, 780)});
  const GapLadderScene normal = GapLadderScene::build(inputs(s), kSize);
  ASSERT_EQ(normal.labels.size(), 2);
  EXPECT_EQ(normal.labels[0].groupText, "FRONT · 5");
  EXPECT_EQ(normal.labels[0].gapText, "leads");
  EXPECT_EQ(normal.labels[1].groupText, "CHASE · 12");
  EXPECT_EQ(normal.labels[1].gapText, "+0:20");
  EXPECT_EQ(normal.labels[1].color, QorColors::warning());
  EXPECT_NEAR(normal.labels[0].rect.right(), normal.pills[0].rect.right(), 1e-9);
  // Growing one rect by 6 px on each side before the test demands a clear margin between the
  // labels, not just that they don't overlap.
  EXPECT_FALSE(normal.labels[1].rect.adjusted(-6, -6, 6, 6).intersects(normal.labels[0].rect));

  GapLadderInputs in = inputs(s);
  in.compact = true;
  const GapLadderScene compact = GapLadderScene::build(in, kSize);
  // With the leader's label gone, labels[0] belongs to pills[1]. The two lists can't be matched by
  // index; a label's `pill` field tells which pill it goes with.
  ASSERT_EQ(compact.labels.size(), 1);
  EXPECT_EQ(compact.labels[0].gapText, "+0:20");
  EXPECT_TRUE(compact.labels[0].groupText.isEmpty());
  EXPECT_NEAR(compact.labels[0].rect.right(), compact.pills[1].rect.left() - 6, 1e-9);
}

// A group's time stands 6 px left of its pill, never over a chip: a time
// that would cover a team rider's dot (one the dots beside it pushed out of
// the pill) or the pill of a group behind is left out.
TEST(GapLadder, ACompactTimeNeverCoversAPillOrADot) {
  const QSizeF size(363, 62);
  const struct {
    const char* what;
    std::shared_ptr<const LiveSnapshot> snapshot;
    double span;
    QString group;      // the group whose time is looked at
    bool shown;         // whether it has room beside its chips
  } cases[] = {
      {"three riders side by side push the last out of the peloton's pill",
       snap(1, {group("FRONT", 0, 3, 1000, 990), group("PELOTON", 20, 30, 800, 780, {"a", "b", "c"})},
            {rider("a", 1, 20, "PELOTON"), rider("b", 2, 20, "PELOTON"), rider("c", 3, 20.5, "PELOTON")}),
       60, "PELOTON", false},
      {"one rider inside the peloton's pill",
       snap(3, {group("FRONT", 0, 3, 1000, 990), group("PELOTON", 20, 30, 800, 780, {"a"})},
            {rider("a", 1, 20, "PELOTON")}),
       60, "PELOTON", true},
      {"a dropped rider's pill just behind another's",
       snap(2, {group("FRONT", 0, 3, 1000, 990), group("DROPPED1", 66, 1, 300, 300), group("DROPPED2", 70, 1, 260, 260)}),
       90, "DROPPED1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GapLadderInputs in = inputs(c.snapshot, c.span);
    in.compact = true;
    const GapLadderScene scene = GapLadderScene::build(in, size);
    // Everything a time must keep clear of, pills and team dots alike, is gathered as rectangles.
    // A dot is taken as the square around its circle, slightly stricter than the circle itself.
    QList<QRectF> chips;
    for (const auto& pill : scene.pills) chips << pill.rect;
    for (const auto& dot : scene.dots)
      chips << QRectF(dot.centre - QPointF(scene.dotRadius, scene.dotRadius),
                      QSizeF(2 * scene.dotRadius, 2 * scene.dotRadius));
    // This holds for each label in the scene, not just that of the group the case looks at.
    for (const auto& label : scene.labels)
      for (const QRectF& chip : chips) EXPECT_FALSE(label.rect.intersects(chip)) << label.gapText.toStdString();
    // Goes through the label's pill index to find the group's label; null means the time was left
    // out. The pointer leads into `scene.labels`, so it is good only while this scene lives.
    const auto of = [&](const QString& id) -> const GapLadderScene::Label* {
      for (const auto& label : scene.labels)
        if (scene.pills[label.pill].id == id) return &label;
      return nullptr;
    };
    const GapLadderScene::Label* label = of(c.group);
    ASSERT_EQ(label != nullptr, c.shown);
    // A missing label is the expected result where `shown` is false, and there is no position left
    // to check.
    if (!label) continue;
    EXPECT_NEAR(label->rect.right(), scene.pills[label->pill].rect.left() - 6, 1e-9) << "6 px left of its pill";
  }
}

TEST(GapLadder, PillsSpanHeadToTailAndSpreadTheOtherRiders) {
  // 100 m at 10 m/s: the tail trails the head by 10 s.
  const auto s = snap(1, {group("FRONT", 0, 1 + 2, 1000, 1000, {"a", "b"}), group("PELOTON", 20, 62, 800, 700)});
  const GapLadderScene scene = GapLadderScene::build(inputs(s), kSize);
  const double right = kSize.width() - 16, left = 8;
  // Gap in seconds to x at a span of 60: 20 s gives 584 − 192 = 392 and 30 s gives 584 − 288 =
  // 296.
  const auto xOf = [&](double g) { return right - g / 60 * (right - left); };
  ASSERT_EQ(scene.pills.size(), 2);
  const auto& front = scene.pills[0];
  EXPECT_DOUBLE_EQ(front.rect.width(), 22) << "a single point becomes a circle";
  // Team riders are drawn as dots of their own, so the group's size of 3 less its two rks leaves
  // one other rider.
  ASSERT_EQ(front.others.size(), 1);
  EXPECT_DOUBLE_EQ(front.others[0].x(), front.rect.center().x()) << "one other rider sits at the middle";
  const auto& peloton = scene.pills[1];
  // The pill reaches a radius of 11 past both ends: the tail at 30 s gives 296 − 11 = 285, the
  // head at 20 s gives 392 + 11 = 403.
  EXPECT_NEAR(peloton.rect.left(), xOf(30) - 11, 1e-9);
  EXPECT_NEAR(peloton.rect.right(), xOf(20) + 11, 1e-9);
  EXPECT_EQ(peloton.others.size(), 40) << "62 riders draw only 40 dots";
  // The dots run from tail to head, and the outermost ones sit on the centres of the pill's round
  // ends, so none sticks out.
  EXPECT_NEAR(peloton.others.first().x(), peloton.rect.left() + 11, 1e-9);
  EXPECT_NEAR(peloton.others.last().x(), peloton.rect.right() - 11, 1e-9);
}

TEST(GapLadder, TeamRidersOnTheSameGapStandSideBySide) {
  const auto s = snap(1, {group("FRONT", 0, 5, 1000, 990, {"a", "b", "c"})},
                      {rider("a", 1, 10, "FRONT"), rider("b", 2, 10, "FRONT"), rider("c", 3, std::nullopt, "FRONT")});
  GapLadderInputs in = inputs(s);
  in.selectedRk = "b";
  const GapLadderScene scene = GapLadderScene::build(in, kSize);
  ASSERT_EQ(scene.dots.size(), 2) << "a rider without a gap has no dot";
  // Both riders are 10 s back, at x = 584 − 96 = 488. The first keeps that place and the second
  // moves 21 px towards the tail, to 467.
  EXPECT_DOUBLE_EQ(scene.dots[1].centre.x(), scene.dots[0].centre.x() - 21);
  EXPECT_EQ(scene.dots[0].ring, QorColors::primary());
  EXPECT_EQ(scene.dots[1].ring, QorColors::accent());
  EXPECT_EQ(scene.dots[1].ringWidth, 3);
  EXPECT_EQ(scene.dots[0].slot, "1");
}

TEST(GapLadder, NewGroupsFadeInAndEveryoneGlidesFromThePreviousSnapshot) {
  const auto before = snap(1, {group("FRONT", 0, 5, 1000, 990, {"a"})}, {rider("a", 1, 0, "FRONT")});
  const auto now = snap(2, {group("FRONT", 0, 3, 1020, 1010, {}), group("CHASE1", 10, 2, 900, 900, {"a"})},
                        {rider("a", 1, 10, "CHASE1")});
  GapLadderInputs in = inputs(now);
  in.previous = before;
  in.animate = true;
  // Half of the 400 ms a glide takes, hence the ease at 0.5 below. That value comes from the
  // ladder's own function, so the test checks what the ease is applied to and not the shape of the
  // curve.
  in.sinceSnapshotMs = 200;
  const double e = gapLadderEase(0.5);
  const GapLadderScene mid = GapLadderScene::build(in, kSize);
  ASSERT_EQ(mid.pills.size(), 2);
  EXPECT_EQ(mid.pills[0].opacity, 1.0);
  EXPECT_DOUBLE_EQ(mid.pills[1].opacity, e) << "new in this snapshot";
  const double right = kSize.width() - 16, left = 8;
  // The rider's gap goes from 0 to 10 s, so it stands at 10·e now. The dot follows the rider by
  // rk, although the rider changed from FRONT to CHASE1 in between.
  EXPECT_NEAR(mid.dots[0].centre.x(), right - 10 * e / 60 * (right - left), 1e-9);

  in.sinceSnapshotMs = 400;
  EXPECT_EQ(GapLadderScene::build(in, kSize).pills[1].opacity, 1.0);
  // Back to the middle of the glide: at 400 ms the opacity would be 1 anyway and the next two
  // checks would prove nothing.
  in.sinceSnapshotMs = 200;
  in.previous = std::make_shared<LiveSnapshot>();
  EXPECT_EQ(GapLadderScene::build(in, kSize).pills[1].opacity, 1.0) << "nothing fades after an empty snapshot";
  in.previous = before;
  in.animate = false;
  EXPECT_EQ(GapLadderScene::build(in, kSize).pills[1].opacity, 1.0) << "no motion: already there";
}

TEST(GapLadder, AGroupEasesFromItsNamesakeElseFromTheOneSharingMostRidersAndRoad) {
  const QList<LiveGroup> previous = {group("FRONT", 0, 5, 1000, 990, {"a"}),
                                     group("CHASE1", 20, 5, 800, 780, {"b", "c"}),
                                     group("PELOTON", 40, 40, 600, 500, {"d"})};
  // The same id settles it before riders or road are compared.
  EXPECT_EQ(gapLadderParentOf(group("PELOTON", 30, 40, 600, 500), previous), 2);
  // Rider b was in CHASE1, and the stretch from 785 to 790 m lies within its 780 to 800.
  EXPECT_EQ(gapLadderParentOf(group("GROUP4", 30, 4, 790, 785, {"b"}), previous), 1) << "a shared rider and road";
  // The road overlaps only PELOTON, by the 10 m from 590 to 600, but rider a came from FRONT, and
  // that one rider decides.
  EXPECT_EQ(gapLadderParentOf(group("GROUP4", 30, 4, 610, 590, {"a"}), previous), 0) << "riders weigh more than road";
  EXPECT_EQ(gapLadderParentOf(group("GROUP4", 30, 4, 10, 5), previous), 0) << "the first at no score";
  EXPECT_EQ(gapLadderParentOf(group("GROUP4", 30, 4, 10, 5), {}), std::nullopt);
}

}  // namespace
}  // namespace qor
