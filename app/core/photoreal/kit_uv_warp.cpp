/*
 * Warps a flat kit image into a UV layout in software. The mapping functions turn a UV point into
 * a flat kit point; drawMesh() evaluates such a mapping at the vertices of a grid, and
 * drawTriangle() interpolates between them and passes the covered pixels to shade(), which samples
 * and blends. clipMask() turns a path such as sleeveClip() or collarClip() into the coverage that
 * limits a mesh. No drawing state is kept between calls, so the order of the drawMesh() calls
 * decides which region lies on top.
 */
#include "app/core/photoreal/kit_uv_warp.h"

#include <QList>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qor::kituv {

namespace {

QPointF lerp(QPointF a, QPointF b, double t) {
  return a + (b - a) * t;
}

QPointF quadPoint(QPointF p0, QPointF p1, QPointF p2, double t) {
  const double s = 1 - t;
  return p0 * (s * s) + p1 * (2 * s * t) + p2 * (t * t);
}

QPainterPath closedPolygon(const QList<QPointF>& points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(points));
  path.closeSubpath();
  return path;
}

// Vertex positions go to a fixed-point grid of 1/256 pixel, so that the edge
// tests of two triangles sharing an edge are exact negatives of each other.
constexpr int64_t kSub = 256;

struct FixedVertex {
  int64_t x = 0;
  int64_t y = 0;
  QPointF tex;
};

int64_t floorDiv(int64_t a, int64_t b) {
  // Plain integer division rounds towards zero, which would shift negative positions: -1 / 256
  // gives 0, while this gives -1. b must be positive.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Twice the signed area of a, b and the point, and zero on the line through a and b. It needs 64
// bits: 1920 pixels are 491520 grid steps, and the product of two such lengths does not fit in 32.
int64_t edge(const FixedVertex& a, const FixedVertex& b, int64_t px, int64_t py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Of the two triangles that share an edge, exactly one owns the pixel
// centres lying on it: the edge is walked in opposite directions by the two.
bool ownsEdge(const FixedVertex& a, const FixedVertex& b) {
  // With the winding that drawTriangle() sets up, a triangle owns its right edges and a level
  // bottom edge, and leaves left and top edges to the neighbour.
  const int64_t dy = b.y - a.y;
  return dy > 0 || (dy == 0 && b.x < a.x);
}

struct Sampler {
  const uchar* bits;
  qsizetype stride;
  int w;
  int h;
};

// The destination of a mesh: premultiplied ARGB pixels, the pixels it may
// touch and the optional coverage of a clip path.
struct Target {
  uchar* bits;
  qsizetype stride;
  QRect clip;
  const uchar* mask;
  qsizetype maskStride;
};

// Each channel has 32 bits of room: the weights in shade() add up to 65536, so a sum is at most
// 255 * 65536, below 2^24, and cannot carry into the other channel.
inline quint64 lanesBR(quint32 p) {
  return quint64(p & 0xff) | (quint64((p >> 16) & 0xff) << 32);
}

inline quint64 lanesGA(quint32 p) {
  return quint64((p >> 8) & 0xff) | (quint64(p >> 24) << 32);
}

// One pixel: the source sampled bilinearly at a source position (pixel
// centres on half-integers, edge pixels repeated beyond the edges), weighted
// by the clip coverage and laid source-over onto the target pixel. Written
// out in one piece: it runs for every pixel of every texture.
inline void shade(quint32& dst, const Sampler& src, double u, double v, int coverage) {
  const double x = u - 0.5;
  const double y = v - 0.5;
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  // u = 10.75 gives x = 10.25, so pixel 10 counts 192 and pixel 11 counts 64 out of 256. Rounding
  // can bring a weight to 256, which takes the whole value from the next pixel.
  const int wx = int((x - fx) * 256 + 0.5);
  const int wy = int((y - fy) * 256 + 0.5);
  int x0 = int(fx), y0 = int(fy);
  int x1 = x0 + 1, y1 = y0 + 1;
  const int maxX = src.w - 1, maxY = src.h - 1;
  x0 = x0 < 0 ? 0 : (x0 > maxX ? maxX : x0);
  x1 = x1 < 0 ? 0 : (x1 > maxX ? maxX : x1);
  y0 = y0 < 0 ? 0 : (y0 > maxY ? maxY : y0);
  y1 = y1 < 0 ? 0 : (y1 > maxY ? maxY : y1);
  const auto* r0 = reinterpret_cast<const quint32*>(src.bits + y0 * src.stride);
  const auto* r1 = reinterpret_cast<const quint32*>(src.bits + y1 * src.stride);
  const quint32 p00 = r0[x0], p10 = r0[x1], p01 = r1[x0], p11 = r1[x1];
  const quint32 w00 = quint32((256 - wx) * (256 - wy)), w10 = quint32(wx * (256 - wy));
  const quint32 w01 = quint32((256 - wx) * wy), w11 = quint32(wx * wy);
  // Blue and red, then green and alpha, two channels 32 bits apart a multiply.
  const quint64 rb = lanesBR(p00) * w00 + lanesBR(p10) * w10 + lanesBR(p01) * w01 + lanesBR(p11) * w11;
  const quint64 ag = lanesGA(p00) * w00 + lanesGA(p10) * w10 + lanesGA(p01) * w01 + lanesGA(p11) * w11;
  int sb = int(((rb & 0xffffffffull) + (1u << 15)) >> 16);
  int sr = int(((rb >> 32) + (1u << 15)) >> 16);
  int sg = int(((ag & 0xffffffffull) + (1u << 15)) >> 16);
  int sa = int(((ag >> 32) + (1u << 15)) >> 16);
  // Coverage scales the colours along with alpha because the pixels are premultiplied; adding 127
  // rounds to nearest, so 200 at coverage 128 becomes 100.
  if (coverage != 255) {
    sb = (sb * coverage + 127) / 255;
    sg = (sg * coverage + 127) / 255;
    sr = (sr * coverage + 127) / 255;
    sa = (sa * coverage + 127) / 255;
  }
  if (sa == 0) return;
  if (sa >= 255) {
    dst = (quint32(255) << 24) | (quint32(std::min(sr, 255)) << 16) | (quint32(std::min(sg, 255)) << 8) |
          quint32(std::min(sb, 255));
    return;
  }
  const quint32 d = dst;
  const int inv = 255 - sa;
  const int db = int(d & 0xff), dg = int((d >> 8) & 0xff), dr = int((d >> 16) & 0xff), da = int(d >> 24);
  const int ob = std::min(255, sb + (db * inv + 127) / 255);
  const int og = std::min(255, sg + (dg * inv + 127) / 255);
  const int orr = std::min(255, sr + (dr * inv + 127) / 255);
  const int oa = std::min(255, sa + (da * inv + 127) / 255);
  dst = (quint32(oa) << 24) | (quint32(orr) << 16) | (quint32(og) << 8) | quint32(ob);
}

void drawTriangle(const Target& target, const Sampler& src, FixedVertex a, FixedVertex b, FixedVertex c) {
  int64_t area = edge(a, b, c.x, c.y);
  // A zero area is dropped first, since its inverse is needed below. Swapping b and c then makes
  // the area positive, so that inside means three edge values of at least zero; the texture points
  // travel with their vertices.
  if (area == 0) return;
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  const int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  // Pixel px has its centre at px * kSub + kSub / 2.
  auto firstCentre = [](int64_t v) { return int(-floorDiv(-(v - kSub / 2), kSub)); };
  auto lastCentre = [](int64_t v) { return int(floorDiv(v - kSub / 2, kSub)); };
  // The range counts pixel centres, not touched pixels: a span from 300 to 700 grid steps runs
  // from pixel 1 (centre 384) to pixel 2 (centre 640).
  const int x0 = std::max(target.clip.left(), firstCentre(minX));
  const int x1 = std::min(target.clip.right(), lastCentre(maxX));
  const int y0 = std::max(target.clip.top(), firstCentre(minY));
  const int y1 = std::min(target.clip.bottom(), lastCentre(maxY));
  if (x0 > x1 || y0 > y1) return;
  // A pixel on an edge it does not own is left to the neighbour: a bias of
  // one makes ">= 0" there mean "> 0".
  const int64_t bias0 = ownsEdge(b, c) ? 0 : 1;
  const int64_t bias1 = ownsEdge(c, a) ? 0 : 1;
  const int64_t bias2 = ownsEdge(a, b) ? 0 : 1;
  // Edge values step by these per pixel to the right.
  const int64_t step0 = -(c.y - b.y) * kSub, step1 = -(a.y - c.y) * kSub, step2 = -(b.y - a.y) * kSub;
  // The texture coordinate is affine in the pixel centre.
  const double inv = 1.0 / double(area);
  const double cu = c.tex.x(), cv = c.tex.y();
  const double du0 = a.tex.x() - cu, du1 = b.tex.x() - cu;
  const double dv0 = a.tex.y() - cv, dv1 = b.tex.y() - cv;
  for (int py = y0; py <= y1; ++py) {
    const int64_t cy = int64_t(py) * kSub + kSub / 2;
    const int64_t cx0 = int64_t(x0) * kSub + kSub / 2;
    int64_t w0 = edge(b, c, cx0, cy) - bias0;
    int64_t w1 = edge(c, a, cx0, cy) - bias1;
    int64_t w2 = edge(a, b, cx0, cy) - bias2;
    auto* row = reinterpret_cast<quint32*>(target.bits + py * target.stride);
    const uchar* maskRow = target.mask ? target.mask + py * target.maskStride : nullptr;
    for (int px = x0; px <= x1; ++px, w0 += step0, w1 += step1, w2 += step2) {
      if ((w0 | w1 | w2) < 0) continue;
      const int coverage = maskRow ? maskRow[px] : 255;
      if (coverage == 0) continue;
      // The bias only settles ownership and is added back before the weights are formed. The third
      // weight is implied, as the texture point is built outwards from c.
      const double l0 = double(w0 + bias0) * inv, l1 = double(w1 + bias1) * inv;
      shade(row[px], src, cu + du0 * l0 + du1 * l1, cv + dv0 * l0 + dv1 * l1, coverage);
    }
  }
}

}  // namespace

// The corners match those of flatSleeveQuad() index by index; reordering one list alone would
// twist or mirror the sleeve.
const Quad& uvSleeveQuad() {
  static const Quad q{QPointF(95, 32), QPointF(8, 114), QPointF(40, 134), QPointF(56, 102)};
  return q;
}

const Quad& flatSleeveQuad() {
  static const Quad q{QPointF(28.8, 12), QPointF(7.68, 24), QPointF(15.36, 43.2), QPointF(21.12, 36)};
  return q;
}

QPointF bilinear(const Quad& q, double u, double v) {
  return lerp(lerp(q[0], q[1], u), lerp(q[3], q[2], u), v);
}

QPointF inverseBilinear(const Quad& q, QPointF p) {
  double u = 0.5;
  double v = 0.5;
  // Newton's method from the centre of the quad: f is the remaining miss, du and dv are the
  // derivatives, and the 2 x 2 system is solved by determinants. The clamps stop a step from
  // running away, and a vanishing or NaN determinant keeps the last estimate.
  for (int round = 0; round < 12; ++round) {
    const QPointF f = bilinear(q, u, v) - p;
    const QPointF du = lerp(q[1] - q[0], q[2] - q[3], v);
    const QPointF dv = lerp(q[3] - q[0], q[2] - q[1], u);
    const double det = du.x() * dv.y() - du.y() * dv.x();
    if (!(std::abs(det) >= 1e-9)) break;
    u -= (f.x() * dv.y() - f.y() * dv.x()) / det;
    v -= (du.x() * f.y() - du.y() * f.x()) / det;
    u = std::clamp(u, -2.0, 3.0);
    v = std::clamp(v, -2.0, 3.0);
  }
  return {u, v};
}

double neckY(KitSide side, double x) {
  const double d = std::abs(x - 48);
  if (d >= 9.6) return 19.2;
  // The front is a circle of radius 9.6 round (48, 19.2), lowest at 28.8; the back has radius
  // 16.86 round (48, 5.34), lowest at 22.2. Both reach 19.2 at d = 9.6, so the outline has no jump
  // there.
  return side == KitSide::front ? 19.2 + std::sqrt(92.16 - d * d) : 5.34 + std::sqrt(284.2596 - d * d);
}

double torsoTop(KitSide side) {
  return neckY(side, 48) + (side == KitSide::front ? 2.6 : 1.2);
}

double necklineY(KitSide side) {
  const double c = side == KitSide::front ? 40 : 35;
  // Gives 36 for the front and 33.5 for the back, half a unit above the lowest point of the curve
  // in collarClip(), so the collar reaches slightly past it.
  return 32 + (c - 32) * 0.5;
}

double hemY(KitSide side) {
  return side == KitSide::front ? 234 : 240;
}

QPointF torso(QPointF p, KitSide side) {
  const double u = std::clamp((p.x() - 56) / 128, 0.0, 1.0);
  const double t0 = torsoTop(side), n0 = necklineY(side), h = hemY(side);
  // The neckline maps to torsoTop() and the hem to 110: on the front y = 36 gives 31.4 and y = 234
  // gives 110. Points past the clamps repeat the border row or column.
  const double y = std::clamp(t0 + (p.y() - n0) / (h - n0) * (110 - t0), 0.0, 110.0);
  return {21.6 + u * 52.8, y};
}

// Undoes torso() without its clamps, so the two agree only for flat points within the torso's
// range; a change to one mapping has to be made in the other.
QPointF torsoInverse(QPointF n, KitSide side) {
  const double t0 = torsoTop(side), n0 = necklineY(side), h = hemY(side);
  return {56 + (n.x() - 21.6) / 52.8 * 128, n0 + (n.y() - t0) / (110 - t0) * (h - n0)};
}

QPointF sleeve(QPointF p) {
  const QPointF uv = inverseBilinear(uvSleeveQuad(), p);
  // The limits keep the lookup slightly inside the flat sleeve, so mesh points beyond the UV quad
  // repeat colour from near its border.
  return bilinear(flatSleeveQuad(), std::clamp(uv.x(), 0.03, 0.97), std::clamp(uv.y(), 0.06, 0.94));
}

QPointF collar(QPointF p, KitSide side) {
  // p.y() is not used: a whole column of the collar takes its colour from one point on the neck
  // edge. x = 120 reads the flat kit at x = 48.
  const double t = std::clamp((p.x() - 94) / 52, 0.0, 1.0);
  const double x = 38.4 + 19.2 * t;
  return {x, neckY(side, x)};
}

QPainterPath sleeveClip(bool left) {
  QList<QPointF> pts{{104, -20}, {98, 34}};
  // Starts at 1 because the curve's first point is already in the list. The two curves run through
  // (56, 102) and (40, 134), corners of uvSleeveQuad(), so a change there has to be followed here.
  for (int i = 1; i <= 16; ++i) pts << quadPoint({98, 34}, {76, 54}, {56, 102}, i / 16.0);
  for (int i = 1; i <= 10; ++i) pts << quadPoint({56, 102}, {50, 118}, {40, 134}, i / 10.0);
  pts << QPointF(34, 150) << QPointF(-30, 170) << QPointF(-30, -20);
  if (!left) {
    for (QPointF& p : pts) p.setX(240 - p.x());
  }
  return closedPolygon(pts);
}

QPainterPath collarClip(KitSide side) {
  const bool front = side == KitSide::front;
  const double e = front ? 32 : 33;
  const double c = front ? 41 : 35;
  QList<QPointF> pts{{88, -10}, {152, -10}, {150, e - 0.5}};
  for (int i = 0; i <= 16; ++i) pts << quadPoint({146, e}, {120, c}, {94, e}, i / 16.0);
  pts << QPointF(90, e - 0.5);
  return closedPolygon(pts);
}

void drawMesh(QImage& target, const QTransform& toDevice, const QRect& clipRect, const QImage* mask,
              const QImage& source, const QRectF& rect, double step, const std::function<QPointF(QPointF)>& map) {
  if (source.isNull() || target.isNull() || !(step > 0)) return;
  if (target.format() != QImage::Format_ARGB32_Premultiplied) return;
  const QImage src = source.format() == QImage::Format_ARGB32_Premultiplied
                         ? source
                         : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QRect clip = clipRect.intersected(target.rect());
  if (clip.isEmpty()) return;
  // The mask is read with the target's pixel coordinates at one byte a pixel, so size and format
  // have to match; otherwise nothing is drawn.
  if (mask && (mask->size() != target.size() || mask->format() != QImage::Format_Alpha8)) return;
  const Sampler sampler{src.constBits(), src.bytesPerLine(), src.width(), src.height()};
  const Target dst{target.bits(), target.bytesPerLine(), clip, mask ? mask->constBits() : nullptr,
                   mask ? mask->bytesPerLine() : 0};

  const double colCount = std::ceil(rect.width() / step);
  const double rowCount = std::ceil(rect.height() / step);
  // The meshes of the texture stay small: their indices fit 16 bits.
  if (!(colCount >= 1 && rowCount >= 1 && (colCount + 1) * (rowCount + 1) <= 65536)) return;
  const int cols = int(colCount);
  const int rows = int(rowCount);
  const int vertexCount = (cols + 1) * (rows + 1);
  QList<FixedVertex> vertices;
  vertices.reserve(vertexCount);
  for (int j = 0; j <= rows; ++j) {
    for (int k = 0; k <= cols; ++k) {
      // step is an upper limit: the cells are fitted to the rect exactly, so 248 units at step 6
      // become 42 cells of about 5.9.
      const QPointF pos(rect.left() + k * rect.width() / cols, rect.top() + j * rect.height() / rows);
      const QPointF device = toDevice.map(pos);
      vertices.append({std::llround(device.x() * kSub), std::llround(device.y() * kSub), map(pos)});
    }
  }
  QList<quint16> indices;
  indices.reserve(cols * rows * 6);
  for (int j = 0; j < rows; ++j) {
    for (int k = 0; k < cols; ++k) {
      const int c = k + (cols + 1) * j;
      // The two triangles share the diagonal from c to c + cols + 2: with 42 columns cell 0 gives
      // 0, 1, 44 and 0, 44, 43. Neighbours use the same rounded vertices, which the edge rule
      // needs to leave no gaps.
      indices << quint16(c) << quint16(c + 1) << quint16(c + cols + 2);
      indices << quint16(c) << quint16(c + cols + 2) << quint16(c + cols + 1);
    }
  }
  for (qsizetype i = 0; i + 2 < indices.size(); i += 3) {
    drawTriangle(dst, sampler, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
  }
}

QImage clipMask(QSize size, const QTransform& toDevice, const QRect& clip, const QPainterPath& path) {
  QImage mask(size, QImage::Format_Alpha8);
  mask.fill(0);
  QPainter p(&mask);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Set before the transform, so the clip is in device pixels while the path is in UV units.
  p.setClipRect(clip);
  p.setTransform(toDevice);
  p.fillPath(path, QColor(0, 0, 0, 255));
  p.end();
  return mask;
}

}  // namespace qor::kituv
