#include "app/core/honours/cabinet/cabinet_camera.h"
#include "app/core/honours/cabinet/cabinet_navigation.h"
#include "app/core/honours/cabinet/cabinet_tilt.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

// A bay of 1 x 1.6 m with the given slot rows.
CabinetMeta metaWith(QList<QList<QPointF>> slots) {
  CabinetMeta m;
  m.baySize = QSizeF(100, 160);
  m.pxPerM = 100;
  m.capWidthM = 0.1;
  m.slots = std::move(slots);
  return m;
}

QList<TrophyStack> stacks(int n) {
  QList<TrophyStack> out;
  for (int i = 0; i < n; ++i) {
    Trophy t;
    t.id = QStringLiteral("t%1").arg(i + 1);
    out.append(TrophyStack{{t}});
  }
  return out;
}

TEST(CabinetPose, CopiesAndBlends) {
  const CabinetPose a{1, 2, 1, 0, 0};
  const CabinetPose b{3, 0, 2, 0.1, -0.1};
  EXPECT_EQ(a.copyWith({.zoom = 2.0, .lookY = 0.5}), (CabinetPose{1, 2, 2, 0, 0.5}));
  EXPECT_EQ(a.lerp(b, 0.5), (CabinetPose{2, 1, 1.5, 0.05, -0.05}));
  EXPECT_EQ(a.lerp(b, 0), a);
  EXPECT_EQ(qHash(a), qHash(CabinetPose{1, 2, 1, 0, 0}));
  EXPECT_NE(a, a.copyWith({.lookX = 0.01}));
}

TEST(CabinetCamera, ProjectsWithDepthOnlyInPerspective) {
  const CabinetMeta meta = metaWith({{{0.5, 0.5}}});
  CabinetCamera cam{meta, QSizeF(800, 408), CabinetPose{1, 0.8, 1, 0.1, 0.05}, true};
  EXPECT_DOUBLE_EQ(cam.scale(), 408 / (1.6 * 1.02));  // 250 px a metre
  EXPECT_DOUBLE_EQ(cam.widthM(), 800 / 250.0);
  // The back wall at 3.2 / 3.46 of the shelves' scale, the glass at 3.2 / 2.98.
  EXPECT_DOUBLE_EQ(cam.g(0.26), 3.2 / 3.46);
  EXPECT_DOUBLE_EQ(cam.g(-0.22), 3.2 / 2.98);
  EXPECT_EQ(cam.eye(), QPointF(1.1, 0.85));
  EXPECT_EQ(cam.toScreen(QPointF(1.1, 0.85), 0.26), QPointF(400, 204));
  const QPointF p = cam.toScreen(QPointF(2.1, 0.85), 0);
  EXPECT_DOUBLE_EQ(p.x(), 650);
  EXPECT_DOUBLE_EQ(cam.rectOf(QRectF(1.1, 0.85, 1, 0.4), 0).width(), 250);
  EXPECT_NEAR(cam.yawAt(1.1 + 3.2), 45, 1e-9);

  // Under reduce motion: one scale at every depth, the look offsets ignored, no turn.
  cam.perspective = false;
  EXPECT_EQ(cam.g(0.26), 1);
  EXPECT_EQ(cam.g(-0.22), 1);
  EXPECT_EQ(cam.eye(), QPointF(1, 0.8));
  EXPECT_EQ(cam.yawAt(3), 0);
}

TEST(CabinetLayout, CountsBaysAndFillsTheLastRowFirst) {
  QList<QList<QPointF>> six{{{0.1, 0.3}, {0.3, 0.3}, {0.5, 0.3}}, {{0.1, 0.6}, {0.3, 0.6}, {0.5, 0.6}}};
  const CabinetMeta per6 = metaWith(six);
  EXPECT_EQ(cabinetBays(0, per6), 2);
  EXPECT_EQ(cabinetBays(12, per6), 2);
  EXPECT_EQ(cabinetBays(13, per6), 3);

  // Rows [[a, b], [c, d, e]] and six stacks.
  const QPointF a(0.1, 0.3), b(0.4, 0.3), c(0.2, 0.8), d(0.5, 0.8), e(0.8, 0.8);
  const CabinetMeta meta = metaWith({{a, b}, {c, d, e}});
  const QList<PlacedStack> placed = layoutStacks(stacks(6), meta);
  ASSERT_EQ(placed.size(), 6);
  const int rows[] = {1, 1, 1, 0, 0, 1};
  const QPointF at[] = {c, d, e, a, b, c + QPointF(1, 0)};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(placed[i].stack.id(), QStringLiteral("t%1").arg(i + 1));
    EXPECT_EQ(placed[i].row, rows[i]);
    EXPECT_NEAR(placed[i].at.x(), at[i].x(), 1e-12);
    EXPECT_NEAR(placed[i].at.y(), at[i].y() * 1.6, 1e-12);
  }
  // A meta without slots places nothing and does not hang.
  EXPECT_TRUE(layoutStacks(stacks(3), metaWith({{}, {}})).isEmpty());
  EXPECT_EQ(cabinetBays(3, metaWith({})), 2);
}

class CabinetBoundsTest : public ::testing::Test {
 protected:
  // 800 x 408 px at zoom 1: 250 px a metre, a view 3.2 m wide.
  CabinetBounds bounds{metaWith({{{0.5, 0.9}}}), QSizeF(800, 408), 1.0, 4};
};

TEST_F(CabinetBoundsTest, ClampsZoomHeightAndPan) {
  EXPECT_DOUBLE_EQ(bounds.cardH(), 228.48);
  const CabinetPose open = bounds.opening();
  EXPECT_DOUBLE_EQ(open.x, 1.6 - 0.15);
  EXPECT_DOUBLE_EQ(open.y, 0.8);

  // At the lowest zoom the camera is centred in height, whatever asked.
  EXPECT_DOUBLE_EQ(bounds.clamp({2, 0.1, 0.5, 0.3, 0.3}).y, 0.8);
  const CabinetPose far = bounds.clamp({99, 0.1, 9, 0.3, 0.3});
  EXPECT_DOUBLE_EQ(far.zoom, 2.6);
  EXPECT_EQ(far.lookX, 0);
  // Zoomed in, y moves within half the view height of either edge.
  const double half = 408 / (250 * 2.6) / 2;
  EXPECT_DOUBLE_EQ(far.y, half);
  // x within the pan limits of a camera at the incoming zoom (9: a 0.36 m wide view).
  EXPECT_DOUBLE_EQ(far.x, 4 - 3.2 / 9 / 2 + 0.15);
  // A view wider than the cabinet and 0.3 m keeps it centred.
  const CabinetBounds narrow{bounds.meta, bounds.size, 1.0, 2};
  EXPECT_DOUBLE_EQ(narrow.clamp({0, 0, 1, 0, 0}).x, 1);
  EXPECT_DOUBLE_EQ(narrow.clamp({5, 0, 1, 0, 0}).x, 1);
  EXPECT_DOUBLE_EQ(narrow.fling({1, 0.8, 1, 0, 0}, -5000).target, 1);
  // Non-finite input lands inside the limits.
  const CabinetPose nan = bounds.clamp({std::nan(""), std::nan(""), std::nan(""), 0, 0});
  EXPECT_DOUBLE_EQ(nan.zoom, 1.0);
  EXPECT_TRUE(std::isfinite(nan.x));
}

TEST_F(CabinetBoundsTest, ZoomKeepsThePointUnderTheFocus) {
  const CabinetPose start{2, 0.8, 1.2, 0, 0};
  const CabinetPose z = bounds.zoomed(start, QPointF(600, 250), 1.5);
  EXPECT_DOUBLE_EQ(z.zoom, 1.8);
  const auto shelfAt = [this](const CabinetPose& p, QPointF focal) {
    const double s = bounds.camera(p).scale();
    return QPointF(p.x + (focal.x() - 400) / s, p.y + (focal.y() - 204) / s);
  };
  const QPointF before = shelfAt(start, QPointF(600, 250));
  const QPointF after = shelfAt(z, QPointF(600, 250));
  EXPECT_NEAR(after.x(), before.x(), 1e-9);
  EXPECT_NEAR(after.y(), before.y(), 1e-9);
  EXPECT_DOUBLE_EQ(bounds.zoomed(start, {}, 100).zoom, 2.6);
  EXPECT_DOUBLE_EQ(bounds.zoomed(start, {}, 0.01).zoom, 1.0);
  EXPECT_EQ(bounds.zoomed(start, {}, std::nan("")), start);
}

TEST_F(CabinetBoundsTest, DragWheelAndFling) {
  // Pan limits 1.45 to 2.55 (a 3.2 m view of four bays).
  const CabinetPose at{1.8, 0.8, 1, 0, 0};
  EXPECT_DOUBLE_EQ(bounds.dragged(at, QPointF(-125, 0)).x, 2.3);  // the shelves follow the pointer
  EXPECT_DOUBLE_EQ(bounds.dragged(at, QPointF(-1000, 0)).x, 2.55);
  EXPECT_DOUBLE_EQ(bounds.wheeled(at, QPointF(0, 100)).x, 1.8 + 1.5 * 100 / 250.0);
  EXPECT_DOUBLE_EQ(bounds.wheeled(at, QPointF(-50, 10)).x, 1.8 - 1.5 * 50 / 250.0);
  const CabinetBounds::Fling f = bounds.fling(at, -100);
  EXPECT_DOUBLE_EQ(f.velocity, 0.4);
  EXPECT_NEAR(f.target, 1.8 + 0.396 * 0.4, 1e-3);
  EXPECT_DOUBLE_EQ(bounds.fling(at, -1e6).target, 4 - 1.6 + 0.15);
}

TEST_F(CabinetBoundsTest, FramesAStackBesideOrAboveTheCard) {
  const PlacedStack p{stacks(1)[0], 0, QPointF(2.5, 1.2)};
  const double s2 = bounds.camera({0, 0, 2.4, 0, 0}).scale();
  const CabinetPose wide = bounds.poseFor(p, 0.32);
  EXPECT_DOUBLE_EQ(wide.zoom, 2.4);
  EXPECT_DOUBLE_EQ(wide.x, 2.5 + 190 / s2);
  EXPECT_DOUBLE_EQ(wide.y, 1.2 - 0.45 * 0.32);
  const CabinetBounds phone{bounds.meta, QSizeF(400, 600), 1.0, 4};
  const double s2p = phone.camera({0, 0, 2.4, 0, 0}).scale();
  const CabinetPose narrow = phone.poseFor(p, 0.32);
  EXPECT_DOUBLE_EQ(narrow.x, 2.5);
  EXPECT_DOUBLE_EQ(narrow.y, 1.2 - 0.45 * 0.32 + 336 / 2 / s2p);
}

TEST_F(CabinetBoundsTest, KeyboardWalksRowsThenBays) {
  const QPointF a(0.1, 0.3), b(0.4, 0.3), c(0.2, 0.8), d(0.5, 0.8);
  const QList<PlacedStack> placed = layoutStacks(stacks(6), metaWith({{a, b}, {c, d}}));
  // Row 1 of both bays, left to right, then row 0.
  QStringList order;
  for (int i : CabinetBounds::keyOrder(placed)) order << placed[i].stack.id();
  EXPECT_EQ(order, (QStringList{"t1", "t2", "t5", "t6", "t3", "t4"}));
  const auto idAt = [&placed](std::optional<int> i) { return i ? placed[*i].stack.id() : QStringLiteral("none"); };
  EXPECT_EQ(idAt(CabinetBounds::keyStep(placed, std::nullopt, true)), "t1");
  EXPECT_EQ(idAt(CabinetBounds::keyStep(placed, std::nullopt, false)), "t1");
  EXPECT_EQ(idAt(CabinetBounds::keyStep(placed, QStringLiteral("t2"), true)), "t5");
  EXPECT_EQ(idAt(CabinetBounds::keyStep(placed, QStringLiteral("t4"), true)), "t4");  // stays on the last
  EXPECT_EQ(idAt(CabinetBounds::keyStep(placed, QStringLiteral("t1"), false)), "t1");
  EXPECT_EQ(idAt(CabinetBounds::keyStep({}, std::nullopt, true)), "none");
  // Pans only past half the view width less 0.3 m (3.2 m wide: 1.3 m).
  EXPECT_FALSE(bounds.keyPans({2, 0.8, 1, 0, 0}, 3.3));
  EXPECT_TRUE(bounds.keyPans({2, 0.8, 1, 0, 0}, 3.31));
}

TEST(CabinetHover, LooksUpToSixCentimetresAside) {
  EXPECT_EQ(cabinetHoverLook(QPointF(800, 0), QSizeF(800, 400)), QPointF(0.06, -0.03));
  EXPECT_EQ(cabinetHoverLook(QPointF(400, 200), QSizeF(800, 400)), QPointF(0, 0));
  EXPECT_EQ(cabinetHoverLook(QPointF(5, 5), QSizeF(0, 0)), QPointF());
}

TEST(CabinetTilt, CalibratesThenEasesTowardsTheLook) {
  CabinetTiltFilter f;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.next(QPointF(1, 2)), QPointF());
  // x 3 below the baseline asks for +0.04 (the most), approached by 15 % a sample.
  const QPointF first = f.next(QPointF(-2, 2));
  EXPECT_NEAR(first.x(), 0.006, 1e-12);
  const QPointF second = f.next(QPointF(-2, 5));  // y 3 above asks for +0.02
  EXPECT_NEAR(second.x(), 0.006 + 0.15 * (0.04 - 0.006), 1e-12);
  EXPECT_NEAR(second.y(), 0.003, 1e-12);
  EXPECT_EQ(f.next(QPointF(std::nan(""), 0)), second);  // a broken sample changes nothing
  // No platform supports tilt: no stream.
  EXPECT_EQ(cabinetTiltLook(), nullptr);
}

}  // namespace
}  // namespace qor
