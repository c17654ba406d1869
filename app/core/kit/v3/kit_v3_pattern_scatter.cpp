/*
 * Paints the patterns built from random places, sizes and strokes, plus the blur used by marble
 * and tiedye. A routine that needs chance takes a source from art.rng() and spends its draws in
 * sequence while painting, so adding, dropping or swapping one draw shifts everything after it.
 * Strokes for the brush pattern come from brushStrokes, a plain list that the colour lookup at a
 * point can read too. For soft layers paintBlurred renders the caller's drawing into a small
 * image, passes it to gaussianBlur and scales the result back onto the canvas. The member
 * functions at the end only forward to the free routines.
 */
#include "app/core/kit/v3/kit_v3_colors.h"
#include "app/core/kit/v3/kit_v3_pattern_art.h"
#include "app/core/kit/v3/kit_v3_pattern_art_internal.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// The scattered and stroked patterns, and the blurred layers that marble and
// tiedye draw through. Every routine takes its draws in a fixed order: the
// same kit must give the same picture on every screen and in every release.

namespace qor {

namespace {

constexpr double kPi = std::numbers::pi;

QPointF polar(double a, double r) {
  return {std::cos(a) * r, std::sin(a) * r};
}

QColor withOpacity(QColor c, double opacity) {
  c.setAlphaF(float(c.alphaF() * opacity));
  return c;
}

// A plain stroke: the colour as it is, no sheen.
QPen plainPen(const QColor& c, double width, Qt::PenCapStyle cap = Qt::FlatCap, Qt::PenJoinStyle join = Qt::MiterJoin) {
  return QPen(QBrush(c), width, Qt::SolidLine, cap, join);
}

// Half of a pen's width lies outside its path; the extra unit leaves room for the softened edge.
QRectF strokeBounds(const QRectF& r, double width) {
  const double m = width / 2 + 1;
  return r.adjusted(-m, -m, m, m);
}

}  // namespace

namespace kitv3art {

// Blurs in place, as two one-way passes instead of one square kernel, so the cost per pixel grows
// with the radius and not with its square. Sigma is in pixels. The negated comparison also turns
// away a sigma that is not a number, and in those cases the image stays as it was, format
// included.
void gaussianBlur(QImage& image, double sigmaPx) {
  if (image.isNull() || !(sigmaPx > 0.05) || !std::isfinite(sigmaPx)) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Three sigmas hold nearly all of the bell curve: sigma 1.5 gives a radius of 5 and 11 weights.
  const int radius = std::max(1, int(std::ceil(3 * sigmaPx)));
  std::vector<float> kernel(size_t(2 * radius + 1));
  double sum = 0;
  for (int t = -radius; t <= radius; ++t) {
    const double v = std::exp(-(t * t) / (2 * sigmaPx * sigmaPx));
    kernel[size_t(t + radius)] = float(v);
    sum += v;
  }
  // The sampled weights do not add up to 1 by themselves; without this step an even area would
  // come out lighter or darker.
  for (float& v : kernel) v = float(v / sum);

  const int w = image.width();
  const int h = image.height();
  const size_t stride = size_t(w) * 4;
  const size_t pad = size_t(radius) * 4;
  // Rows first into a float buffer, then columns back into the image. Each
  // pass adds shifted copies of whole rows, weighted by the kernel: long
  // straight loops the compiler turns into vector code. The byte order of a
  // pixel does not matter, every channel is blurred alike.
  std::vector<float> horizontal(stride * size_t(h), 0.f);
  // One row with a margin of radius pixels on each side. Only the middle is overwritten per row,
  // so the margins stay zero and everything beyond the image's edge counts as transparent.
  std::vector<float> padded(stride + 2 * pad, 0.f);
  for (int y = 0; y < h; ++y) {
    const uchar* src = image.constScanLine(y);
    for (size_t i = 0; i < stride; ++i) padded[pad + i] = src[i];
    float* out = horizontal.data() + stride * size_t(y);
    for (size_t t = 0; t < kernel.size(); ++t) {
      const float k = kernel[t];
      // Weight number t reads the row shifted by t pixels of four channels; t = radius is the
      // unshifted copy. The kernel is symmetric, so the direction of the shift makes no
      // difference.
      const float* in = padded.data() + t * 4;
      for (size_t i = 0; i < stride; ++i) out[i] += k * in[i];
    }
  }
  std::vector<float> acc(stride);
  for (int y = 0; y < h; ++y) {
    // The buffer is shared by all rows and must be emptied, or each row would carry the sum of
    // those above it.
    std::fill(acc.begin(), acc.end(), 0.f);
    // Rows outside the image are skipped, which equals adding zeros as the margins do sideways.
    // With radius 5, row 0 takes only rows 0 to 5.
    const int from = std::max(-radius, -y);
    const int to = std::min(radius, h - 1 - y);
    for (int t = from; t <= to; ++t) {
      const float k = kernel[size_t(t + radius)];
      const float* in = horizontal.data() + stride * size_t(y + t);
      for (size_t i = 0; i < stride; ++i) acc[i] += k * in[i];
    }
    uchar* out = image.scanLine(y);
    // The added half makes the cut to a whole number round to the nearest. Writing into the image
    // here is possible because this pass reads only the float copy.
    for (size_t i = 0; i < stride; ++i) out[i] = uchar(std::min(255.f, acc[i] + 0.5f));
    // Premultiplied: no colour channel may exceed alpha after rounding.
    QRgb* px = reinterpret_cast<QRgb*>(out);
    for (int x = 0; x < w; ++x) {
      const QRgb v = px[x];
      const int a = qAlpha(v);
      if (qRed(v) > a || qGreen(v) > a || qBlue(v) > a)
        px[x] = qRgba(std::min(qRed(v), a), std::min(qGreen(v), a), std::min(qBlue(v), a), a);
    }
  }
}

// Bounds is the extent of the drawing before the blur, in the painter's own units. The callback
// may be handed p itself or a fresh painter on the layer, so it must set its own pen and brush and
// not count on the state of p.
void paintBlurred(QPainter& p, double sigma, const QRectF& bounds, const std::function<void(QPainter&)>& draw) {
  if (!(sigma > 0) || !std::isfinite(sigma)) {
    p.save();
    draw(p);
    p.restore();
    return;
  }
  const double m = 3 * sigma;
  // Blur carries ink three sigmas outwards, so the drawing's extent, the overdraw area and the
  // clip are each widened by that much. Ink just outside the clip still has to be rendered,
  // because its glow reaches inside.
  QRectF region = bounds.adjusted(-m, -m, m, m) & kOverdraw.adjusted(-m, -m, m, m);
  if (p.hasClipping()) region &= p.clipBoundingRect().adjusted(-m, -m, m, m);
  if (region.isEmpty()) return;
  // The root of the area factor is the mean scale: a transform of 4 by 4 has determinant 16 and
  // gives 4 pixels per unit.
  const double deviceScale = std::sqrt(std::abs(p.deviceTransform().determinant()));
  // A pixel and a half of sigma at most: the kernel stays small whatever the
  // canvas size, and bilinear scaling of something this smooth loses nothing.
  const double ppu = std::min({deviceScale, 1.5 / sigma, 1024 / region.width(), 1024 / region.height()});
  // A transform that flattens everything has determinant 0 and leaves nothing to draw; going on
  // would divide by zero below.
  if (!(ppu > 0) || !std::isfinite(ppu)) return;
  const int w = std::max(1, int(std::ceil(region.width() * ppu)));
  const int h = std::max(1, int(std::ceil(region.height() * ppu)));
  QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    // The inner block ends this painter before the blur works on the layer's pixels.
    QPainter lp(&layer);
    lp.setRenderHint(QPainter::Antialiasing);
    lp.scale(ppu, ppu);
    // Points meet the translation first and the scale second, so the region's corner lands on
    // pixel 0, 0 and the callback can draw in its usual coordinates.
    lp.translate(-region.topLeft());
    draw(lp);
  }
  gaussianBlur(layer, sigma * ppu);
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The target is computed from the whole pixel counts, not from the region: 301 units at 0.15
  // need 45.15 pixels, so 46 are made and they cover 306.7 units. Fitting them into 301 would
  // squeeze the drawing.
  p.drawImage(QRectF(region.topLeft(), QSizeF(w / ppu, h / ppu)), layer);
  p.restore();
}

void paintContours(const KitV3PatternArt& art, QPainter& p) {
  KitV3Random r = art.rng();
  const double scale = art.kit().scale();
  const int k = KitV3PatternArt::roundCount(art.kit().density() * 12);
  const QPen minor = plainPen(art.primary(), 1.2);
  const QPen major = plainPen(art.c2(), 2.2);
  p.save();
  p.setBrush(Qt::NoBrush);
  for (int c = 0; c < 2; ++c) {
    // Each centre takes four draws, place and then two phases, before its rings; the rings
    // themselves take none.
    const double cx = r.rr(40, 200);
    const double cy = r.rr(40, 220);
    const double p1 = r.rr(0, 6);
    const double p2 = r.rr(0, 6);
    for (int j = 1; j <= k + 6; ++j) {
      const double R = 7 * scale * j;
      QPolygonF ring;
      ring.reserve(64);
      for (int m = 0; m < 64; ++m) {
        const double th = 2 * kPi * m / 64;
        // The waves repeat 3 and 5 times per turn, so the outline meets itself at the end. The
        // factor stays between 0.7 and 1.3, and as all rings of a centre share both phases they
        // are scaled copies that nest without crossing.
        ring.append(QPointF(cx, cy) + polar(th, R * (1 + 0.2 * std::sin(3 * th + p1) + 0.1 * std::sin(5 * th + p2))));
      }
      p.setPen(j % 4 == 0 ? major : minor);
      p.drawPolygon(ring);
    }
  }
  p.restore();
}

void paintBrush(const KitV3PatternArt& art, QPainter& p) {
  const QList<KitV3PatternArt::BrushStroke> strokes = art.brushStrokes();
  // The bristles have their own source, the same for every pattern: made
  // once, before the first stroke.
  KitV3Random bristles(quint32(art.kit().seed() * 13 + 5));
  p.save();
  p.setBrush(Qt::NoBrush);
  for (const KitV3PatternArt::BrushStroke& s : strokes) {
    for (int b = 0; b <= 25; ++b) {
      // Runs from one edge of the stroke to the other in 25 steps, which makes 26 bristles: a
      // width of 25 puts them 1 unit apart.
      const double o = -s.width / 2 + s.width * b / 25;
      // Five draws per bristle, in this order: start, end, bend, opacity, pen width.
      const double x0 = bristles.rr(-30, 10);
      const double x1 = 270 - 40 * bristles.draw();
      const double e = bristles.rr(-2, 2);
      const double a = bristles.rr(0.55, 1);
      const double lw = bristles.rr(1.2, 3.6);
      QPainterPath path;
      path.moveTo(x0, s.y + s.slope * (x0 - 120) + o);
      // At x = 120 the slope term is zero, so the control point needs only the height, the offset
      // and the small bend e.
      path.quadTo(QPointF(120, s.y + o + e), QPointF(x1, s.y + s.slope * (x1 - 120) + o));
      p.setPen(plainPen(withOpacity(s.color, a), lw));
      p.drawPath(path);
    }
  }
  p.restore();
}

void paintSpeed(const KitV3PatternArt& art, QPainter& p) {
  const double radians = art.kit().angle() * kPi / 180;
  KitV3PatternArt::rotated(
      p, {120, 133},
      [&art](QPainter& q) {
        KitV3Random r = art.rng();
        const int n = KitV3PatternArt::roundCount(art.kit().density() * 36) + 10;
        const QBrush primary = kitFill(art.primary());
        const QBrush second = kitFill(art.c2());
        q.setPen(Qt::NoPen);
        for (int i = 0; i < n; ++i) {
          // The four draws for height, length, tip and thickness come first and the colour draw
          // last, so the colour split can change without moving a streak.
          const double y = r.rr(-110, 110);
          const double l = r.rr(40, 170);
          const double x = r.rr(70, 140);
          const double t = r.rr(1, 4.5);
          // A thin triangle: a sharp tail at x - l and a blunt end of height t at x.
          const QPolygonF streak{QPointF(x - l, y), QPointF(x, y - t / 2), QPointF(x, y + t / 2)};
          q.setBrush(r.draw() < 0.7 ? primary : second);
          q.drawPolygon(streak);
        }
      },
      radians);
}

void paintPixel(const KitV3PatternArt& art, QPainter& p) {
  KitV3Random r = art.rng();
  const double c = 8 * art.kit().scale();
  const QBrush primary = kitFill(art.primary());
  const QBrush second = kitFill(art.c2());
  for (int row = 0;; ++row) {
    // The rows stop by position and not by count, so c has to be above zero for the loop to end.
    const double y = -40 + row * c;
    if (y >= 290) break;
    // One probability serves the whole row, taken at the middle of its cells.
    const double q = art.pixelProb(y + c / 2);
    for (int col = 0;; ++col) {
      const double x = -40 + col * c;
      if (x >= 280) break;
      // An empty cell uses one draw and a filled one two, so a cell that changes state shifts the
      // draws of the cells after it.
      if (r.draw() >= q) continue;
      // The extra 0.3 makes neighbouring cells overlap, which closes the hairline that softened
      // edges would leave.
      p.fillRect(QRectF(x, y, c + 0.3, c + 0.3), r.draw() < 0.28 ? second : primary);
    }
  }
}

void paintMarble(const KitV3PatternArt& art, QPainter& p) {
  KitV3Random r = art.rng();
  // The swirls share one colour, so one blurred layer of all nine looks as
  // nine layers would, at a ninth of the cost.
  const QColor swirl = withOpacity(art.primary(), 0.6);
  struct Swirl {
    QPainterPath path;
    double width;
  };
  QList<Swirl> swirls;
  // Starts as a null rectangle, which a union ignores, so the first swirl's bounds are taken over
  // whole.
  QRectF swirlBounds;
  for (int i = 0; i < 9; ++i) {
    const double y0 = r.rr(-20, 260);
    const double y1 = y0 + r.rr(-60, 60);
    const double y2 = y0 + r.rr(-60, 60);
    const double y3 = y0 + r.rr(-40, 40);
    QPainterPath path;
    path.moveTo(-40, y0);
    path.cubicTo(QPointF(40, y1), QPointF(200, y2), QPointF(280, y3));
    const double width = r.rr(14, 36);
    swirlBounds |= strokeBounds(path.boundingRect(), width);
    swirls.append({path, width});
  }
  paintBlurred(p, 10, swirlBounds, [&](QPainter& q) {
    q.setBrush(Qt::NoBrush);
    for (const Swirl& s : swirls) {
      q.setPen(plainPen(swirl, s.width));
      q.drawPath(s.path);
    }
  });

  struct Segment {
    QLineF line;
    double width;
  };
  std::vector<Segment> segments;
  // Points first, then segment by segment; a branch takes its draws at once,
  // before the parent's next segment.
  std::function<void(QPointF, double, int, double)> vein = [&](QPointF start, double heading, int steps,
                                                               double width) {
    QList<QPointF> points{start};
    for (int s = 0; s < steps; ++s) {
      // Changes the lambda's own copy, so the wander of a branch does not turn its parent.
      heading += r.rr(-0.35, 0.35);
      const double len = r.rr(6, 14);
      points.append(points.last() + polar(heading, len));
    }
    const int n = int(points.size());
    for (int i = 1; i < n; ++i) {
      // Thins towards the end: 24 steps make 25 points, so the first segment has 0.968 of the
      // width and the last 0.232.
      const double w = (1 - 0.8 * i / n) * width;
      segments.push_back({QLineF(points[i - 1], points[i]), w});
      // The step count is tested before the draw. Veins of 24 steps may branch; branches of 6
      // neither branch nor spend a draw here, which also ends the recursion after one level.
      if (steps > 8 && r.draw() < 0.12) {
        const double turn = r.coin() == 0 ? 0.9 : -0.9;
        // By now heading holds the direction of the parent's last step, so a branch turns 0.9
        // radians from that, wherever along the vein it starts.
        vein(points[i], heading + turn, 6, 0.6 * w);
      }
    }
  };
  const int veins = KitV3PatternArt::roundCount(art.kit().density() * 10) + 6;
  for (int v = 0; v < veins; ++v) {
    const double x = r.rr(-30, 270);
    const double y = r.rr(-30, 270);
    const double heading = r.rr(0, 2 * kPi);
    const double width = r.rr(1.6, 3.2);
    vein({x, y}, heading, 24, width);
  }
  if (segments.empty()) return;

  // Segment by segment: the glow blurred on its own, then the core over it,
  // so each segment's glow lies over the cores drawn before it.
  const QColor glow = withOpacity(art.c2(), 0.25);
  const QColor core = withOpacity(art.c2(), 0.9);
  for (const Segment& s : segments) {
    // A line may run up or to the left, and normalising gives its box positive sides. A level
    // line's box has no height at all; the added pen width keeps it from counting as empty.
    const QRectF bounds = strokeBounds(QRectF(s.line.p1(), s.line.p2()).normalized(), 3 * s.width);
    paintBlurred(p, 2, bounds, [&s, &glow](QPainter& q) {
      q.setPen(plainPen(glow, 3 * s.width, Qt::RoundCap));
      q.drawLine(s.line);
    });
    p.save();
    p.setPen(plainPen(core, s.width, Qt::RoundCap));
    p.drawLine(s.line);
    p.restore();
  }
}

void paintTiedye(const KitV3PatternArt& art, QPainter& p, bool tiny) {
  const double scale = art.kit().scale();
  const double width = 16 * scale;
  QList<QPolygonF> arms;
  QRectF bounds;
  for (int j = 0; j < 6; ++j) {
    QPolygonF arm;
    arm.reserve(121);
    for (int k = 0; k <= 120; ++k) {
      // Three full turns in 120 steps. The radius grows with the angle, so at scale 1 an arm ends
      // about 170 units from the middle.
      const double t = k / 120.0 * 6 * kPi;
      // Each arm is the one before it turned by 60 degrees. No random draws are used, so the seed
      // has no effect on this pattern.
      arm.append(QPointF(120, 140) + polar(t + j * kPi / 3, 9 * scale * t));
    }
    bounds |= strokeBounds(arm.boundingRect(), width);
    arms.append(arm);
  }
  // The arms are laid in order into one layer that is blurred as a whole:
  // where they meet, their colours run into each other as separately blurred
  // arms would, and the canvas takes one scaled image instead of six.
  paintBlurred(p, tiny ? 2 : 5, bounds, [&](QPainter& q) {
    q.setBrush(Qt::NoBrush);
    for (int j = 0; j < 6; ++j) {
      q.setPen(plainPen(art.cyc(j), width));
      q.drawPolyline(arms[j]);
    }
  });
}

void paintStars(const KitV3PatternArt& art, QPainter& p) {
  KitV3Random r = art.rng();
  const double scale = art.kit().scale();
  const int n = KitV3PatternArt::roundCount(art.kit().density() * 90) + 25;
  const QBrush primary = kitFill(art.primary());
  const QBrush second = kitFill(art.c2());
  p.save();
  p.setPen(Qt::NoPen);
  for (int i = 0; i < n; ++i) {
    const double x = r.rr(-30, 270);
    const double y = r.rr(-30, 280);
    // Each star takes five draws whichever shape it gets: two for place, one for colour, one for
    // kind and one for size in either branch. A new share of sparkles therefore leaves the places
    // alone.
    const bool isPrimary = r.draw() < 0.8;
    const double kind = r.draw();
    p.setBrush(isPrimary ? primary : second);
    if (kind >= 0.12) {
      const double radius = r.rr(0.6, 2.2) * scale;
      p.drawEllipse(QPointF(x, y), radius, radius);
    } else {
      const double z = r.rr(4, 7) * scale;
      const QPointF c(x, y);
      QPainterPath sparkle;
      sparkle.moveTo(x, y - z);
      // With the star's middle as control point the sides bend inwards, leaving four sharp tips at
      // distance z.
      sparkle.quadTo(c, QPointF(x + z, y));
      sparkle.quadTo(c, QPointF(x, y + z));
      sparkle.quadTo(c, QPointF(x - z, y));
      sparkle.quadTo(c, QPointF(x, y - z));
      sparkle.closeSubpath();
      p.drawPath(sparkle);
    }
  }
  p.restore();
}

void paintMap(const KitV3PatternArt& art, QPainter& p) {
  KitV3Random r = art.rng();
  KitV3PatternArt::rotated(
      p, {120, 125},
      [&art](QPainter& q) {
        QList<QLineF> lines;
        // The values run from -260 to 252, which gives 33 lines each way. The grid takes no draws,
        // so the river's height is the first one.
        for (int v = -260; v < 260; v += 16) {
          lines.append(QLineF(v, -260, v, 260));
          lines.append(QLineF(-260, v, 260, v));
        }
        q.setPen(plainPen(withOpacity(art.primary(), 0.35), 0.8));
        q.drawLines(lines);
      },
      0.35);

  p.save();
  p.setBrush(Qt::NoBrush);
  const double y0 = r.rr(150, 210);
  QPainterPath river;
  river.moveTo(-40, y0);
  // The controls pull 70 up and then 70 down for one S-bend, and the right end leaves 30 higher
  // than the left began.
  river.cubicTo(QPointF(60, y0 - 70), QPointF(160, y0 + 70), QPointF(280, y0 - 30));
  p.setPen(plainPen(withOpacity(art.c2(), 0.9), 9));
  p.drawPath(river);

  const int roads = KitV3PatternArt::roundCount(art.kit().density() * 6) + 4;
  const QPen road = plainPen(art.primary(), 3, Qt::FlatCap, Qt::RoundJoin);
  const QPen centreLine = plainPen(art.ground(), 0.8, Qt::FlatCap, Qt::RoundJoin);
  for (int i = 0; i < roads; ++i) {
    const double x = r.rr(0, 240);
    const double y = r.rr(0, 250);
    double heading = r.below(8) * kPi / 4;
    QPolygonF line{QPointF(x, y)};
    for (int s = 0; s < 8; ++s) {
      // The coin is drawn only when the road turns, so roads use differing numbers of draws. Turns
      // of 45 degrees keep each road on the eight directions it can start in.
      if (r.draw() < 0.4) heading += r.coin() == 1 ? -kPi / 4 : kPi / 4;
      const double len = r.rr(20, 50);
      line.append(line.last() + polar(heading, len));
    }
    // Each road gets its centre line before the next road begins, so a later road crosses over an
    // earlier one, line included.
    p.setPen(road);
    p.drawPolyline(line);
    p.setPen(centreLine);
    p.drawPolyline(line);
  }
  p.restore();
}

}  // namespace kitv3art

// Built anew from a fresh source on each call, so the painted strokes and the ones looked up at a
// point agree. Keep the four draws in this order, or the strokes of existing kits move.
QList<KitV3PatternArt::BrushStroke> KitV3PatternArt::brushStrokes() const {
  KitV3Random r = rng();
  const int n = roundCount(kit_.density() * 3) + 2;
  QList<BrushStroke> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    BrushStroke s;
    s.y = r.rr(60, 230);
    s.slope = r.rr(-0.45, 0.45);
    // At scale 1 the widths lie between 19.2 and 31.2.
    s.width = 24 * kit_.scale() * r.rr(0.8, 1.3);
    s.color = cyc(i);
    out.append(s);
  }
  return out;
}

// The private routines hand over to the free ones, which the tests reach.
void KitV3PatternArt::paintContours(QPainter& p) const { kitv3art::paintContours(*this, p); }
// The namespace in front is needed: inside the class the bare name would find the member and not
// the free routine.
void KitV3PatternArt::paintBrush(QPainter& p) const { kitv3art::paintBrush(*this, p); }
void KitV3PatternArt::paintSpeed(QPainter& p) const { kitv3art::paintSpeed(*this, p); }
void KitV3PatternArt::paintPixel(QPainter& p) const { kitv3art::paintPixel(*this, p); }
void KitV3PatternArt::paintMarble(QPainter& p) const { kitv3art::paintMarble(*this, p); }
void KitV3PatternArt::paintTiedye(QPainter& p, bool tiny) const { kitv3art::paintTiedye(*this, p, tiny); }
void KitV3PatternArt::paintStars(QPainter& p) const { kitv3art::paintStars(*this, p); }
void KitV3PatternArt::paintMap(QPainter& p) const { kitv3art::paintMap(*this, p); }

}  // namespace qor
