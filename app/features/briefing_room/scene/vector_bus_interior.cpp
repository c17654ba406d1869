/*
 * Draws the cabin of a team bus from painter paths and gradients, with no image files. BusGeometry
 * turns a depth along the bus and a height on the wall into canvas points, and the windows,
 * lockers, galley and door are placed through it, so they share one perspective.
 * BusInteriorPainter::paint scales the canvas to the asked size and calls the parts in a fixed
 * order in which later ones cover earlier ones. The busdraw helpers supply text, crest, kit and
 * soft shapes; the hatch image in paintHatch is the one thing kept between paints.
 */
#include "app/features/briefing_room/scene/vector_bus_interior.h"

#include "app/core/kit/kit_painter.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/theme/qor_palette.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qor {

// ---- geometry ------------------------------------------------------------------

BusGeometry::Frame BusGeometry::at(double d) {
  // Depth 0 is the near end, the whole 1440 x 880 canvas; depth 1 is the bulkhead, from (330, 112)
  // to (1110, 690). Depth 0.5 gives (165, 56) to (1275, 785). The steps are linear in d, so a line
  // at a fixed height along a wall stays straight. The ceiling, floor and bulkhead repeat the
  // depth 1 numbers and must follow a change here.
  return {330 * d, 112 * d, 1440 - 330 * d, 880 - 190 * d};
}

// v runs from 0 at the ceiling edge to 1 at the floor edge: left(1, 0.5) is (330, 401).
QPointF BusGeometry::left(double d, double v) {
  const Frame f = at(d);
  return {f.left, f.top + v * (f.bottom - f.top)};
}

QPointF BusGeometry::right(double d, double v) {
  const Frame f = at(d);
  return {f.right, f.top + v * (f.bottom - f.top)};
}

QPointF BusGeometry::wallPoint(BusSide side, double d, double v) {
  return side == BusSide::left ? left(d, v) : right(d, v);
}

QFont BusTextStyle::font() const {
  QFont f(fontFamily);
  // A pixel size must be above 0, hence the floor of 1; fractions are rounded, so 12.4 draws as
  // 12.
  f.setPixelSize(std::max(1, int(std::lround(size))));
  f.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
  f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  f.setKerning(true);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// ---- shared drawing --------------------------------------------------------------

namespace busdraw {

// The corners go round the outline in order; swapping two neighbours would cross the sides.
QPainterPath quad(QPointF p1, QPointF p2, QPointF p3, QPointF p4) {
  QPainterPath path(p1);
  path.lineTo(p2);
  path.lineTo(p3);
  path.lineTo(p4);
  path.closeSubpath();
  return path;
}

QPainterPath wall(BusSide side, double top, double bottom, double d0, double d1) {
  auto w = [side](double d, double v) { return BusGeometry::wallPoint(side, d, v); };
  return quad(w(d0, top), w(d1, top), w(d1, bottom), w(d0, bottom));
}

// Measures with the same font that text() draws with, so widths taken here fit what appears.
double textWidth(const QString& text, const BusTextStyle& style) {
  return QFontMetricsF(style.font()).horizontalAdvance(text);
}

void text(QPainter& p, const QString& text, QPointF topCentre, const BusTextStyle& style) {
  if (text.isEmpty()) return;
  const QFont font = style.font();
  const QFontMetricsF metrics(font);
  const double w = metrics.horizontalAdvance(text);
  p.save();
  p.setFont(font);
  p.setPen(style.color);
  // drawText takes the baseline, so the ascent is added to turn the given top into one.
  p.drawText(QPointF(topCentre.x() - w / 2, topCentre.y() + metrics.ascent()), text);
  p.restore();
}

// The floor of 1.2 holds up to a width of 24; the bulkhead's 16 wide crest would otherwise get
// 0.8.
double crestLineWidth(double width) {
  return std::max(0.05 * width, 1.2);
}

// The shield is laid out in fractions of r, with its point at the bottom middle. The stroke is
// centred on the outline, so half its width lies outside r. An empty tag leaves a blank shield.
void paintCrest(QPainter& p, const QRectF& r, const BusPalette& palette, const QString& tag,
                const QString& fontFamily) {
  const double L = r.left(), T = r.top(), W = r.width(), H = r.height();
  QPainterPath path(QPointF(L + W / 2, T));
  path.lineTo(L + W, T + 0.14 * H);
  path.lineTo(L + W, T + 0.52 * H);
  path.quadTo(QPointF(L + W, T + 0.86 * H), QPointF(L + W / 2, T + H));
  path.quadTo(QPointF(L, T + 0.86 * H), QPointF(L, T + 0.52 * H));
  path.lineTo(L, T + 0.14 * H);
  path.closeSubpath();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(path, palette.primary());
  p.strokePath(path, QPen(palette.team(), crestLineWidth(W)));
  p.restore();
  text(p, tag, QPointF(L + W / 2, T + 0.26 * H),
       {.fontFamily = fontFamily, .size = std::round(0.3 * H), .weight = 800, .color = palette.team()});
}

// t is not clamped, and alpha is blended along with the colour.
QColor lerp(const QColor& a, const QColor& b, double t) {
  auto mix = [t](double x, double y) { return x + (y - x) * t; };
  QColor c;
  c.setRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())), float(mix(a.blueF(), b.blueF())),
            float(mix(a.alphaF(), b.alphaF())));
  return c;
}

namespace {

// One box blur pass of radius r along rows (or columns) of a premultiplied image.
void boxPass(QImage& image, int r, bool horizontal) {
  // Keeps a running sum, so the cost per pixel does not grow with r. The image must have 32-bit
  // pixels, as they are read as QRgb.
  if (r <= 0) return;
  const int w = image.width(), h = image.height();
  const int lines = horizontal ? h : w;
  const int length = horizontal ? w : h;
  std::vector<QRgb> line(static_cast<size_t>(length));
  const int window = 2 * r + 1;
  for (int l = 0; l < lines; ++l) {
    auto px = [&](int i) -> QRgb& {
      return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i] : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
    };
    // The line is copied first because the results overwrite the pixels that later sums still
    // need.
    for (int i = 0; i < length; ++i) line[size_t(i)] = px(i);
    int a = 0, rr = 0, g = 0, b = 0;
    auto add = [&](int i, int sign) {
      if (i < 0 || i >= length) return;  // beyond the edges is transparent
      const QRgb c = line[size_t(i)];
      a += sign * qAlpha(c);
      rr += sign * qRed(c);
      g += sign * qGreen(c);
      b += sign * qBlue(c);
    };
    for (int i = -r; i <= r; ++i) add(i, 1);
    for (int i = 0; i < length; ++i) {
      // Dividing by the full window at the edges too lets the art fade out there. With r = 1, the
      // values 0, 90, 0 become 30, 30, 30.
      px(i) = qRgba(rr / window, g / window, b / window, a / window);
      // Moves the window on for pixel i + 1: the oldest value leaves, the next one enters.
      add(i - r, -1);
      add(i + r + 1, 1);
    }
  }
}

// Three box blurs come close to a gaussian of sigma.
void gaussian(QImage& image, double sigma) {
  // Picks two neighbouring odd box sizes and how many of the three rounds use the smaller one. For
  // sigma 1.5 the ideal size is about 3.16, so the sizes are 3 and 5; m comes to 3, and all rounds
  // use size 3, a radius of 1.
  if (sigma <= 0.2) return;
  const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
  int lower = int(std::floor(ideal));
  // An odd size has a middle pixel, so the blur does not shift the picture.
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m = std::round((12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0));
  for (int i = 0; i < 3; ++i) {
    const int size = i < m ? lower : upper;
    const int r = std::max(0, (size - 1) / 2);
    boxPass(image, r, true);
    boxPass(image, r, false);
  }
}

}  // namespace

// Draws into a transparent layer, blurs that and puts it back in place. The callback works in the
// caller's coordinates and may be given either painter, so it must draw on its argument and not on
// a captured one.
void paintBlurred(QPainter& p, double sigma, const QRectF& bounds, const std::function<void(QPainter&)>& draw) {
  const QTransform world = p.worldTransform();
  // The mean scale of the transform: a stretch of 2 by 8 counts as 4.
  const double scale = std::sqrt(std::abs(world.determinant()));
  const double sigmaDevice = sigma * scale;
  // A blur too small to see, or a transform that flattens everything, is drawn directly.
  if (sigmaDevice < 0.3 || scale <= 0) {
    draw(p);
    return;
  }
  // Three sigmas of room for the soft edge, which would otherwise be cut off at the bounds.
  const QRectF padded = bounds.adjusted(-3 * sigma, -3 * sigma, 3 * sigma, 3 * sigma);
  const QRectF device = world.mapRect(padded);
  if (device.width() < 1 || device.height() < 1) return;
  // The blurred art is smooth: a layer coarse enough for a sigma of at most
  // 1.5 of its pixels (and at most 1024 a side) scales up without loss.
  double factor = std::min(1.0, 1.5 / sigmaDevice);
  factor = std::min(factor, 1024.0 / std::max(device.width(), device.height()));
  const QSize size(std::max(1, int(std::ceil(device.width() * factor))), std::max(1, int(std::ceil(device.height() * factor))));
  QImage layer(size, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter lp(&layer);
    lp.setRenderHint(QPainter::Antialiasing);
    QTransform t;
    // Uses the rounded layer size rather than factor, so the layer covers the device rectangle
    // exactly. The translation acts on points before the scale, and both after the world
    // transform.
    t.scale(size.width() / device.width(), size.height() / device.height());
    t.translate(-device.left(), -device.top());
    lp.setWorldTransform(world * t);
    draw(lp);
  }
  gaussian(layer, sigmaDevice * factor);
  p.save();
  // The target rectangle is already in device coordinates; the world transform would be applied
  // twice.
  p.resetTransform();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(device, layer);
  p.restore();
}

// Draws at the kit's nominal size, so the caller sets position and scale first; lockers treats the
// box as 96 x 120.
void paintKit(QPainter& p, const TeamIdentity& identity, const QString& fontFamily) {
  KitPainter kit;
  kit.rendition = customKitRendition(identity);
  kit.logos = {{KitLogoSlot::chest, KitLogoKind::crest}, {KitLogoSlot::sleeve, KitLogoKind::none},
               {KitLogoSlot::back, KitLogoKind::none}};
  kit.monogram = identity.tag().value_or(QString());
  kit.quality = KitQuality::shaded;
  kit.fontFamily = fontFamily;
  kit.side = KitSide::front;
  kit.lod = KitV3Lod::full;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  kit.paintNominal(p, KitV3Lod::full);
  p.restore();
}

}  // namespace busdraw

// ---- the cabin -------------------------------------------------------------------

namespace {

using busdraw::lerp;
using busdraw::quad;
using busdraw::wall;
using G = BusGeometry;

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// Leaves its pen on the painter, which is why code that fills ellipses or rounded boxes afterwards
// sets NoPen again.
void line(QPainter& p, QPointF a, QPointF b, const QColor& c, double width, Qt::PenCapStyle cap = Qt::FlatCap) {
  p.setPen(QPen(c, width, Qt::SolidLine, cap));
  p.drawLine(a, b);
}

void blurredLine(QPainter& p, QPointF a, QPointF b, const QColor& c, double width, double sigma) {
  // An upright or level line has a box without width or height; widening it by the line width
  // gives the blur an area to work on.
  busdraw::paintBlurred(p, sigma, QRectF(a, b).normalized().adjusted(-width, -width, width, width),
                        [&](QPainter& q) { line(q, a, b, c, width); });
}

void blurredEllipse(QPainter& p, QPointF centre, double w, double h, const QColor& c, double sigma) {
  const QRectF r(centre.x() - w / 2, centre.y() - h / 2, w, h);
  busdraw::paintBlurred(p, sigma, r, [&](QPainter& q) {
    q.setPen(Qt::NoPen);
    q.setBrush(c);
    q.drawEllipse(r);
  });
}

void fill(QPainter& p, const QPainterPath& path, const QBrush& brush) {
  p.fillPath(path, brush);
}

void outline(QPainter& p, const QPainterPath& path, const QColor& c, double width) {
  p.strokePath(path, QPen(c, width));
}

void ceiling(QPainter& p, const BusPalette& pal) {
  QLinearGradient g(0, 0, 0, 112);
  g.setColorAt(0, BusPalette::voidColor());
  g.setColorAt(1, BusPalette::ceiling());
  fill(p, quad({-40, -40}, {1480, -40}, {1110, 112}, {330, 112}), g);
  fill(p, quad({432, -10}, {1008, -10}, {626.4, 112}, {564, 112}), qorWithOpacity(BusPalette::panel(), 0.55));
  // u is the same share of the near and the far width, so the strip follows the perspective: 0.3
  // runs from x = 432 to 564. The glow goes down first and the sharp line on top.
  for (double u : {0.3, 0.7}) {
    const QPointF a(1440 * u, 0), b(330 + 780 * u, 112);
    blurredLine(p, a, b, qorWithOpacity(pal.team(), 0.35), 14, 10);
    line(p, a, b, lerp(pal.team(), kWhite, 0.35), 2.5);
  }
  // The lamps shrink with depth: f is about 0.86 for the nearest and 0.53 for the farthest.
  for (double d : {0.25, 0.55, 0.85}) {
    const G::Frame r = G::at(d);
    const double f = 1 - 0.55 * d;
    const QPointF c((r.left + r.right) / 2, r.top + 6 * (1 - d) + 8);
    p.setPen(Qt::NoPen);
    p.setBrush(qorWithOpacity(kWhite, 0.85));
    p.drawEllipse(c, 13 * f, 3.5 * f);
    blurredEllipse(p, c, 70 * f, 22 * f, qorWithOpacity(kWhite, 0.06), 12);
  }
}

void floorOf(QPainter& p, const BusPalette& pal) {
  QLinearGradient g(0, 690, 0, 880);
  g.setColorAt(0, BusPalette::voidColor());
  g.setColorAt(1, BusPalette::floor());
  fill(p, quad({330, 690}, {1110, 690}, {1480, 920}, {-40, 920}), g);
  // Eleven seams make twelve equal boards at both ends; seam 6 is upright at x = 720. The near
  // ends lie 40 below the canvas, so no end shows.
  for (int i = 1; i <= 11; ++i)
    line(p, {330 + 780.0 * i / 12, 690}, {1440.0 * i / 12, 920}, qorWithOpacity(kBlack, 0.25), 1);
  for (double u : {0.39, 0.61}) blurredLine(p, {1440 * u, 920}, {330 + 780 * u, 690}, qorWithOpacity(pal.team(), 0.28), 3, 3);
  blurredEllipse(p, {720, 760}, 520, 120, qorWithOpacity(kWhite, 0.035), 40);
}

void wallBase(QPainter& p, const BusPalette& pal, BusSide side) {
  const QPainterPath whole = wall(side, 0, 1, 0, 1);
  const QRectF b = whole.boundingRect();
  // The direction is swapped for the right wall, so on both sides the first colour is at the near
  // end.
  QLinearGradient g = side == BusSide::left ? QLinearGradient(b.left(), 0, b.right(), 0)
                                            : QLinearGradient(b.right(), 0, b.left(), 0);
  g.setColorAt(0, BusPalette::voidColor());
  g.setColorAt(1, BusPalette::panel());
  fill(p, whole, g);
  line(p, G::wallPoint(side, 0, 0.04), G::wallPoint(side, 1, 0.04), qorWithOpacity(pal.team(), 0.3), 2);
}

void window(QPainter& p, const BusPalette& pal, BusSide side) {
  // The pane ends at depth 0.46, ahead of the lockers at 0.54 and the galley at 0.56.
  const QPainterPath pane = wall(side, 0.22, 0.5, 0.04, 0.46);
  const QRectF box = pane.boundingRect();
  const double X = box.left(), Y = box.top(), Wb = box.width(), Hb = box.height();
  p.save();
  // The view is laid out in the upright box around the slanted pane, so it needs the clip to stay
  // inside.
  p.setClipPath(pane, Qt::IntersectClip);
  QLinearGradient sky(0, Y, 0, Y + Hb);
  sky.setColorAt(0, BusPalette::skyTop());
  sky.setColorAt(1, BusPalette::skyLow());
  p.fillRect(box, sky);
  for (int i = 0; i < 4; ++i) {
    const double x = X + (0.1 + 0.27 * i) * Wb;
    // Heights alternate between 0.26 and 0.32 of the box.
    const double b = (0.26 + 0.06 * (i % 2)) * Hb;
    QPainterPath tent(QPointF(x - 0.9 * b, Y + Hb));
    tent.lineTo(x - 0.6 * b, Y + Hb - 0.7 * b);
    tent.lineTo(x, Y + Hb - b);
    tent.lineTo(x + 0.6 * b, Y + Hb - 0.7 * b);
    tent.lineTo(x + 0.9 * b, Y + Hb);
    tent.closeSubpath();
    busdraw::paintBlurred(p, 5, tent.boundingRect(),
                          [&](QPainter& q) { q.fillPath(tent, qorWithOpacity(BusPalette::tent(), 0.55)); });
  }
  for (int j = 0; j < 9; ++j) {
    const double r = 3.5 + (j % 3);
    // The sine scatters the lights the same way on each paint, so they do not jump.
    const QPointF c(X + (0.05 + 0.11 * j) * Wb, Y + (0.55 + 0.08 * std::sin(1.3 * j)) * Hb);
    blurredEllipse(p, c, 2 * r, 2 * r, qorWithOpacity(BusPalette::bokeh(), 0.55), 3);
  }
  const QRectF flag(X + 0.62 * Wb, Y + 0.3 * Hb, 0.05 * Wb, 0.16 * Hb);
  busdraw::paintBlurred(p, 5, flag, [&](QPainter& q) { q.fillRect(flag, qorWithOpacity(pal.team(), 0.5)); });
  // A veil over the finished view, so it dims sky, tents and lights alike.
  p.fillRect(box, qorWithOpacity(BusPalette::voidColor(), 0.38));
  p.restore();
  // Drawn after the clip is lifted, so the outer half of the frame line is kept.
  outline(p, pane, BusPalette::seam(), 3);
  // Depth 0.25 is the middle of 0.04 and 0.46.
  line(p, G::wallPoint(side, 0.25, 0.22), G::wallPoint(side, 0.25, 0.5), BusPalette::seam(), 4);
}

}  // namespace

// Repeats the kit placement of lockers(), and the two must change together. The kit's slant lowers
// its right edge by half of drop, so its middle sits a quarter lower. Both ends of the result
// share the collar's x, so the line is upright.
QLineF BusInteriorPainter::railToCollar(int i, int n) {
  const auto [a, b] = lockerDepths(i, n);
  const double s = b - a, c = 0.06 * s;
  const G::Frame P = G::at(a + 2 * c), Q = G::at(b - 2 * c);
  const double ww = Q.left - P.left;
  const double y0 = P.top + 0.14 * (P.bottom - P.top);
  const double drop = Q.top + 0.14 * (Q.bottom - Q.top) - y0;
  // The collar: the top middle of the kit's box as the kit is drawn.
  const QPointF collar(P.left + ww / 2, drop * 0.5 / 2 + y0 + 4);
  // The rail from hang(d0) to hang(d1), at the collar's x.
  const auto hang = [](double d) {
    const G::Frame f = G::at(d);
    return QPointF(f.left, f.top + 0.12 * (f.bottom - f.top));
  };
  const QPointF r0 = hang(a + c), r1 = hang(b - c);
  // How far along the rail the collar's x lies; a rail without width uses its first end.
  const double t = r1.x() != r0.x() ? (collar.x() - r0.x()) / (r1.x() - r0.x()) : 0;
  return QLineF(QPointF(collar.x(), r0.y() + t * (r1.y() - r0.y())), collar);
}

namespace {

void lockers(QPainter& p, const BusInteriorPainter& in) {
  const int n = int(in.names.size());
  auto w = [](double d, double v) { return G::left(d, v); };
  auto hang = [](double d) {
    const G::Frame f = G::at(d);
    return QPointF(f.left, f.top + 0.12 * (f.bottom - f.top));
  };
  const BusTextStyle nameStyle{.fontFamily = in.fontFamily, .size = 12, .weight = 700, .letterSpacing = 0.5,
                               .color = BusPalette::text()};
  for (int i = 0; i < n; ++i) {
    const auto [a, b] = BusInteriorPainter::lockerDepths(i, n);
    // c is 6 % of the slot, left free on both sides, so neighbouring cavities stay 12 % of a slot
    // apart.
    const double s = b - a, c = 0.06 * s;
    const double d0 = a + c, d1 = b - c;
    const QPainterPath cavity = wall(BusSide::left, 0.07, 0.5, d0, d1);
    fill(p, cavity, BusPalette::voidColor());
    outline(p, cavity, BusPalette::seam(), 1.5);

    const G::Frame P = G::at(a + 2 * c), Q = G::at(b - 2 * c), R = G::at(a);
    const double ww = Q.left - P.left;
    const double y0 = P.top + 0.14 * (P.bottom - P.top);
    // A box of 96 x 120 seen at 0.42 of its width. With five lockers ww is about 22 and the height
    // about 66; with one, the second limit takes over at about 226 and keeps the kit inside the
    // cavity.
    const double hh = std::min(ww / 0.42 * 120 / 96, R.top + 0.46 * (R.bottom - R.top) - y0);
    const double drop = Q.top + 0.14 * (Q.bottom - Q.top) - y0;
    p.save();
    // Added to the canvas scale already set. The second value slants the kit downwards with depth,
    // by half of drop over its full width.
    p.setTransform(QTransform(ww / 96, drop * 0.5 / 96, 0, hh / 120, P.left, y0 + 4), true);
    busdraw::paintKit(p, in.identity, in.fontFamily);
    p.restore();

    // The rail and the kit below it; no hanger.
    line(p, hang(d0), hang(d1), BusPalette::metal(), 2);

    const double t0 = a + 1.5 * c, t1 = b - 1.5 * c;
    const QPainterPath plate = quad(w(t0, 0.515), w(t1, 0.515), w(t1, 0.555), w(t0, 0.555));
    fill(p, plate, BusPalette::panelEdge());
    fill(p, quad(w(t0, 0.548), w(t1, 0.548), w(t1, 0.555), w(t0, 0.555)), in.palette.team());

    const QString name = in.names[i].toUpper();
    const double tw = busdraw::textWidth(name, nameStyle);
    // An empty name has no width and leaves a blank plate.
    if (tw > 0) {
      const QRectF pb = plate.boundingRect();
      p.save();
      p.translate(pb.left() + 3, pb.top() + 1);
      // Slants the text along the wall; the floor of 1 keeps the division sound when many lockers
      // make ww tiny.
      p.setTransform(QTransform(1, drop / std::max(ww, 1.0), 0, 1, 0, 0), true);
      const double k = BusInteriorPainter::nameScale(pb, tw);
      p.scale(k, k);
      // Centring on half the text's width makes the name start at the plate's left margin.
      busdraw::text(p, name, QPointF(tw / 2, 0), nameStyle);
      p.restore();
    }

    for (const auto& [top, bottom] : {std::pair{0.6, 0.74}, std::pair{0.76, 0.92}}) {
      const QPainterPath door = quad(w(d0, top), w(d1, top), w(d1, bottom), w(d0, bottom));
      fill(p, door, BusPalette::panelLight());
      outline(p, door, BusPalette::seam(), 1);
      line(p, w(a + 0.35 * s, top + 0.02), w(a + 0.65 * s, top + 0.02), BusPalette::metal(), 2);
    }
  }
}

void galley(QPainter& p, const BusPalette& pal) {
  auto w = [](double d, double v) { return G::right(d, v); };
  for (int k = 0; k < 2; ++k) {
    // The cabinets span depths 0.565 to 0.695 and 0.705 to 0.835, which leaves a gap of 0.01.
    const QPainterPath rack = quad(w(0.565 + 0.14 * k, 0.07), w(0.555 + 0.14 * (k + 1), 0.07),
                                   w(0.555 + 0.14 * (k + 1), 0.26), w(0.565 + 0.14 * k, 0.26));
    fill(p, rack, BusPalette::panelLight());
    outline(p, rack, BusPalette::seam(), 1);
  }
  fill(p, wall(BusSide::right, 0.26, 0.56, 0.56, 0.84), lerp(BusPalette::panel(), kWhite, 0.04));
  const QPainterPath glow = wall(BusSide::right, 0.26, 0.3, 0.56, 0.84);
  busdraw::paintBlurred(p, 6, glow.boundingRect(), [&](QPainter& q) { q.fillPath(glow, qorWithOpacity(kWhite, 0.06)); });
  // Shifting the last two corners left, towards the aisle, gives the counter a top surface; the
  // near corner moves further, 36 against 26.
  fill(p, quad(w(0.56, 0.555), w(0.84, 0.555), w(0.84, 0.555) + QPointF(-26, 2), w(0.56, 0.555) + QPointF(-36, 4)),
       qorWithOpacity(BusPalette::metalLight(), 0.75));
  fill(p, wall(BusSide::right, 0.555, 0.585, 0.56, 0.84), BusPalette::metal());
  fill(p, wall(BusSide::right, 0.585, 0.6, 0.56, 0.84), qorWithOpacity(kBlack, 0.35));

  // The coffee machine.
  const QPointF m = w(0.66, 0.555);
  // Plain upright rectangles from here on: the machine faces the viewer instead of lying on the
  // wall. Its foot is 2 below the wall line, on the counter's top surface.
  const QRectF body(m.x() - 60, m.y() - 54, 38, 56);
  QPainterPath bodyPath;
  bodyPath.addRoundedRect(body, 4, 4);
  busdraw::paintBlurred(p, 4, body.translated(3, 3),
                        [&](QPainter& q) { q.fillPath(bodyPath.translated(3, 3), qorWithOpacity(kBlack, 0.4)); });
  QLinearGradient metal(body.left(), 0, body.right(), 0);
  metal.setColorAt(0, BusPalette::metalLight());
  metal.setColorAt(0.5, BusPalette::metal());
  metal.setColorAt(1, BusPalette::panelEdge());
  fill(p, bodyPath, metal);
  p.fillRect(QRectF(body.left() + 6, body.top() + 22, 26, 12), BusPalette::voidColor());
  p.setPen(Qt::NoPen);
  p.setBrush(pal.team());
  p.drawEllipse(QPointF(body.left() + 10, body.top() + 9), 2.5, 2.5);
  p.setBrush(qorWithOpacity(kWhite, 0.85));
  p.drawRoundedRect(QRectF(body.left() + 12, body.bottom() - 13, 12, 10), 2, 2);
  const QPointF q = w(0.76, 0.555);
  p.setBrush(qorWithOpacity(kWhite, 0.8));
  for (int j = 0; j < 2; ++j) p.drawRoundedRect(QRectF(q.x() - 40 + 14 * j, q.y() - 12, 10, 12), 2, 2);

  // The drinks fridge.
  const QPainterPath fridge = wall(BusSide::right, 0.6, 0.95, 0.6, 0.8);
  fill(p, fridge, BusPalette::voidColor());
  p.save();
  // The bottles and the glare are upright rectangles and would stick out past the slanted door.
  p.setClipPath(fridge, Qt::IntersectClip);
  for (double K : {0.66, 0.76, 0.86}) {
    for (int k = 0; k < 5; ++k) {
      const double e = 0.615 + 0.035 * k;
      const G::Frame r = G::at(e);
      const double qf = 1 - 0.4 * e;
      // The foot is at K + 0.07 and the shelf line at K + 0.075, so the bottles stand just above
      // it.
      const double bottom = r.top + (K + 0.07) * (r.bottom - r.top);
      const QRectF bottle(r.right - 6 - 10 * qf, bottom - 30 * qf, 10 * qf, 30 * qf);
      p.setPen(Qt::NoPen);
      p.setBrush(qorWithOpacity(kWhite, 0.72));
      p.drawRoundedRect(bottle, 3 * qf, 3 * qf);
      p.fillRect(QRectF(bottle.left(), bottle.top() - 4 * qf, 10 * qf, 5 * qf), k % 2 ? pal.team() : pal.primary());
    }
    auto y = [](double d, double v) { return G::right(d, v).y(); };
    line(p, {G::at(0.6).right, y(0.6, K + 0.075)}, {G::at(0.8).right, y(0.8, K + 0.075)},
         qorWithOpacity(BusPalette::metal(), 0.6), 1.5);
  }
  const QRectF fb = fridge.boundingRect();
  QLinearGradient glass(fb.left(), 0, fb.right(), 0);
  glass.setColorAt(0, qorWithOpacity(kWhite, 0.1));
  glass.setColorAt(0.5, qorWithOpacity(kWhite, 0));
  glass.setColorAt(1, qorWithOpacity(kWhite, 0.05));
  p.fillRect(fb, glass);
  p.restore();
  outline(p, fridge, BusPalette::metal(), 2);

  const QPainterPath door = wall(BusSide::right, 0.08, 0.985, 0.875, 0.985);
  fill(p, door, BusPalette::panelLight());
  outline(p, door, BusPalette::seam(), 2);
  line(p, w(0.89, 0.52), w(0.89, 0.58), BusPalette::metalLight(), 3, Qt::RoundCap);
  p.setPen(Qt::NoPen);
  p.setBrush(BusPalette::metal());
  p.drawEllipse(w(0.93, 0.3), 6, 6);
}

// The bulkhead's fine hatch: some two hundred faint antialiased lines that
// are the same on every paint, so they are drawn once per device scale and
// kept as an image.
void paintHatch(QPainter& p, const QRectF& B) {
  const QTransform world = p.worldTransform();
  const QRect device = world.mapRect(B).toAlignedRect();
  struct Cache {
    QTransform world;
    QRect device;
    QImage image;
  };
  // One entry without a lock, shared by all callers, so painting has to stay on one thread. Two
  // views at different scales replace each other's image.
  static Cache cache;
  // The hatch has a fixed colour, so position and scale are all that can make the image stale.
  if (cache.image.isNull() || cache.world != world || cache.device != device) {
    QImage image(device.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter q(&image);
    q.setRenderHint(QPainter::Antialiasing);
    // Moves the rectangle's top left corner to the image's origin while the lines keep their
    // canvas coordinates.
    q.setWorldTransform(world * QTransform::fromTranslate(-device.left(), -device.top()));
    q.setClipRect(B);
    q.setPen(QPen(qorWithOpacity(kWhite, 0.018), 1));
    // The lines rise at 45 degrees, 578 across and 578 up, the bulkhead's height. Starting at -248
    // makes the first one end in the top left corner at x = 330, so the whole wall is covered.
    for (double x = -248; x < 1110; x += 6) q.drawLine(QPointF(x, 690), QPointF(x + 578, 112));
    // The painter must let go of the image before it is moved into the cache.
    q.end();
    cache = {world, device, std::move(image)};
  }
  p.save();
  p.resetTransform();
  p.drawImage(device.topLeft(), cache.image);
  p.restore();
}

void bulkhead(QPainter& p, const BusInteriorPainter& in) {
  const QRectF B(QPointF(330, 112), QPointF(1110, 690));
  QLinearGradient g(0, B.top(), 0, B.bottom());
  g.setColorAt(0, BusPalette::panelLight());
  g.setColorAt(1, BusPalette::panel());
  p.fillRect(B, g);
  paintHatch(p, B);
  p.fillRect(QRectF(QPointF(330, 112), QPointF(1110, 114)), qorWithOpacity(in.palette.team(), 0.6));
  QLinearGradient band(0, 112, 0, 138);
  band.setColorAt(0, qorWithOpacity(in.palette.team(), 0.1));
  band.setColorAt(1, qorWithOpacity(in.palette.team(), 0));
  p.fillRect(QRectF(QPointF(330, 112), QPointF(1110, 138)), band);

  const BusTextStyle title{.fontFamily = in.fontFamily, .size = 12, .weight = 700, .letterSpacing = 4,
                           .color = BusPalette::textDim()};
  const QString name = in.identity.name().toUpper();
  const double tw = busdraw::textWidth(name, title);
  const double x0 = BusInteriorPainter::crestLeft(tw);
  busdraw::paintCrest(p, QRectF(QPointF(x0, 117), QPointF(x0 + 16, 137)), in.palette,
                      in.identity.tag().value_or(QString()), in.fontFamily);
  // The name starts 24 right of the crest's left edge: 16 for the crest and 8 of space.
  busdraw::text(p, name, QPointF(x0 + 24 + tw / 2, 120), title);
  // The galley leaves its brush set, and drawRect would fill the finished bulkhead with it.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(BusPalette::seam(), 2));
  p.drawRect(B);
}

}  // namespace

// Shares depths 0.54 to 0.985 equally; with five lockers the first takes 0.54 to 0.629. n must be
// at least 1.
std::pair<double, double> BusInteriorPainter::lockerDepths(int i, int n) {
  return {0.54 + 0.445 * i / n, 0.54 + 0.445 * (i + 1) / n};
}

// The height sets a scale from 0.6 to 1, and a long name may push it lower. A plate 46 x 12.8 with
// a text of 80 gives 0.8 by height but 40 / 80 = 0.5 by width, so 0.5 is used.
double BusInteriorPainter::nameScale(const QRectF& plate, double textWidth) {
  const double byHeight = std::clamp(plate.height() / 16, 0.6, 1.0);
  return textWidth > 0 ? std::min(byHeight, (plate.width() - 6) / textWidth) : byHeight;
}

void BusInteriorPainter::paint(QPainter& p, QSizeF size) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Width and height are scaled separately, so another aspect ratio stretches the cabin instead of
  // leaving bars.
  p.scale(size.width() / kBusCanvasWidth, size.height() / kBusCanvasHeight);
  // Reaches 40 past the canvas on all sides, like the ceiling and floor, so no gap shows at the
  // edges.
  p.fillRect(QRectF(QPointF(-40, -40), QPointF(1480, 920)), BusPalette::voidColor());
  ceiling(p, palette);
  floorOf(p, palette);
  wallBase(p, palette, BusSide::left);
  window(p, palette, BusSide::left);
  lockers(p, *this);
  wallBase(p, palette, BusSide::right);
  window(p, palette, BusSide::right);
  galley(p, palette);
  bulkhead(p, *this);
  p.restore();
}

bool BusInteriorPainter::shouldRepaint(const BusInteriorPainter& old) const {
  return !palette.sameAs(old.palette) || !(identity == old.identity);
}

}  // namespace qor
