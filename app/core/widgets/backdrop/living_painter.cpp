#include "app/core/widgets/backdrop/living_painter.h"

#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/backdrop/tile_mask.h"
#include "app/core/widgets/motion/stroke_outline.h"
#include "lib/ui/paint_bands.h"

#include <QDate>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace qor {

namespace {

struct SeasonLook {
  QRgb color;
  double alpha;
  int count;
  double fall;
  double drift;
};

SeasonLook lookOf(QorBackdropSeason s) {
  switch (s) {
    case QorBackdropSeason::spring:
      return {0xFF6FBF73, 0.15, 24, 0.012, 0.018};
    case QorBackdropSeason::summer:
      return {0xFFE0B25A, 0.09, 0, 0, 0};
    case QorBackdropSeason::autumn:
      return {0xFFC8742B, 0.19, 16, 0.03, 0.012};
    case QorBackdropSeason::winter:
      return {0xFFA9CCF2, 0.17, 60, 0.04, 0.006};
  }
  return {0xFFE0B25A, 0.09, 0, 0, 0};
}

QColor hueShifted(const QColor& c, int degrees) {
  QColor hsl = c.toHsl();
  const int hue = hsl.hslHue() < 0 ? 0 : hsl.hslHue();
  return QColor::fromHslF(float(((hue + degrees) % 360) / 360.0), hsl.hslSaturationF(), hsl.lightnessF()).toRgb();
}

double hash(double v) {
  const double x = std::sin(v) * 43758.5453;
  return x - std::floor(x);
}

double fmod1(double v) {
  return v - std::floor(v);
}

}  // namespace

QorBackdropSeason qorBackdropSeasonFromDate(const QDate& date) {
  const int m = date.month();
  if (m >= 3 && m <= 5) return QorBackdropSeason::spring;
  if (m >= 6 && m <= 8) return QorBackdropSeason::summer;
  if (m >= 9 && m <= 11) return QorBackdropSeason::autumn;
  return QorBackdropSeason::winter;
}

const std::array<double, 18>& LivingPainter::profile() {
  static const std::array<double, 18> p{0.3,  0.34, 0.42, 0.55, 0.5,  0.38, 0.33, 0.4,  0.58,
                                        0.72, 0.66, 0.52, 0.44, 0.47, 0.6,  0.48, 0.36, 0.31};
  return p;
}

double LivingPainter::elevation(double position) {
  const auto& p = profile();
  static const double lo = *std::min_element(p.begin(), p.end());
  static const double hi = *std::max_element(p.begin(), p.end());
  static const double range = hi - lo == 0 ? 1 : hi - lo;
  double v = std::fmod(position, 17.0);
  if (v < 0) v += 17.0;
  const int i = std::clamp(int(std::floor(v)), 0, 16);
  const double f = v - i;
  return (p[i] + (p[i + 1] - p[i]) * f * f * (3 - 2 * f) - lo) / range - 0.5;
}

int LivingPainter::particleCount(QorBackdropSeason season) {
  return lookOf(season).count;
}

namespace {

// The road at one moment: its edges at 81 depths, bottom edge last, and the
// centre dashes, each three straight strokes through four road centres.
struct Road {
  std::vector<QPointF> left, right;
  struct Dash {
    std::array<QPointF, 4> points;
    double width;
    double t2;
  };
  std::vector<Dash> dashes;
};

struct Particle {
  QPointF at;
  double r;      // the hash that sizes circles
  double angle;  // radians, for leaves
};

// How far the road's strokes reach past their centre line: half the widest
// glow stroke (14 px) with its longest mitre (a ninth more), and a pixel of
// antialiasing.
constexpr double kEdgeReach = 9;
// A petal or flake reaches at most 3.2 px from its centre, a leaf's corners
// 5.2 px; and a pixel of antialiasing.
constexpr double kParticleReach = 6.5;

double horizonOf(double H) {
  return 0.33 * H;
}

Road computeRoad(QorBackdropSeason season, double W, double H, double T) {
  const double s = 0.3 * T;
  const double hz = horizonOf(H);
  const double sway = 0.03 * std::sin(0.15 * T);
  auto centreAt = [&](double t, double b) {
    const double e = LivingPainter::elevation(b * 1.6 + 0.35 * s);
    double x =
        W / 2 + (0.16 * std::sin(1.3 * b + 0.5 * s) + sway) * W * (1 - t) * (1 - t) * (0.35 + 0.65 * std::sqrt(t));
    if (season == QorBackdropSeason::summer) x += 1.6 * std::sin(1.7 * T + 60 * t) * std::pow(1 - t, 4);
    return QPointF(x, hz + (H - hz) * t - e * H * 0.1 * (1 - t) * (1 - t));
  };
  auto bendOf = [](double t) { return std::log(1 / (0.06 + t) + 1); };
  auto centre = [&](double t) { return centreAt(t, bendOf(t)); };
  // The edges' depths are the same at every moment.
  struct Depth {
    double t, bend;
  };
  static const std::array<Depth, 81> depths = [&bendOf] {
    std::array<Depth, 81> d{};
    for (int i = 0; i <= 80; ++i) {
      const double t = i == 80 ? 1.0 : std::pow(i / 80.0, 1.8);
      d[size_t(i)] = {t, bendOf(t)};
    }
    return d;
  }();
  Road road;
  road.left.reserve(81);
  road.right.reserve(81);
  for (int i = 0; i <= 80; ++i) {
    const double t = depths[size_t(i)].t;
    const double hw = 0.5 * std::min(0.9 * W, 1.2 * H) * t + 1.5;
    const QPointF c = centreAt(t, depths[size_t(i)].bend);
    road.left.emplace_back(c.x() - hw, c.y());
    road.right.emplace_back(c.x() + hw, c.y());
  }
  const double uNear = 1 / 1.06, uFar = 1 / 0.06;
  for (int k = int(std::floor((uNear + s) / 0.45)) - 1; k <= (uFar + s) / 0.45; ++k) {
    const double u1 = std::clamp(0.45 * k - s, uNear, uFar);
    const double u2 = std::clamp(0.45 * k + 0.225 - s, uNear, uFar);
    if (u2 - u1 < 0.000001) continue;
    const double t1 = 1 / u1 - 0.06, t2 = 1 / u2 - 0.06;
    Road::Dash dash{{}, 4.5 * t2 + 0.6, t2};
    for (int j = 0; j <= 3; ++j) dash.points[size_t(j)] = centre(t1 + (t2 - t1) * j / 3.0);
    road.dashes.push_back(dash);
  }
  return road;
}

// What sets a particle apart from the others: its hashes, the same at every
// moment, so they are worked out once rather than four sines a particle a
// frame.
struct ParticleSeed {
  double speed, y, x, r;
};

const std::vector<ParticleSeed>& particleSeeds(int count) {
  static const std::vector<ParticleSeed> seeds = [] {
    int most = 0;
    for (auto s :
         {QorBackdropSeason::spring, QorBackdropSeason::summer, QorBackdropSeason::autumn, QorBackdropSeason::winter})
      most = std::max(most, lookOf(s).count);
    std::vector<ParticleSeed> out;
    out.reserve(size_t(most));
    for (int n = 0; n < most; ++n) {
      const double m = 12.9898 * n;
      out.push_back({0.6 + 0.8 * hash(m + 234.699), hash(m + 78.233), hash(m + 156.466), hash(m + 312.932)});
    }
    return out;
  }();
  Q_ASSERT(count <= int(seeds.size()));
  return seeds;
}

std::vector<Particle> computeParticles(QorBackdropSeason season, double W, double H, double T) {
  const SeasonLook look = lookOf(season);
  const std::vector<ParticleSeed>& seeds = particleSeeds(look.count);
  std::vector<Particle> out;
  out.reserve(size_t(look.count));
  for (int n = 0; n < look.count; ++n) {
    const ParticleSeed& seed = seeds[size_t(n)];
    const double speed = seed.speed;
    const double y = fmod1(seed.y + look.fall * T * speed) * H;
    const double x = fmod1(seed.x + look.drift * T * speed) * W + 10 * std::sin(0.3 * T + n);
    out.push_back({QPointF(x, y), seed.r, 0.4 * T * speed + n});
  }
  return out;
}

// Where the moving parts stand at a moment. A frame asks three times: for
// the region that changed (the moment before and this one) and to paint
// this one; the part under a veil moves on from the moment of its last step,
// a quarter of a second (eight frames) back. So the moments of the last
// third of a second are kept.
struct Moment {
  QorBackdropSeason season;
  double W, H, T;
  Road road;
  std::vector<Particle> particles;
};

std::shared_ptr<const Moment> momentAt(QorBackdropSeason season, double W, double H, double T) {
  thread_local std::array<std::shared_ptr<const Moment>, 12> kept;
  thread_local size_t next = 0;
  for (const auto& m : kept) {
    if (m && m->season == season && m->W == W && m->H == H && m->T == T) return m;
  }
  auto moment = std::make_shared<const Moment>(
      Moment{season, W, H, T, computeRoad(season, W, H, T), computeParticles(season, W, H, T)});
  kept[next] = moment;
  next = (next + 1) % kept.size();
  return moment;
}

void fillOutline(QPainter& p, const QPolygonF& shape, const QBrush& brush) {
  p.setBrush(brush);
  p.drawPolygon(shape, Qt::WindingFill);
}

// `top` laid over `bottom`, both with their opacity, as one colour with
// opacity (source over, in straight colour).
QColor over(const QColor& top, const QColor& bottom) {
  const double at = top.alphaF(), ab = bottom.alphaF();
  const double a = at + ab * (1 - at);
  if (a <= 0) return QColor(0, 0, 0, 0);
  auto mix = [&](double t, double b) { return (t * at + b * ab * (1 - at)) / a; };
  return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())), float(mix(top.greenF(), bottom.greenF())),
                          float(mix(top.blueF(), bottom.blueF())), float(a));
}

// The vignette darkens the whole scene towards its foot: over everything, the
// background at an opacity running from 0 at the top to 0.35 (dark) or 0.25
// (light) at the bottom. It is drawn with the still layers, and what moves is
// drawn as the vignette would leave it: its colour moved towards the
// background by the vignette's opacity at its height, its own opacity kept.
// (Laying a veil over a shape over a ground gives the veiled shape over the
// veiled ground.) So no frame lays the vignette again.
struct Vignette {
  QColor background;
  double bottom;  // the opacity at the foot
  double height;

  double at(double y) const { return bottom * std::clamp(y / height, 0.0, 1.0); }
  QColor over(const QColor& color, double y) const {
    const double v = at(y);
    auto mix = [v](float c, float b) { return float(c + (b - c) * v); };
    return QColor::fromRgbF(mix(color.redF(), background.redF()), mix(color.greenF(), background.greenF()),
                            mix(color.blueF(), background.blueF()), color.alphaF());
  }
  // A brush of `color` as the vignette leaves it, down the whole height:
  // straight from top to foot, since the opacity runs straight and the
  // colour's own opacity stays.
  QLinearGradient brush(const QColor& color) const {
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, over(color, 0));
    g.setColorAt(1, over(color, height));
    return g;
  }
  void paint(QPainter& p, const QRectF& box) const {
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, qorWithOpacity(background, 0));
    g.setColorAt(1, qorWithOpacity(background, bottom));
    p.fillRect(box, g);
  }
};

Vignette vignetteOf(const LivingPainter& look, double H) {
  return {look.background, look.dark ? 0.35 : 0.25, H};
}

// Fills `rect` with `brush` where it meets `area` (no area: all of it),
// rectangle by rectangle, which Qt does faster than through a clip of many.
void fillIn(QPainter& p, const QRegion* area, const QRectF& rect, const QBrush& brush) {
  if (!area) {
    p.fillRect(rect, brush);
    return;
  }
  for (const QRect& r : area->intersected(rect.toAlignedRect())) p.fillRect(QRectF(r) & rect, brush);
}

// Whether `box`, grown by `by`, meets `area` (no area: everything counts).
bool reaches(const QRegion* area, const QRectF& box, double by) {
  return !area || area->intersects(box.adjusted(-by, -by, by, by).toAlignedRect());
}

QRectF boundsOf(const QPointF* points, size_t count) {
  double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const QPointF& pt : std::span(points, count)) {
    x0 = std::min(x0, pt.x());
    y0 = std::min(y0, pt.y());
    x1 = std::max(x1, pt.x());
    y1 = std::max(y1, pt.y());
  }
  return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

QRectF boundsOf(std::initializer_list<QPointF> points) {
  return boundsOf(points.begin(), points.size());
}

// The indices of the road's points to paint for `rows`: the points of both
// edges without the leading run that lies wholly above the rows and the
// trailing run wholly below them (grown by `by`), so each end segment still
// reaches past the rows. The road runs down the screen except where it goes
// over a crest near the horizon; trimming only the ends keeps every point
// that can show.
std::pair<size_t, size_t> rowsReaching(const Road& road, const QRect& rows, double by) {
  const double top = rows.top() - by, bottom = rows.bottom() + 1 + by;
  auto above = [&](size_t i) { return road.left[i].y() < top && road.right[i].y() < top; };
  auto below = [&](size_t i) { return road.left[i].y() > bottom && road.right[i].y() > bottom; };
  const size_t n = road.left.size();
  size_t first = 0;
  while (first + 2 < n && above(first + 1)) ++first;
  size_t last = n - 1;
  while (last > first + 1 && below(last - 1)) --last;
  return {first, last};
}

// Calls `paint` with each rectangle of `shown` the road's points from
// `first` to `last` can reach and the range of them that reaches it.
template <class Paint>
void forEachPart(const Road& road, size_t first, size_t last, const QRegion& shown, Paint&& paint) {
  for (const QRect& part : shown) {
    auto [from, to] = rowsReaching(road, part, kEdgeReach);
    from = std::max(from, first);
    to = std::min(to, last);
    if (to > from) paint(part, from, to);
  }
}

// The road's points from `first` to `last` (both edges) are the ones that
// reach `shown`, the part of the box to paint that the road can touch.
void paintEdges(QPainter& p, const LivingPainter& look, const Vignette& vignette, const Road& road, size_t first,
                size_t last, const QRegion& shown, const QRegion* area) {
  const QColor& accent = look.accent;
  const bool dark = look.dark;
  // The road's edges and its centre dashes. The strokes of an edge, bottom
  // first: three faint glows standing in for a blur (Qt has none for
  // strokes), the line, and in winter a frost.
  // Painted one over another they make nested bands of fixed colours, so the
  // edges go into a layer where each band's colour (the bands inside it laid
  // over the ones around it) simply replaces what is there: Qt fills an
  // antialiased shape that way several times faster than it blends a
  // translucent one over a picture. The layer is then laid over the scene
  // once. (Where the two edges meet at the horizon, 3 px apart, the right
  // edge's bands cover the left's instead of adding to them.)
  const QColor clear(0, 0, 0, 0);
  const QColor glow14 = over(qorWithOpacity(accent, 0.07 * 5.0 / 14), clear);
  const QColor glow9 = over(qorWithOpacity(accent, 0.07 * 5.0 / 9), glow14);
  const QColor glow5 = over(qorWithOpacity(accent, 0.07), glow9);
  const QColor line = qorWithOpacity(accent, dark ? 0.22 : 0.3);
  const bool frosted = look.season == QorBackdropSeason::winter;
  const QColor frost = qorWithOpacity(QColor::fromRgba(dark ? 0xFFDCEBFF : 0xFF8FB4E0), 0.16);
  const struct {
    double width;
    bool roundEnds;
    QColor color;
  } bands[] = {
      {14, true, glow14},
      {9, true, glow9},
      {5, true, glow5},
      {3, false, frosted ? over(frost, glow5) : QColor()},
      {1.2, false, frosted ? over(frost, over(line, glow5)) : over(line, glow5)},
  };

  const QRect box = shown.boundingRect();
  const qreal dpr = p.device()->devicePixelRatioF();
  thread_local QImage layer;
  const QSize pixels(int(std::ceil(box.width() * dpr)), int(std::ceil(box.height() * dpr)));
  if (layer.width() < pixels.width() || layer.height() < pixels.height()) {
    layer = QImage(pixels.expandedTo(layer.size()), QImage::Format_ARGB32_Premultiplied);
  }
  layer.setDevicePixelRatio(dpr);
  // Only what will be laid over the scene is cleared and drawn.
  const QRegion inLayer = shown.translated(-box.topLeft());
  {
    QPainter q(&layer);
    q.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : inLayer) q.fillRect(r, Qt::transparent);
    q.setRenderHint(QPainter::Antialiasing);
    q.setPen(Qt::NoPen);
    q.translate(-box.topLeft());
    QBrush brushes[std::size(bands)];
    for (size_t b = 0; b < std::size(bands); ++b)
      if (bands[b].color.isValid()) brushes[b] = vignette.brush(bands[b].color);
    // Rectangle by rectangle of what is shown, each with only the road's
    // points that reach it: under a clip of many rectangles Qt rasterises an
    // edge from the horizon down for the few tiles of it that are painted.
    forEachPart(road, first, last, shown, [&](const QRect& part, size_t from, size_t to) {
      q.setClipRect(part);
      const size_t count = to - from + 1;
      const bool fromHorizon = from == 0, toBottom = to + 1 == road.left.size();
      // An edge whose points stay farther from the part than its widest
      // band reaches is left out before its outlines are worked out (the
      // part may be there for a dash or a particle).
      bool reaching[2];
      for (int e = 0; e < 2; ++e) {
        reaching[e] = boundsOf((e == 0 ? road.left : road.right).data() + from, count)
                          .adjusted(-kEdgeReach, -kEdgeReach, kEdgeReach, kEdgeReach)
                          .intersects(QRectF(part));
      }
      for (size_t b = 0; b < std::size(bands); ++b) {
        const auto& band = bands[b];
        if (!band.color.isValid()) continue;
        for (int e = 0; e < 2; ++e) {
          if (!reaching[e]) continue;
          const auto* edge = e == 0 ? &road.left : &road.right;
          const QPolygonF outline = strokeOutline(edge->data() + from, count, band.width,
                                                  band.roundEnds && fromHorizon, band.roundEnds && toBottom);
          if (outline.boundingRect().intersects(QRectF(part))) fillOutline(q, outline, brushes[b]);
        }
      }
    });
    q.setClipRegion(shown);
    // The centre dashes, flowing towards the viewer, with flat ends: they lie
    // on nothing else of the layer but at the horizon, where the edges meet.
    for (const Road::Dash& dash : road.dashes) {
      const auto& d = dash.points;
      if (!reaches(area, boundsOf({d[0], d[1], d[2], d[3]}), dash.width * 0.56 + 1)) continue;
      // A dash is short: the vignette's opacity at its middle holds along it.
      fillOutline(
          q, strokeOutline(d.data(), d.size(), dash.width, false, false),
          vignette.over(qorWithOpacity(accent, (dark ? 0.34 : 0.42) * (0.7 * dash.t2 + 0.3)), (d[0].y() + d[3].y()) / 2));
    }
  }
  // Rectangle by rectangle: Qt copies a rectangle of an image faster than
  // it blends a whole one through a clip of many rectangles; in bands, so a
  // tall one stays off the raster engine's thread pool.
  forEachPaintBand(inLayer, dpr, [&](const QRect& r) {
    p.drawImage(QRectF(r.translated(box.topLeft())), layer,
                QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
  });
}

// The glows are three radial gradients as wide as the box, their colour
// changing by less than a step of 8-bit colour over several pixels: drawn
// into an image an eighth of the box's size and laid over it smoothly
// scaled, they look the same for a sixty-fourth of the gradients' pixels.
constexpr int kGlowScale = 8;

// The three glows at a scene time laid over one another on a clear ground,
// an image of the box at 1 / kGlowScale: added up when dark, each over the
// ones before when light, as they are laid over the base.
QImage drawGlowsAt(const LivingPainter& look, double W, double H, double T) {
  const int w = int(std::ceil(W / kGlowScale)), h = int(std::ceil(H / kGlowScale));
  QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  const double radius = std::max(0.8 * std::min(W, H), 0.45 * std::max(W, H));
  const QColor colors[] = {look.accent, hueShifted(look.accent, 28), hueShifted(look.accent, 328)};
  QPainter p(&layer);
  p.setCompositionMode(look.dark ? QPainter::CompositionMode_Plus : QPainter::CompositionMode_SourceOver);
  // Each pixel of the image holds the middle of its cell of the box, as the
  // smooth scaling reads it back.
  p.scale(1.0 / kGlowScale, 1.0 / kGlowScale);
  for (int i = 0; i < 3; ++i) {
    const double e = 2.1 * i;
    const QPointF centre((0.5 + 0.38 * std::sin(0.045 * T + e)) * W, (0.5 + 0.34 * std::cos(1.3 * e + 0.037 * T)) * H);
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, qorWithOpacity(colors[i], look.dark ? 0.16 : 0.2));
    glow.setColorAt(1, qorWithOpacity(colors[i], 0));
    // In bands of rows, as the scene is painted: a taller fill wakes the
    // raster engine's thread pool for a few thousand pixels.
    forEachPaintBand(QRegion(0, 0, w, h), 1.0, [&](const QRect& band) {
      p.fillRect(QRectF(band.x() * double(kGlowScale), band.y() * double(kGlowScale), band.width() * double(kGlowScale),
                        band.height() * double(kGlowScale)),
                 glow);
    });
  }
  return layer;
}

// The still layers of one scenery step are drawn part by part (the shown
// scene at the step, the veiled parts at their later steps): the glows'
// image of the newest step is kept for them.
QImage glowsAt(const LivingPainter& look, double W, double H, double T) {
  struct Kept {
    LivingPainter look;
    double W = -1, H = -1, T = -1;
    QImage image;
  };
  thread_local Kept kept;
  if (kept.image.isNull() || !(kept.look == look) || kept.W != W || kept.H != H || kept.T != T)
    kept = {look, W, H, T, drawGlowsAt(look, W, H, T)};
  return kept.image;
}

// Lays the glows' image over what the painter holds, scaled up to the box,
// in `rows` (none: all of it). Only the image's rows that reach them are
// scaled, with a row to spare either side so the smooth scaling reads the
// same pixels as for the whole box: under a clip of a few rows, a scaled
// image as tall as the box would be laid out over its whole height and
// handed to the raster engine's thread pool.
void drawGlows(QPainter& p, const QImage& layer, bool dark, const QRectF* rows = nullptr) {
  int first = 0, last = layer.height();
  if (rows) {
    first = std::max(0, int(std::floor(rows->top() / kGlowScale)) - 1);
    last = std::min(layer.height(), int(std::ceil(rows->bottom() / kGlowScale)) + 1);
    if (last <= first) return;
  }
  p.save();
  p.setCompositionMode(dark ? QPainter::CompositionMode_Plus : QPainter::CompositionMode_SourceOver);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(0, first * double(kGlowScale), layer.width() * double(kGlowScale), (last - first) * double(kGlowScale)),
              layer, QRectF(0, first, layer.width(), last - first));
  p.restore();
}

}  // namespace

void LivingPainter::paint(QPainter& p, const QSizeF& size, double T) const {
  paintScenery(p, size, T);
  paintMotion(p, size, T);
}

void LivingPainter::paintGlows(QPainter& p, const QSizeF& size, double T) const {
  if (size.width() <= 0 || size.height() <= 0) return;
  drawGlows(p, glowsAt(*this, size.width(), size.height(), T), dark);
}

void LivingPainter::paintScenery(QPainter& p, const QSizeF& size, double T, const QRegion* area) const {
  const double W = size.width(), H = size.height();
  if (W <= 0 || H <= 0) return;
  const SeasonLook look = lookOf(season);
  const QColor seasonColor = QColor::fromRgba(look.color);
  const double s = 0.3 * T;
  const double hz = horizonOf(H);

  // Glows.
  const QImage glowLayer = glowsAt(*this, W, H, T);

  // Hills: the ridge sampled every 8 pixels, closed along the horizon. For
  // a box, only the stretch of ridge over it (and a sample beyond either
  // side): the rasterizer's cost grows with the ridge's length in every row
  // it crosses, and the pixels inside the box come out the same.
  auto hillsOver = [&](double left, double right) {
    QPainterPath hills;
    const double first = std::max(0.0, std::floor((left - 8) / 8) * 8);
    hills.moveTo(first, hz + 2);
    double x = first;
    for (; x <= W + 8; x += 8) {
      const double k = 6 * x / W + 0.05 * s;
      hills.lineTo(x, hz - 0.03 * H * (0.5 * std::sin(k) * std::cos(0.43 * k + 1) + 0.5) - 2);
      if (x > right + 8) break;
    }
    hills.lineTo(x > W + 8 ? W : x, hz + 2);
    hills.closeSubpath();
    return hills;
  };

  // Sky.
  QLinearGradient sky(0, 0, 0, hz);
  sky.setColorAt(0, qorWithOpacity(seasonColor, 0));
  sky.setColorAt(1, qorWithOpacity(seasonColor, look.alpha * (dark ? 0.9 : 0.7)));

  // Summer's sunset band.
  const double g = 0.28 * H;
  QLinearGradient band(0, hz - g, 0, hz + 0.4 * g);
  if (season == QorBackdropSeason::summer) {
    const QColor sun = QColor::fromRgba(0xFFFFB35C);
    band.setColorAt(0, qorWithOpacity(sun, 0));
    band.setColorAt(0.7, qorWithOpacity(sun, dark ? 0.24 : 0.28));
    band.setColorAt(1, qorWithOpacity(sun, 0));
  }
  const Vignette vignette = vignetteOf(*this, H);

  auto layers = [&](const QRectF& box) {
    // Base.
    p.fillRect(box, background);
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    drawGlows(p, glowLayer, dark, &box);
    p.restore();
    if (box.top() <= hz + 3 && box.bottom() >= hz - 0.03 * H - 4) {
      const QPainterPath hills = hillsOver(box.left(), box.right());
      p.fillPath(hills, qorWithOpacity(accent, dark ? 0.08 : 0.1));
      p.fillPath(hills, qorWithOpacity(seasonColor, look.alpha * (dark ? 1 : 1.3)));
    }
    p.fillRect(box & QRectF(0, 0, W, hz), sky);
    if (season == QorBackdropSeason::summer) p.fillRect(box & QRectF(0, hz - g, W, 1.4 * g), band);
    // Ground.
    p.fillRect(box & QRectF(0, hz, W, H - hz), qorWithOpacity(background, dark ? 0.35 : 0.18));
    // The vignette, the top layer of the scene, goes on here; paintMotion
    // draws what moves as it leaves it.
    vignette.paint(p, box);
  };

  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (!area) {
    layers(QRectF(0, 0, W, H));
  } else {
    forEachPaintBand(*area, p.device() ? p.device()->devicePixelRatio() : 1.0, [&](const QRect& part) {
      p.save();
      p.setClipRect(part, Qt::IntersectClip);
      layers(QRectF(part));
      p.restore();
    });
  }
  p.restore();
}

void LivingPainter::paintMotion(QPainter& p, const QSizeF& size, double T, const QRegion* area) const {
  const double W = size.width(), H = size.height();
  if (W <= 0 || H <= 0) return;
  const SeasonLook look = lookOf(season);
  const QColor seasonColor = QColor::fromRgba(look.color);
  const double hz = horizonOf(H);
  const auto moment = momentAt(season, W, H, T);
  const Vignette vignette = vignetteOf(*this, H);
  const Road& road = moment->road;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);

  // Road, clipped to the ground: the part of it that reaches the area.
  const QRect ground = QRectF(0, hz, W, H - hz).toAlignedRect();
  const QRectF between = QPolygonF(QList<QPointF>(road.left.begin(), road.left.end())).boundingRect() |
                         QPolygonF(QList<QPointF>(road.right.begin(), road.right.end())).boundingRect();
  const QRect roadBox = between.adjusted(-kEdgeReach, -kEdgeReach, kEdgeReach, kEdgeReach).toAlignedRect() & ground;
  const QRegion shown = area ? *area & roadBox : QRegion(roadBox);
  if (!shown.isEmpty()) {
    const auto [first, last] = rowsReaching(road, shown.boundingRect(), kEdgeReach);
    p.save();
    p.setClipRect(ground, Qt::IntersectClip);
    // The surface's opacity runs from 0.05 to 0.12 (x 0.9 light) down the
    // ground; under the vignette its colour moves too, so a few stops.
    const double c = dark ? 1 : 0.9;
    QLinearGradient roadFill(0, hz, 0, H);
    for (double k : {0.0, 0.25, 0.5, 0.75, 1.0})
      roadFill.setColorAt(k, vignette.over(qorWithOpacity(accent, (0.05 + 0.07 * k) * c), hz + k * (H - hz)));
    p.setPen(Qt::NoPen);
    p.setBrush(roadFill);
    // As the edges below: rectangle by rectangle, the rows that reach it.
    forEachPart(road, first, last, shown, [&](const QRect& part, size_t from, size_t to) {
      QPolygonF surface;
      surface.reserve(qsizetype(2 * (to - from + 1)));
      for (size_t i = from; i <= to; ++i) surface << road.left[i];
      for (size_t i = to + 1; i-- > from;) surface << road.right[i];
      if (!surface.boundingRect().intersects(QRectF(part))) return;
      p.save();
      p.setClipRect(part, Qt::IntersectClip);
      p.drawPolygon(surface);
      p.restore();
    });
    paintEdges(p, *this, vignette, road, first, last, shown, area);
    p.restore();
  }

  // Haze.
  const double hazeFoot = hz + 0.3 * (H - hz);
  QLinearGradient haze(0, hz, 0, hazeFoot);
  haze.setColorAt(0, vignette.over(qorWithOpacity(background, 0.55), hz));
  haze.setColorAt(0.35, vignette.over(qorWithOpacity(seasonColor, 0.06), hz + 0.35 * (hazeFoot - hz)));
  haze.setColorAt(1, vignette.over(qorWithOpacity(background, 0), hazeFoot));
  fillIn(p, area, QRectF(0, hz, W, 0.3 * (H - hz)), haze);

  // Particles.
  p.setPen(Qt::NoPen);
  int n = 0;
  for (const Particle& particle : moment->particles) {
    if (!reaches(area, QRectF(particle.at, QSizeF(0, 0)), kParticleReach)) {
      ++n;
      continue;
    }
    switch (season) {
      case QorBackdropSeason::spring:
        p.setBrush(vignette.over(qorWithOpacity(QColor::fromRgba(dark ? 0xFFFFD9E6 : 0xFFE59AB5), 0.6), particle.at.y()));
        p.drawEllipse(particle.at, 1.6 + 1.6 * particle.r, 1.6 + 1.6 * particle.r);
        break;
      case QorBackdropSeason::winter: {
        const double rad = 1.2 + 1.7 * particle.r;
        p.setBrush(vignette.over(qorWithOpacity(dark ? QColor(Qt::white) : QColor::fromRgba(0xFF9DBCE0), dark ? 0.75 : 0.85),
                                 particle.at.y()));
        p.drawEllipse(particle.at, rad, rad);
        break;
      }
      case QorBackdropSeason::autumn:
        p.save();
        p.translate(particle.at);
        p.rotate(particle.angle * 180.0 / M_PI);
        p.setBrush(vignette.over(qorWithOpacity(QColor::fromRgba(n % 2 ? 0xFFB5472A : 0xFFD9822B), 0.68), particle.at.y()));
        p.drawRoundedRect(QRectF(-4.5, -2.6, 9, 5.2), 2.6, 2.6);
        p.restore();
        break;
      case QorBackdropSeason::summer:
        break;
    }
    ++n;
  }
  p.restore();
}

QRegion LivingPainter::motionChange(const QSizeF& size, double from, double to, const QRegion* hidden) const {
  const double W = size.width(), H = size.height();
  if (W <= 0 || H <= 0) return {};
  const QSize box(int(std::ceil(W)), int(std::ceil(H)));
  TileMask changed(box);
  const auto before = momentAt(season, W, H, from);
  const auto now = momentAt(season, W, H, to);
  const Road& a = before->road;
  const Road& b = now->road;
  const double hz = horizonOf(H);
  // The road is painted on the ground only.
  auto onGround = [hz](const QRectF& r) { return r.bottom() >= hz - kEdgeReach; };
  // The fill's gradient runs down the screen, so a point inside the road at
  // both times keeps its colour: what changes lies along the edges, in the
  // space each edge segment sweeps between the two times.
  for (const auto& [p, q] : {std::pair{&a.left, &b.left}, std::pair{&a.right, &b.right}}) {
    for (size_t i = 0; i + 1 < p->size(); ++i) {
      const QRectF swept = boundsOf({(*p)[i], (*p)[i + 1], (*q)[i], (*q)[i + 1]});
      if (onGround(swept)) changed.add(swept, kEdgeReach);
    }
  }
  // The road's far end, where the edges meet, 3 px apart, and their round ends.
  changed.add(boundsOf({a.left[0], a.right[0], b.left[0], b.right[0]}), kEdgeReach);
  for (const Road* road : {&a, &b}) {
    for (const Road::Dash& dash : road->dashes) {
      const auto& d = dash.points;
      const QRectF r = boundsOf({d[0], d[1], d[2], d[3]});
      if (onGround(r)) changed.add(r, dash.width * 0.56 + 1);
    }
  }
  for (const auto* moment : {before.get(), now.get()}) {
    for (const Particle& particle : moment->particles) changed.add(QRectF(particle.at, QSizeF(0, 0)), kParticleReach);
  }
  if (hidden) changed.clearInside(*hidden);
  return changed.region();
}

}  // namespace qor
