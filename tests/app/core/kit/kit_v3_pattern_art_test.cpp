/*
 * Tests how a kit's options become pattern art, from the seeded random source and colour roles up
 * to finished pictures. Two kinds of art are covered: patterns that hand out a cached list of
 * coloured shapes, and patterns whose routine draws straight onto a painter. For the second kind,
 * record() runs a routine on a device that logs its primitives, so counts, pens and order can be
 * checked, while render() paints real pixels to compare. Several tests replay the random source
 * draw by draw, so a reordered or extra draw fails them even when the art still looks plausible.
 * The last test compares whole sheets with stored pictures.
 */
#include "app/core/kit/v3/kit_v3_pattern_art.h"

#include "app/core/kit/v3/kit_v3_colors.h"
#include "app/core/kit/v3/kit_v3_pattern_art_internal.h"
#include "tests/app/core/kit/golden_image.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

namespace qor {
namespace {

constexpr double kPi = std::numbers::pi;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

QColor rgb(QRgb v) {
  // fromRgb ignores the alpha byte and makes the colour opaque, so the six-digit values below need
  // no alpha.
  return QColor::fromRgb(v);
}

const QColor kGround = rgb(0x101820);
const QColor kPrimary = rgb(0xF2F2F2);
const QColor kSecond = rgb(0xD03030);
const QColor kThird = rgb(0x30A040);

// The list order is the role order: ground, primary, second, third. Asking for fewer colours drops
// roles from the end, so colours(2) is ground and primary.
QList<QColor> colours(int n) {
  const QList<QColor> all{kGround, kPrimary, kSecond, kThird};
  return all.mid(0, n);
}

// With the default three colours the second and third accents are the same colour. Tests that must
// tell them apart ask for four.
KitV3 kit(KitV3Pattern pattern, int nColours = 3, double density = 0.5, double scale = 1.0, int seed = 7,
          int angle = 0) {
  KitV3::Options o;
  o.density = density;
  o.scale = scale;
  o.seed = seed;
  o.angle = angle;
  return KitV3(pattern, colours(nColours), rgb(0xFFFFFF), o);
}

QString hex(const QColor& c) {
  return kitV3ColorToHex(c);
}

// ---------------------------------------------------------------------------
// A canvas that only writes down what it is asked to draw, with the pen and
// brush of each primitive, so that tests count the art's elements exactly.

struct Op {
  enum Kind { Path, Polygon, Polyline, Rects, Lines, Ellipse, Image } kind;
  int count = 1;  // rectangles, lines or points of the primitive
  QColor pen;     // invalid when there is no pen
  double penWidth = 0;
  QColor brush;  // invalid when there is no brush
  // Taken from the geometry alone: the pen's width does not widen it.
  QRectF bounds;  // in the canvas's coordinates
  QSize imageSize;
};

// Claims every engine feature so that QPainter passes primitives and state on unchanged instead of
// emulating them. Transforms therefore arrive as state, and the engine applies them itself when it
// logs bounds.
class RecordingEngine : public QPaintEngine {
 public:
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  QList<Op> ops;

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  // QPainter reports changes only, so the last pen, brush and transform are kept for the
  // primitives that follow. Reading a field whose dirty flag is not set would be wrong, hence the
  // three checks.
  void updateState(const QPaintEngineState& s) override {
    if (s.state() & DirtyPen) pen_ = s.pen();
    if (s.state() & DirtyBrush) brush_ = s.brush();
    if (s.state() & DirtyTransform) transform_ = s.transform();
  }
  void drawPath(const QPainterPath& path) override { add(Op::Path, 1, path.boundingRect()); }
  void drawPolygon(const QPointF* points, int n, PolygonDrawMode mode) override {
    // An open polyline and a closed polygon come through the same call and differ only in the
    // mode. Map roads are counted as Polyline, contour rings as Polygon.
    add(mode == PolylineMode ? Op::Polyline : Op::Polygon, n, QPolygonF(QList<QPointF>(points, points + n)).boundingRect());
  }
  // Converts to floating-point points and forwards, so both overloads log the same kind of entry.
  void drawPolygon(const QPoint* points, int n, PolygonDrawMode mode) override {
    QList<QPointF> pts;
    for (int i = 0; i < n; ++i) pts.append(points[i]);
    drawPolygon(pts.constData(), n, mode);
  }
  void drawRects(const QRectF* rects, int n) override {
    // One entry for each rectangle, even when the painter sends a batch, so the number of entries
    // is the number of squares drawn.
    for (int i = 0; i < n; ++i) add(Op::Rects, 1, rects[i]);
  }
  void drawRects(const QRect* rects, int n) override {
    for (int i = 0; i < n; ++i) add(Op::Rects, 1, QRectF(rects[i]));
  }
  void drawLines(const QLineF* lines, int n) override {
    QRectF b;
    // A line running left or up gives a rectangle of negative size; normalized() turns it round
    // before the union.
    for (int i = 0; i < n; ++i) b |= QRectF(lines[i].p1(), lines[i].p2()).normalized();
    // Unlike rectangles, a batch of lines stays one entry, with the number of lines in its count.
    // The map test relies on this for its grid.
    add(Op::Lines, n, b);
  }
  void drawLines(const QLine* lines, int n) override {
    for (int i = 0; i < n; ++i) {
      const QLineF l(lines[i]);
      drawLines(&l, 1);
    }
  }
  void drawEllipse(const QRectF& r) override { add(Op::Ellipse, 1, r); }
  void drawImage(const QRectF& r, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override {
    add(Op::Image, 1, r);
    // Keeps the size of the source image in pixels, which bounds cannot show: a small layer may be
    // stretched over a large area.
    ops.last().imageSize = image.size();
  }
  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { add(Op::Image, 1, r); }

 private:
  void add(Op::Kind kind, int count, const QRectF& bounds) {
    Op op;
    op.kind = kind;
    op.count = count;
    // Without a pen or brush the colour stays default constructed, which is invalid, so tests can
    // ask isValid() whether the primitive was stroked or filled.
    if (pen_.style() != Qt::NoPen) {
      op.pen = pen_.color();
      op.penWidth = pen_.widthF();
    }
    if (brush_.style() != Qt::NoBrush) op.brush = brush_.color();
    // mapRect gives the upright box around the result, so under a rotation it is larger than the
    // shape itself.
    op.bounds = transform_.mapRect(bounds);
    ops.append(op);
  }
  QPen pen_;
  QBrush brush_;
  QTransform transform_;
};

// A paint device of 512 by 640 pixels with no pixels behind it. It owns the engine, so the log can
// be read after painting ends.
class RecordingDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine; }
  // Mutable because paintEngine() is const but must hand out a pointer that QPainter can write
  // through.
  mutable RecordingEngine engine;

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return 512;
      case PdmHeight: return 640;
      // Agrees with the size in pixels at 96 dpi: 512 / 96 x 25.4 is about 135 mm, and 640 gives
      // about 169 mm.
      case PdmWidthMM: return 135;
      case PdmHeightMM: return 169;
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      // Qt expects this ratio multiplied by its fixed scale factor; for a ratio of 1 that is the
      // factor itself.
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      default: return QPaintDevice::metric(m);
    }
  }
};

// Records one routine on a canvas in design-frame units.
QList<Op> record(const std::function<void(QPainter&)>& paint, QTransform transform = {}) {
  RecordingDevice device;
  {
    // The inner block ends the painter before the log is read and before the device goes away; a
    // painter must not outlive its device.
    QPainter p(&device);
    p.setTransform(transform);
    paint(p);
  }
  return device.engine.ops;
}

// Counts entries, not their count fields: a polyline of nine points adds one.
int countOf(const QList<Op>& ops, Op::Kind kind) {
  int n = 0;
  for (const Op& op : ops) n += op.kind == kind ? 1 : 0;
  return n;
}

using Routine = void (*)(const KitV3PatternArt&, QPainter&);

// Fixes the last argument of paintTiedye at false, so that it fits the two-argument Routine type
// used in the table.
void tiedyeFull(const KitV3PatternArt& art, QPainter& p) {
  kitv3art::paintTiedye(art, p, false);
}

struct ScatterRoutine {
  KitV3Pattern pattern;
  Routine paint;
};
// The patterns drawn by a routine of their own. Their shapes() list is empty, which
// ShapeListsAreBuiltOnceAndRepeatable checks.
const ScatterRoutine kScattered[] = {
    {KitV3Pattern::contours, kitv3art::paintContours}, {KitV3Pattern::brush, kitv3art::paintBrush},
    {KitV3Pattern::speed, kitv3art::paintSpeed},       {KitV3Pattern::pixel, kitv3art::paintPixel},
    {KitV3Pattern::marble, kitv3art::paintMarble},     {KitV3Pattern::tiedye, tiedyeFull},
    {KitV3Pattern::stars, kitv3art::paintStars},       {KitV3Pattern::map, kitv3art::paintMap},
};

// The routine's art on the ground, at about the size of a kit preview.
QImage render(const KitV3PatternArt& art, Routine paint) {
  QImage image(256, 320, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The design frame is 240 units wide. At this scale the 320 pixels of height show 300 units.
  p.scale(256.0 / 240, 256.0 / 240);
  // The ground goes down first because the routines draw over it; the fill covers the overdraw
  // rectangle rather than just the frame.
  p.fillRect(kitv3art::kOverdraw, kitFill(art.ground()));
  paint(art, p);
  return image;
}

// ---------------------------------------------------------------------------

TEST(KitV3PatternArt, RandomSourceIsSeededBySeedAndPatternIndex) {
  // Saved kits keep their look only while this seed formula holds.
  for (KitV3Pattern pattern : {KitV3Pattern::plain, KitV3Pattern::splash, KitV3Pattern::map}) {
    for (int seed : {0, 7, 9999}) {
      KitV3Random fromArt = KitV3PatternArt(kit(pattern, 2, 0.5, 1, seed)).rng();
      // For example, brush has index 13, so seed 11 gives 11 x 31 + 13 x 7919 = 103288. With seed
      // 0 only the pattern term is left.
      KitV3Random expected(quint32(seed * 31 + int(pattern) * 7919));
      for (int i = 0; i < 5; ++i) ASSERT_EQ(fromArt.draw(), expected.draw()) << int(pattern) << " " << seed;
    }
  }
  // Every read starts afresh; patterns differ even with the same seed.
  const KitV3PatternArt art(kit(KitV3Pattern::camo));
  KitV3Random a = art.rng();
  KitV3Random b = art.rng();
  EXPECT_EQ(a.draw(), b.draw());
  // A set drops duplicates, so two patterns sharing a first draw would make it smaller than the
  // list of patterns.
  QSet<double> firstDraws;
  for (KitV3Pattern pattern : allKitV3Patterns()) firstDraws.insert(KitV3PatternArt(kit(pattern)).rng().draw());
  EXPECT_EQ(firstDraws.size(), allKitV3Patterns().size());
}

TEST(KitV3PatternArt, ColourRolesAndCycle) {
  struct Row {
    int colours;
    QColor c2, c3;
  };
  // Missing colours fall back down the list: with two, both accents are the primary; with three,
  // c3 repeats c2; with four, each has its own.
  const Row rows[] = {{2, kPrimary, kPrimary}, {3, kSecond, kSecond}, {4, kSecond, kThird}};
  for (const Row& r : rows) {
    const KitV3PatternArt art(kit(KitV3Pattern::plain, r.colours));
    EXPECT_EQ(hex(art.ground()), hex(kGround)) << r.colours;
    EXPECT_EQ(hex(art.primary()), hex(kPrimary)) << r.colours;
    EXPECT_EQ(hex(art.c2()), hex(r.c2)) << r.colours;
    EXPECT_EQ(hex(art.c3()), hex(r.c3)) << r.colours;
    const QColor cycle[] = {kPrimary, r.c2, r.c3};
    // The remainder of a negative number is negative in C++, so 3 is added before the second
    // remainder: -1 becomes 2, and cyc(-1) must be c3.
    for (int i = -3; i <= 6; ++i) EXPECT_EQ(hex(art.cyc(i)), hex(cycle[((i % 3) + 3) % 3])) << r.colours << " " << i;
  }
  // The cycle has three steps however many colours there are, and it leaves out the ground: step 3
  // is the primary again.
  EXPECT_EQ(hex(KitV3PatternArt(kit(KitV3Pattern::plain, 4)).cyc(3)), hex(kPrimary));
}

TEST(KitV3PatternArt, RoundCountTakesHalvesAwayFromZero) {
  struct Row {
    double v;
    int want;
  };
  // 0.25 x 10 is exactly 2.5 and goes to 3; -2.5 goes to -3. NaN and 1e300 have no int value and
  // converting them directly is undefined, so they must come out as 0 and INT_MAX.
  const Row rows[] = {{0.25 * 10, 3}, {2.49, 2}, {-2.5, -3}, {0.5 * 3, 2}, {0, 0}, {kNaN, 0}, {1e300, INT_MAX}};
  for (const Row& r : rows) EXPECT_EQ(KitV3PatternArt::roundCount(r.v), r.want) << r.v;
}

TEST(KitV3PatternArt, TurnedFrameAndUnrotateAgree) {
  // A point placed in the turned frame at its unrotated coordinates lands
  // back on itself on the page: what the measures ask is what was painted.
  const QPointF pivot(120, 133);
  const QPointF page(150, 60);
  for (double degrees : {0.0, 30.0, 90.0, 200.0, 359.0}) {
    const double radians = degrees * kPi / 180;
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    const QTransform before = p.worldTransform();
    QPointF landed;
    // The point is mapped inside the callback, since the turned transform is in force only there.
    // The check after it expects the old transform back.
    KitV3PatternArt::rotated(
        p, pivot, [&](QPainter& q) { landed = q.worldTransform().map(KitV3PatternArt::unrotate(page, pivot, radians)); },
        radians);
    EXPECT_NEAR(landed.x(), page.x(), 1e-9) << degrees;
    EXPECT_NEAR(landed.y(), page.y(), 1e-9) << degrees;
    EXPECT_EQ(p.worldTransform(), before) << degrees;
  }
  // Turning by a quarter: a point straight below the pivot lies on the
  // turned frame's x axis (y grows downwards, turns are clockwise).
  const QPointF q = KitV3PatternArt::unrotate({120, 143}, pivot, kPi / 2);
  EXPECT_NEAR(q.x(), 10, 1e-9);
  EXPECT_NEAR(q.y(), 0, 1e-9);
}

TEST(KitV3PatternArt, WobblyTakesOneDrawPerPointAndStaysNearItsRadius) {
  KitV3Random rng(42);
  const QPainterPath blob = KitV3PatternArt::wobbly(rng, {100, 100}, 16, 20, 0.32);
  // A second source with the same seed is moved on by 16 draws. If the next values agree, the blob
  // took exactly 16; one more or fewer would shift everything drawn after a blob.
  KitV3Random fresh(42);
  for (int i = 0; i < 16; ++i) fresh.draw();
  EXPECT_EQ(rng.draw(), fresh.draw());
  const QRectF b = blob.boundingRect();
  // Each point may leave the radius by 32 percent: 20 x 1.32 = 26.4, so the blob stays right of
  // 73.6 and left of 126.4.
  EXPECT_GE(b.left(), 100 - 20 * 1.32);
  EXPECT_LE(b.right(), 100 + 20 * 1.32);
  // Twice the smallest radius, 20 x 0.68 = 13.6, is 27.2; the factor 0.9 leaves some slack and
  // asks for more than 24.48.
  EXPECT_GT(b.width(), 2 * 20 * 0.68 * 0.9);
  EXPECT_TRUE(blob.contains(QPointF(100, 100)));
  // No points means an empty path, not a degenerate outline.
  EXPECT_TRUE(KitV3PatternArt::wobbly(rng, {0, 0}, 0, 10, 0.3).isEmpty());
}

// ---------------------------------------------------------------------------
// Shape lists

// A copy: the painter that owns the list goes away with the expression.
QList<KitV3PatternArt::Shape> shapesOf(const KitV3& k) {
  return KitV3PatternArt(k).shapes();
}

// Reads the half-open range from 'from' up to but not including 'to'; a negative 'to' stands for
// the end of the list.
QSet<QString> colourSet(const QList<KitV3PatternArt::Shape>& shapes, qsizetype from = 0, qsizetype to = -1) {
  QSet<QString> out;
  if (to < 0) to = shapes.size();
  for (qsizetype i = from; i < to; ++i) out.insert(hex(shapes[i].color));
  return out;
}

TEST(KitV3PatternArt, SplashCentresDropletsAndDots) {
  struct Row {
    double density;
    int colours;
    int centres;
    bool dots;
  };
  // 0.6 and 0.61 lie on either side of the step at which a fourth centre appears; 0.6 itself still
  // has three.
  const Row rows[] = {
      {0.6, 3, 3, false}, {0.61, 3, 4, true}, {0.0, 4, 3, true}, {1.0, 2, 4, false}, {0.6, 4, 3, true},
  };
  for (const Row& r : rows) {
    const KitV3PatternArt art(kit(KitV3Pattern::splash, r.colours, r.density));
    const int k = KitV3PatternArt::roundCount(r.density * 10);
    // Per splash: the blob, k + 4 droplets and a streak; three a centre.
    const int splashShapes = r.centres * 3 * (k + 6);
    const bool fourColours = r.colours == 4;
    const auto& shapes = art.shapes();
    ASSERT_EQ(shapes.size(), splashShapes + (fourColours ? 14 : 0)) << r.density << " " << r.colours;
    if (fourColours) {
      EXPECT_EQ(colourSet(shapes, splashShapes), QSet<QString>{hex(kThird)});
      for (qsizetype i = splashShapes; i < shapes.size(); ++i) {
        const QRectF b = shapes[i].path.boundingRect();
        // The dots are scattered over a field of 120 by 80 at (60, 150), and their outlines may
        // pass its edge by 2.2.
        EXPECT_TRUE(QRectF(60 - 2.2, 150 - 2.2, 120 + 4.4, 80 + 4.4).contains(b)) << i;
      }
    }
    const QSet<QString> splashColours = colourSet(shapes, 0, splashShapes);
    if (r.colours == 2) {
      EXPECT_EQ(splashColours, QSet<QString>{hex(kPrimary)});
    } else {
      EXPECT_EQ(splashColours, (QSet<QString>{hex(kPrimary), hex(kSecond)})) << r.density;
    }
  }
  // The fourth centre sits at the left side, weight 0.7: its first blob lies
  // within its jitter and radius of (40, 140).
  const KitV3PatternArt four(kit(KitV3Pattern::splash, 3, 0.7));
  // Skips the first three centres: at density 0.7 each splash has 7 + 6 = 13 shapes, with three
  // splashes a centre, so the fourth centre starts at index 117.
  const QRectF blob = four.shapes()[3 * 3 * 13].path.boundingRect();
  // The tolerance adds the jitter, 22 x 0.7 = 15.4, to the widest blob radius, 20 x 0.7 x 1.32 =
  // 18.48, which makes 33.88.
  EXPECT_NEAR(blob.center().x(), 40, 22 * 0.7 + 20 * 0.7 * 1.32);
  EXPECT_NEAR(blob.center().y(), 140, 14 * 0.7 + 20 * 0.7 * 1.32);
}

TEST(KitV3PatternArt, PanelsColoursFollowTheRoles) {
  struct Row {
    int colours;
    QList<QColor> want;
  };
  const QColor light = kitLighten(kGround, 0.10);
  const QColor dark = kitDarken(kGround, 0.18);
  // The list order is also the painting order: the two shades of the ground come first and the
  // role colours lie over them. With two colours the accents fall back to the primary.
  const Row rows[] = {
      {2, {light, dark, kPrimary, kPrimary, kPrimary, kPrimary}},
      {4, {light, dark, kPrimary, kSecond, kThird, kSecond}},
  };
  for (const Row& r : rows) {
    const QList<KitV3PatternArt::Shape> shapes = shapesOf(kit(KitV3Pattern::panels, r.colours));
    ASSERT_EQ(shapes.size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(hex(shapes[i].color), hex(r.want[i])) << r.colours << " " << i;
  }
  // The primary panel crosses the lower body from left to right.
  const QList<KitV3PatternArt::Shape> shapes = shapesOf(kit(KitV3Pattern::panels));
  // The body box starts at (56, 30) and measures 128 by 206. The two points are on its middle
  // line, x = 120, at about y = 166 and y = 71.
  EXPECT_TRUE(shapes[2].path.contains(QPointF(56 + 128 * 0.5, 30 + 206 * 0.66)));
  EXPECT_FALSE(shapes[2].path.contains(QPointF(56 + 128 * 0.5, 30 + 206 * 0.2)));
}

TEST(KitV3PatternArt, CamoLayersAndCounts) {
  struct Row {
    double density;
    int perLayer;
  };
  // A layer has 10 blobs at density 0 and gains 6 for each half step of density.
  const Row rows[] = {{0, 10}, {0.5, 16}, {1, 22}};
  for (const Row& r : rows) {
    const QList<KitV3PatternArt::Shape> shapes = shapesOf(kit(KitV3Pattern::camo, 3, r.density));
    ASSERT_EQ(shapes.size(), 3 * r.perLayer) << r.density;
    // With three colours c3 repeats c2, so the third layer has the second layer's colour. The
    // layers follow one another in the list, which lets a range of indices pick one out.
    const QColor layer[] = {kPrimary, kSecond, kSecond};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(colourSet(shapes, i * r.perLayer, (i + 1) * r.perLayer), QSet<QString>{hex(layer[i])});
  }
  const QList<KitV3PatternArt::Shape> two = shapesOf(kit(KitV3Pattern::camo, 2));
  EXPECT_EQ(colourSet(two), QSet<QString>{hex(kPrimary)});
  // Blob radii follow the scale.
  for (double scale : {0.5, 2.0}) {
    for (const auto& s : shapesOf(kit(KitV3Pattern::camo, 3, 0.5, scale)))
      EXPECT_LE(s.path.boundingRect().width(), 2 * 22 * scale * 1.45 + 1e-9) << scale;
  }
}

TEST(KitV3PatternArt, PolygonsMeshSizeAndTones) {
  struct Row {
    double scale;
    int cols, rows;
  };
  // The mesh has 10 / scale cells each way. Scale 0 is raised to 0.5 and gives 20, while NaN
  // counts as 1 and gives 10.
  const Row rows[] = {{0.5, 20, 20}, {1.0, 10, 10}, {2.0, 5, 5}, {0.0, 20, 20}, {kNaN, 10, 10}};
  for (const Row& r : rows) {
    const QList<KitV3PatternArt::Shape> shapes = shapesOf(kit(KitV3Pattern::polygons, 3, 0.5, r.scale));
    // Each cell is split into two triangles, so the finest mesh has 2 x 20 x 20 = 800.
    EXPECT_EQ(shapes.size(), 2 * r.cols * r.rows) << r.scale;
  }
  // Each triangle is the accent colour or a blend of ground and primary; the
  // blend leans to the primary towards the lower right.
  const QList<KitV3PatternArt::Shape> shapes = shapesOf(kit(KitV3Pattern::polygons, 3, 1.0, 1.0));
  int accents = 0;
  double lowRight = 0, upLeft = 0;
  int nLowRight = 0, nUpLeft = 0;
  for (const auto& s : shapes) {
    if (hex(s.color) == hex(kSecond)) {
      ++accents;
      continue;
    }
    // Blends of ground and primary: the red channel places it between them.
    const double t = (s.color.red() - kGround.red()) / double(kPrimary.red() - kGround.red());
    EXPECT_NEAR(s.color.blue(), kGround.blue() + t * (kPrimary.blue() - kGround.blue()), 1.5);
    const QPointF c = s.path.boundingRect().center();
    if (c.x() > 180 && c.y() > 200) lowRight += t, ++nLowRight;
    if (c.x() < 60 && c.y() < 60) upLeft += t, ++nUpLeft;
  }
  // Accents at 0.06 + 0.1 density of 200 triangles: about 32.
  EXPECT_GT(accents, 10);
  EXPECT_LT(accents, 60);
  // Guards the averages below against dividing by zero when no blended triangle lies in a corner.
  ASSERT_GT(nLowRight, 0);
  ASSERT_GT(nUpLeft, 0);
  EXPECT_GT(lowRight / nLowRight, 0.9);
  EXPECT_LT(upLeft / nUpLeft, 0.1);
}

TEST(KitV3PatternArt, WavesBandsCountsAndShape) {
  struct Row {
    double density;
    int bands;
  };
  // The counts fit 3 + 3 x density with halves rounded up: 0.5 gives 4.5 and so 5. NaN behaves
  // like density 0.5.
  const Row rows[] = {{0, 3}, {0.5, 5}, {1, 6}, {kNaN, 5}};
  for (const Row& r : rows) {
    const KitV3PatternArt art(kit(KitV3Pattern::waves, 4, r.density));
    EXPECT_EQ(art.waveCount(), r.bands) << r.density;
    const auto& shapes = art.shapes();
    ASSERT_EQ(shapes.size(), r.bands) << r.density;
    for (int i = 0; i < r.bands; ++i) EXPECT_EQ(hex(shapes[i].color), hex(art.cyc(i))) << i;
  }
  // A band starts on its wave line and reaches down to the overdraw bottom.
  const KitV3PatternArt art(kit(KitV3Pattern::waves, 3, 1.0, 1.0));
  for (int i = 0; i < 6; ++i) {
    // The first and last x lie outside the frame, which runs from 0 to 240, so the bands are also
    // checked in the overdraw.
    for (double x : {-38.0, 60.0, 120.0, 278.0}) {
      const double y = art.waveY(i, x);
      EXPECT_TRUE(art.shapes()[i].path.contains(QPointF(x, y + 1))) << i << " " << x;
      EXPECT_FALSE(art.shapes()[i].path.contains(QPointF(x, y - 1))) << i << " " << x;
      EXPECT_TRUE(art.shapes()[i].path.contains(QPointF(x, 288))) << i << " " << x;
    }
  }
  // Wave i sits 96 / n lower than the one before, with an amplitude of 7 x scale.
  EXPECT_NEAR(art.waveY(0, 0), 140, 1e-9);
  // With six waves the step is 96 / 6 = 16, so wave 2 lies 32 lower; at x = 0 its phase is 1.8.
  EXPECT_NEAR(art.waveY(2, 0), 140 + 32 + 7 * std::sin(1.8), 1e-9);
  const KitV3PatternArt wide(kit(KitV3Pattern::waves, 3, 0.0, 2.0));
  // Scale 2 doubles the amplitude to 14, and x = 45 is a quarter period, where the sine is 1.
  // Since y grows downwards, 154 is the lowest point of the line.
  EXPECT_NEAR(wide.waveY(0, 45), 140 + 14 * std::sin(kPi / 2), 1e-9);
}

TEST(KitV3PatternArt, ShapeListsAreBuiltOnceAndRepeatable) {
  for (KitV3Pattern pattern : allKitV3Patterns()) {
    const KitV3PatternArt art(kit(pattern, 4));
    const auto& first = art.shapes();
    // Compares addresses: a second call must return the same cached list, not an equal one built
    // again.
    EXPECT_EQ(&first, &art.shapes()) << debugName(pattern).toStdString();
    const bool listed = pattern == KitV3Pattern::splash || pattern == KitV3Pattern::panels ||
                        pattern == KitV3Pattern::camo || pattern == KitV3Pattern::polygons ||
                        pattern == KitV3Pattern::waves;
    EXPECT_EQ(first.isEmpty(), !listed) << debugName(pattern).toStdString();
    const KitV3PatternArt again(kit(pattern, 4));
    // The sizes must agree before the loop, which indexes both lists by the first one's length.
    ASSERT_EQ(again.shapes().size(), first.size());
    for (qsizetype i = 0; i < first.size(); ++i) {
      EXPECT_EQ(again.shapes()[i].path, first[i].path);
      EXPECT_EQ(again.shapes()[i].color, first[i].color);
    }
  }
  // Another seed moves the art.
  EXPECT_NE(KitV3PatternArt(kit(KitV3Pattern::camo, 3, 0.5, 1, 1)).shapes()[0].path,
            KitV3PatternArt(kit(KitV3Pattern::camo, 3, 0.5, 1, 2)).shapes()[0].path);
}

// ---------------------------------------------------------------------------
// Scattered and stroked patterns

TEST(KitV3PatternArt, BrushStrokesCountsDrawsAndColours) {
  struct Row {
    double density;
    int strokes;
  };
  // The counts fit 2 + 3 x density with halves rounded up: 0.5 gives 3.5 and so 4.
  const Row rows[] = {{0, 2}, {0.5, 4}, {1, 5}};
  for (const Row& r : rows) {
    const KitV3PatternArt art(kit(KitV3Pattern::brush, 4, r.density, 1.5, 11));
    const auto strokes = art.brushStrokes();
    ASSERT_EQ(strokes.size(), r.strokes) << r.density;
    // Replays the art's own source, in which 13 is the index of the brush pattern.
    KitV3Random expected(quint32(11 * 31 + 13 * 7919));
    for (int i = 0; i < r.strokes; ++i) {
      // Position, slope and width must be drawn in this order for each stroke. Swapping two of
      // them would change this stroke, and an added draw would shift every later one.
      const double y = expected.rr(60, 230);
      const double slope = expected.rr(-0.45, 0.45);
      // At scale 1.5 the base width is 36, so strokes are between 28.8 and 46.8 wide.
      const double width = 24 * 1.5 * expected.rr(0.8, 1.3);
      EXPECT_DOUBLE_EQ(strokes[i].y, y);
      EXPECT_DOUBLE_EQ(strokes[i].slope, slope);
      EXPECT_DOUBLE_EQ(strokes[i].width, width);
      // The colour follows the stroke's number and takes no draw.
      EXPECT_EQ(hex(strokes[i].color), hex(art.cyc(i)));
    }
  }
}

TEST(KitV3PatternArt, BristlesComeFromTheirOwnSourceInOrder) {
  // The bristles read a second source seeded by the seed alone: start, end,
  // bend, opacity, width, bristle after bristle.
  for (int seed : {0, 11, 9999}) {
    const KitV3PatternArt art(kit(KitV3Pattern::brush, 3, 0.0, 1.0, seed));
    const auto strokes = art.brushStrokes();
    const QList<Op> ops = record([&](QPainter& p) { kitv3art::paintBrush(art, p); });
    // Density 0 gives two strokes of 26 bristles, one path each.
    ASSERT_EQ(ops.size(), 2 * 26);
    // Kept apart from the stroke source, so the number of strokes does not change the bristle
    // values: seed 11 gives 11 x 13 + 5 = 148.
    KitV3Random bristles(quint32(seed * 13 + 5));
    for (int i = 0; i < 2 * 26; ++i) {
      const double x0 = bristles.rr(-30, 10);
      // The end is measured back from 270, so a larger draw makes a shorter bristle; it falls
      // between 230 and 270.
      const double x1 = 270 - 40 * bristles.draw();
      // The bend is not checked, but its draw must still be taken or the opacity and width below
      // would read the wrong values.
      bristles.draw();
      const double opacity = bristles.rr(0.55, 1);
      const double width = bristles.rr(1.2, 3.6);
      EXPECT_NEAR(ops[i].bounds.left(), x0, 1e-6) << seed << " " << i;
      EXPECT_NEAR(ops[i].bounds.right(), x1, 1e-6) << seed << " " << i;
      // The opacity travels in the pen's alpha. The tolerance covers the coarser steps in which a
      // colour stores it.
      EXPECT_NEAR(ops[i].pen.alphaF(), opacity, 0.01) << seed << " " << i;
      EXPECT_DOUBLE_EQ(ops[i].penWidth, width);
      // Bristles come stroke by stroke, so entries 0 to 25 belong to stroke 0 and 26 to 51 to
      // stroke 1.
      EXPECT_EQ(hex(ops[i].pen), hex(strokes[i / 26].color));
    }
  }
}

TEST(KitV3PatternArt, ScatteredCountsFollowDensity) {
  // Density 0 still draws; density 1 draws the most.
  struct Row {
    KitV3Pattern pattern;
    Routine paint;
    Op::Kind kind;
    int atZero, atOne;
  };
  // Contours have two centres with 6 to 18 rings each, and the brush has 2 to 5 strokes of 26
  // bristles.
  const Row rows[] = {
      {KitV3Pattern::contours, kitv3art::paintContours, Op::Polygon, 2 * 6, 2 * 18},
      {KitV3Pattern::brush, kitv3art::paintBrush, Op::Path, 2 * 26, 5 * 26},
      {KitV3Pattern::speed, kitv3art::paintSpeed, Op::Polygon, 10, 46},
      // Two strokes a road: the road and its centre line.
      {KitV3Pattern::map, kitv3art::paintMap, Op::Polyline, 2 * 4, 2 * 10},
  };
  for (const Row& r : rows) {
    for (double density : {0.0, 1.0}) {
      const KitV3PatternArt art(kit(r.pattern, 3, density));
      const QList<Op> ops = record([&](QPainter& p) { r.paint(art, p); });
      EXPECT_EQ(countOf(ops, r.kind), density == 0 ? r.atZero : r.atOne) << int(r.pattern) << " " << density;
    }
  }
  // Stars: dots and sparkles together.
  for (double density : {0.0, 1.0}) {
    const KitV3PatternArt art(kit(KitV3Pattern::stars, 3, density));
    const QList<Op> ops = record([&](QPainter& p) { kitv3art::paintStars(art, p); });
    // Whether a star is a dot or a sparkle is left to chance, so only the sum of ellipses and
    // paths is fixed.
    EXPECT_EQ(countOf(ops, Op::Ellipse) + countOf(ops, Op::Path), density == 0 ? 25 : 115);
    EXPECT_GT(countOf(ops, Op::Path), 0);  // about one in eight is a sparkle
  }
}

TEST(KitV3PatternArt, ContoursMajorRingsAndMapLayers) {
  for (double density : {0.0, 1.0}) {
    const KitV3PatternArt art(kit(KitV3Pattern::contours, 3, density, 1.0));
    const QList<Op> ops = record([&](QPainter& p) { kitv3art::paintContours(art, p); });
    int major = 0;
    for (const Op& op : ops) {
      if (op.kind != Op::Polygon) continue;
      EXPECT_FALSE(op.brush.isValid());
      // The kit has three colours, so the accent differs from the primary and the pen colour alone
      // tells a major ring from a plain one.
      if (hex(op.pen) == hex(kSecond)) {
        ++major;
        EXPECT_DOUBLE_EQ(op.penWidth, 2.2);
      } else {
        EXPECT_EQ(hex(op.pen), hex(kPrimary));
        EXPECT_DOUBLE_EQ(op.penWidth, 1.2);
      }
    }
    // Every fourth ring of each centre: 6 rings give one, 18 give four.
    EXPECT_EQ(major, density == 0 ? 2 : 8);
  }
  const KitV3PatternArt art(kit(KitV3Pattern::map, 3, 0.5));
  const QList<Op> ops = record([&](QPainter& p) { kitv3art::paintMap(art, p); });
  ASSERT_GE(ops.size(), 3);
  // The grid first (33 lines each way), then the river, then the roads.
  EXPECT_EQ(ops[0].kind, Op::Lines);
  // All grid lines go to the painter in one call, hence a single entry with a count of 66.
  EXPECT_EQ(ops[0].count, 2 * 33);
  EXPECT_EQ(ops[1].kind, Op::Path);
  EXPECT_EQ(hex(ops[1].pen), hex(kSecond));
  EXPECT_DOUBLE_EQ(ops[1].penWidth, 9);
  // A road is two entries, its primary stroke and then the centre line in the ground colour. The
  // line must come second, or the wider stroke would cover it.
  for (qsizetype i = 2; i < ops.size(); i += 2) {
    EXPECT_EQ(hex(ops[i].pen), hex(kPrimary));
    EXPECT_EQ(hex(ops[i + 1].pen), hex(kGround));
    EXPECT_EQ(ops[i].count, 9);  // a start and eight segments
  }
}

TEST(KitV3PatternArt, MarbleSwirlsVeinsAndBranches) {
  for (double density : {0.0, 1.0}) {
    for (int seed : {1, 2, 3}) {
      const KitV3PatternArt art(kit(KitV3Pattern::marble, 3, density, 1.0, seed));
      const QList<Op> ops = record([&](QPainter& p) { kitv3art::paintMarble(art, p); });
      // Marble has 6 veins at density 0 and 16 at density 1.
      const int veins = density == 0 ? 6 : 16;
      int cores = 0;
      for (const Op& op : ops) {
        if (op.kind != Op::Lines) continue;
        ++cores;
        EXPECT_EQ(hex(op.pen), hex(kSecond));
        EXPECT_LE(op.penWidth, 3.2);
      }
      // 24 segments a vein, 6 a branch; branches never branch again.
      EXPECT_GE(cores, veins * 24) << density << " " << seed;
      EXPECT_EQ((cores - veins * 24) % 6, 0) << density << " " << seed;
      // One blurred layer of all swirls first; then each segment's glow,
      // blurred on its own, right before its core (a glow wholly off the
      // canvas is left out).
      ASSERT_FALSE(ops.isEmpty());
      EXPECT_EQ(ops.first().kind, Op::Image);
      int glows = 0;
      for (qsizetype i = 1; i < ops.size(); ++i) {
        if (ops[i].kind != Op::Image) continue;
        ++glows;
        ASSERT_LT(i + 1, ops.size());
        EXPECT_EQ(ops[i + 1].kind, Op::Lines) << "a glow, then its core";
      }
      EXPECT_LE(glows, cores);
      // Glows may be missing off the canvas, but if fewer than about half the segments had one,
      // too much would have been left out.
      EXPECT_GT(glows, cores / 2) << density << " " << seed;
    }
  }
}

TEST(KitV3PatternArt, PixelRowsBeginByDensity) {
  struct Row {
    double density;
    double firstFilled;  // the lowest row centre that may hold squares
  };
  // The body starts at 30 and is 206 high, so squares begin at about 205.1 for density 0 and at
  // 60.9 for density 1.
  const Row rows[] = {{0, 30 + 0.85 * 206}, {1, 30 + 0.15 * 206}};
  for (const Row& r : rows) {
    const KitV3PatternArt art(kit(KitV3Pattern::pixel, 3, r.density, 1.0));
    const QList<Op> ops = record([&](QPainter& p) { kitv3art::paintPixel(art, p); });
    ASSERT_GT(ops.size(), 0);
    for (const Op& op : ops) {
      ASSERT_EQ(op.kind, Op::Rects);
      EXPECT_GT(op.bounds.center().y(), r.firstFilled - 0.5) << r.density;
      // The squares are 8.3 wide on a grid of 8, so neighbours overlap by 0.3 and no ground shows
      // between them.
      EXPECT_NEAR(op.bounds.width(), 8.3, 1e-9);
    }
  }
  // At density 1 every cell of the rows from 0.55 of the body down is full.
  const KitV3PatternArt art(kit(KitV3Pattern::pixel, 3, 1.0, 1.0));
  const QList<Op> ops = record([&](QPainter& p) { kitv3art::paintPixel(art, p); });
  int low = 0;
  // Counts from 0.6 rather than 0.55 of the body: the difference is 10.3 units, more than one row,
  // so the row at the edge cannot upset the count.
  for (const Op& op : ops) low += op.bounds.top() >= 30 + 0.6 * 206 ? 1 : 0;
  int cellsLow = 0;
  // Rows start at -40 in steps of 8. Those with their top at or below 153.6 are rows 25 to 41,
  // which makes 17 rows of 40 squares, 680 in all.
  for (int row = 0; -40 + row * 8 < 290; ++row)
    if (-40 + row * 8 >= 30 + 0.6 * 206) cellsLow += 40;
  EXPECT_EQ(low, cellsLow);
}

TEST(KitV3PatternArt, ScatteredArtIsDeterministicAndFollowsTheSeed) {
  for (const ScatterRoutine& s : kScattered) {
    // A density, seed and angle away from the defaults, so that a routine which kept state between
    // runs or lost an option has more chances to show it.
    const KitV3 a = kit(s.pattern, 3, 0.7, 1.0, 5, 30);
    const QImage first = render(KitV3PatternArt(a), s.paint);
    EXPECT_EQ(first, render(KitV3PatternArt(a), s.paint)) << int(s.pattern);
    const QImage otherSeed = render(KitV3PatternArt(kit(s.pattern, 3, 0.7, 1.0, 6, 30)), s.paint);
    if (s.pattern == KitV3Pattern::tiedye || s.pattern == KitV3Pattern::pixel) {
      // Tie-dye draws nothing at random; pixel waits for its row chances.
      if (s.pattern == KitV3Pattern::tiedye) {
        EXPECT_EQ(first, otherSeed);
      }
    } else {
      EXPECT_NE(first, otherSeed) << int(s.pattern);
    }
  }
}

TEST(KitV3PatternArt, WithTwoColoursEverySecondColourElementIsPrimary) {
  for (const ScatterRoutine& s : kScattered) {
    const KitV3PatternArt art(kit(s.pattern, 2, 1.0));
    // What is drawn into a blurred layer reaches the log as one image, so this checks the pens and
    // brushes used on the canvas itself.
    for (const Op& op : record([&](QPainter& p) { s.paint(art, p); })) {
      if (op.pen.isValid()) {
        EXPECT_NE(hex(op.pen), hex(kSecond)) << int(s.pattern);
      }
      if (op.brush.isValid()) {
        EXPECT_NE(hex(op.brush), hex(kSecond)) << int(s.pattern);
      }
    }
  }
}

TEST(KitV3PatternArt, HostileKitsAreSanitisedAndStillPaint) {
  // Stored kits are not clamped: scale 0 or NaN would step loops by zero
  // and divide by zero; one colour would read past the list.
  struct Row {
    double scale, density;
    int seed, angle, colours;
  };
  // Mixes zero, negative, infinite and NaN numbers with angles outside a full turn, extreme seeds
  // and a list holding just the ground.
  const Row rows[] = {
      {0, kNaN, -5, 400, 1},
      {kNaN, -3, 99999, -30, 2},
      {-1, 1e9, INT_MAX, INT_MIN, 2},
      {std::numeric_limits<double>::infinity(), 0.5, 3, 0, 1},
  };
  for (const Row& r : rows) {
    for (KitV3Pattern pattern : allKitV3Patterns()) {
      KitV3::Options o;
      o.scale = r.scale;
      o.density = r.density;
      o.seed = r.seed;
      o.angle = r.angle;
      const KitV3PatternArt art(KitV3(pattern, colours(r.colours), rgb(0xFFFFFF), o));
      // kit() returns the cleaned options, not the ones passed in: scale within 0.5 to 2, density
      // within 0 to 1, and at least two colours.
      EXPECT_GE(art.kit().scale(), 0.5);
      EXPECT_LE(art.kit().scale(), 2.0);
      EXPECT_GE(art.kit().density(), 0.0);
      EXPECT_LE(art.kit().density(), 1.0);
      EXPECT_GE(art.kit().colors().size(), 2);
      // 800 is the polygon mesh at the smallest scale, 2 x 20 x 20. A scale of 0 that got through
      // would ask for far more.
      EXPECT_LE(art.shapes().size(), 800);
      for (const auto& s : art.shapes()) EXPECT_TRUE(s.path.boundingRect().isValid() || s.path.isEmpty());
      // Asked of every pattern, not just waves, so the wave measures must stay finite for any kit.
      EXPECT_TRUE(std::isfinite(art.waveY(art.waveCount() - 1, 100)));
      QImage image(64, 80, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      {
        QPainter p(&image);
        // 64 / 240 equals 80 / 300, so the image shows the whole design frame.
        p.scale(64.0 / 240, 64.0 / 240);
        art.paint(p, false);
        for (const ScatterRoutine& s : kScattered)
          if (s.pattern == pattern) s.paint(art, p);
      }
      // The ground covers the frame, whatever the kit.
      EXPECT_EQ(qAlpha(image.pixel(32, 40)), 255) << int(pattern);
    }
  }
  // Two colours and scale 0: the art is painted at the smallest scale.
  KitV3::Options o;
  o.scale = 0;
  o.density = kNaN;
  for (const ScatterRoutine& s : kScattered) {
    const KitV3PatternArt hostile(KitV3(s.pattern, colours(2), rgb(0xFFFFFF), o));
    KitV3::Options small;
    small.scale = 0.5;
    const KitV3PatternArt smallest(KitV3(s.pattern, colours(2), rgb(0xFFFFFF), small));
    const QImage image = render(hostile, s.paint);
    // The two kits differ in scale, 0 against 0.5, and in density, NaN against the default. Equal
    // pictures mean both were replaced by those values.
    EXPECT_EQ(image, render(smallest, s.paint)) << int(s.pattern);
    // Compares with bare ground, since two pictures without any art would also have passed the
    // check above.
    EXPECT_NE(image, render(KitV3PatternArt(KitV3(KitV3Pattern::plain, colours(2), rgb(0xFFFFFF), small)),
                            [](const KitV3PatternArt&, QPainter&) {}))
        << int(s.pattern);
  }
}

TEST(KitV3PatternArt, TiedyeChangesWithScaleAndTinyOnly) {
  auto paint = [](const KitV3PatternArt& art, bool tiny) {
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer, the
    // type to which tiedyeFull decays.
    return render(art, tiny ? +[](const KitV3PatternArt& a, QPainter& p) { kitv3art::paintTiedye(a, p, true); }
                            : tiedyeFull);
  };
  const KitV3PatternArt art(kit(KitV3Pattern::tiedye, 3, 0.5, 1.0, 1));
  const QImage full = paint(art, false);
  // Density, seed and angle all differ here and the picture must not; the next two checks show
  // that tiny and scale do matter.
  EXPECT_EQ(full, paint(KitV3PatternArt(kit(KitV3Pattern::tiedye, 3, 0.1, 1.0, 4000, 90)), false));
  EXPECT_NE(full, paint(art, true));
  EXPECT_NE(full, paint(KitV3PatternArt(kit(KitV3Pattern::tiedye, 3, 0.5, 1.5, 1)), false));
  // The six arms are blurred together.
  const QList<Op> ops = record([&](QPainter& p) { kitv3art::paintTiedye(art, p, false); });
  EXPECT_EQ(countOf(ops, Op::Image), 1);
}

// ---------------------------------------------------------------------------
// The blurred layer

TEST(KitV3PatternArt, BlurSpreadsAndKeepsCoverage) {
  // The lit pixel is 20 pixels, or ten sigmas, from each edge, so practically nothing of the blur
  // falls outside the image.
  QImage image(41, 41, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setPixel(20, 20, qRgba(255, 0, 0, 255));
  kitv3art::gaussianBlur(image, 2.0);
  double total = 0;
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 41; ++x) {
      const QRgb v = image.pixel(x, y);
      total += qAlpha(v);
      // In a premultiplied format no colour channel may exceed alpha; blurring the channels
      // differently would break this.
      EXPECT_LE(qRed(v), qAlpha(v));
      EXPECT_EQ(qGreen(v), 0);
    }
  EXPECT_NEAR(total, 255, 30);  // rounding of small tails
  EXPECT_GT(qAlpha(image.pixel(22, 20)), 0);
  // Both pixels are two steps from the centre, one across and one down, so the horizontal and
  // vertical passes must treat them alike.
  EXPECT_EQ(qAlpha(image.pixel(22, 20)), qAlpha(image.pixel(20, 22)));
  // The peak of a Gaussian with sigma 2 is about 255 / (2 x pi x 4), near 10, so 40 is a loose
  // limit that still fails if the pixel was not spread.
  EXPECT_LT(qAlpha(image.pixel(20, 20)), 40);
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST(KitV3PatternArt, BlurredLayerStaysSmallAndLandsWhereDrawn) {
  struct Row {
    double canvasScale;
    double sigma;
  };
  // 2.13 is about the device's 512 pixels over the 240 units of the frame. Scale 400 would need a
  // layer of 32 x 400 = 12800 pixels at sigma 2, so it tests the limit of 1024.
  const Row rows[] = {{0.4, 10}, {2.13, 2}, {2.13, 10}, {400, 2}, {400, 0.01}};
  for (const Row& r : rows) {
    const QRectF area(100, 100, 20, 20);
    const QList<Op> ops = record(
        [&](QPainter& p) {
          kitv3art::paintBlurred(p, r.sigma, area, [&](QPainter& q) { q.fillRect(area, Qt::red); });
        },
        QTransform::fromScale(r.canvasScale, r.canvasScale));
    // The fill inside the callback goes to the layer, so the canvas receives one image and no
    // rectangle.
    ASSERT_EQ(ops.size(), 1);
    ASSERT_EQ(ops[0].kind, Op::Image);
    EXPECT_LE(ops[0].imageSize.width(), 1024);
    EXPECT_LE(ops[0].imageSize.height(), 1024);
    // The layer covers the drawing with its blur margin, on the canvas.
    const QRectF want = QTransform::fromScale(r.canvasScale, r.canvasScale)
                            .mapRect(area.adjusted(-3 * r.sigma, -3 * r.sigma, 3 * r.sigma, 3 * r.sigma));
    // At scale 0.4 and sigma 10 the square from 100 to 120 grows by 30 on each side, to 70 to 150,
    // and must cover 28 to 60 on the canvas.
    EXPECT_TRUE(ops[0].bounds.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(want)) << r.canvasScale << " " << r.sigma;
  }
  // Outside the overdraw rectangle nothing is laid down.
  const QList<Op> none = record([](QPainter& p) {
    kitv3art::paintBlurred(p, 2, QRectF(1000, 1000, 10, 10), [](QPainter& q) { q.fillRect(QRectF(1000, 1000, 10, 10), Qt::red); });
  });
  // The drawing lies wholly outside, so not even an empty image may be sent.
  EXPECT_TRUE(none.isEmpty());
}

TEST(KitV3PatternArt, BlurredArtLeavesTheCanvasStateAsFound) {
  for (const ScatterRoutine& s : kScattered) {
    // Four colours, full density and an angle of 45 make the routines use their accents and turned
    // frames, where a missing restore would show.
    const KitV3PatternArt art(kit(s.pattern, 4, 1.0, 1.0, 3, 45));
    QImage image(64, 80, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.scale(0.3, 0.3);
    p.setClipRect(QRectF(0, 0, 200, 200));
    // Pen, brush, opacity, clip and transform all get values other than the defaults; a routine
    // that merely reset them would fail.
    p.setPen(QPen(Qt::blue, 3));
    p.setBrush(Qt::green);
    p.setOpacity(0.8);
    const QTransform t = p.worldTransform();
    s.paint(art, p);
    EXPECT_EQ(p.worldTransform(), t) << int(s.pattern);
    EXPECT_EQ(p.pen(), QPen(Qt::blue, 3)) << int(s.pattern);
    EXPECT_EQ(p.brush(), QBrush(Qt::green)) << int(s.pattern);
    EXPECT_DOUBLE_EQ(p.opacity(), 0.8);
    EXPECT_TRUE(p.hasClipping());
  }
}

// ---------------------------------------------------------------------------
// Stored pictures: any change to a draw, its order or the blur shows here.

TEST(KitV3PatternArtGolden, ShapeListsAndScatteredArtMatchTheStoredPictures) {
  const KitV3Pattern shapeLists[] = {KitV3Pattern::splash, KitV3Pattern::panels, KitV3Pattern::camo,
                                     KitV3Pattern::polygons, KitV3Pattern::waves};
  // The cells are 0.4 of the 240 by 300 frame.
  const QSize cell(96, 120);
  // Five shape lists and seven routines fill 12 of the 14 places in two rows, and the last two
  // stay white. Reordering either list moves the cells and so changes the stored pictures.
  constexpr int kColumns = 7;
  for (int seed : {7, 4242}) {
    QList<std::function<void(QPainter&)>> cells;
    const KitV3::Options base = [seed] {
      KitV3::Options o;
      o.seed = seed;
      o.angle = 25;
      o.density = 0.6;
      o.scale = 0.8;
      return o;
    }();
    for (KitV3Pattern pattern : shapeLists) {
      cells.append([pattern, base](QPainter& p) {
        const KitV3PatternArt art(KitV3(pattern, colours(4), rgb(0xFFFFFF), base));
        for (const auto& s : art.shapes()) p.fillPath(s.path, kitFill(s.color));
      });
    }
    for (const ScatterRoutine& r : kScattered) {
      // Pixel reads its row chances from the shared geometry, checked on its own.
      if (r.pattern == KitV3Pattern::pixel) continue;
      cells.append([r, base](QPainter& p) { r.paint(KitV3PatternArt(KitV3(r.pattern, colours(4), rgb(0xFFFFFF), base)), p); });
    }
    QImage sheet(kColumns * cell.width(), 2 * cell.height(), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    for (qsizetype i = 0; i < cells.size(); ++i) {
      p.save();
      p.translate(int(i % kColumns) * cell.width(), int(i / kColumns) * cell.height());
      // The clip is set in cell pixels, before the scale. It is needed because the ground and the
      // art reach past the frame and would run into the next cell.
      p.setClipRect(QRect(QPoint(0, 0), cell));
      p.scale(cell.width() / 240.0, cell.width() / 240.0);
      p.fillRect(kitv3art::kOverdraw, kGround);
      cells[i](p);
      p.restore();
    }
    // The painter has to finish with the sheet before it is compared.
    p.end();
    // There is one stored picture for each seed. An empty result means a match; otherwise the text
    // becomes the failure message.
    const QString diff = test::compareWithGolden(sheet, QStringLiteral("v3_pattern_art_seed%1").arg(seed));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

}  // namespace
}  // namespace qor
