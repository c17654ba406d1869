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
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int64_t edge(const FixedVertex& a, const FixedVertex& b, int64_t px, int64_t py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Of the two triangles that share an edge, exactly one owns the pixel
// centres lying on it: the edge is walked in opposite directions by the two.
bool ownsEdge(const FixedVertex& a, const FixedVertex& b) {
  const int64_t dy = b.y - a.y;
  return dy > 0 || (dy == 0 && b.x < a.x);
}

struct Sampler {
  const uchar* bits;
  qsizetype stride;
  int w;
  int h;

  // Premultiplied ARGB at a source pixel position; pixel centres lie on
  // half-integers, beyond the edges the edge pixels repeat.
  void sample(double u, double v, int out[4]) const {
    const double x = u - 0.5;
    const double y = v - 0.5;
    const double fx0 = std::floor(x);
    const double fy0 = std::floor(y);
    const int wx = int((x - fx0) * 256 + 0.5);
    const int wy = int((y - fy0) * 256 + 0.5);
    const int x0 = int(std::clamp(fx0, 0.0, double(w - 1)));
    const int x1 = int(std::clamp(fx0 + 1, 0.0, double(w - 1)));
    const int y0 = int(std::clamp(fy0, 0.0, double(h - 1)));
    const int y1 = int(std::clamp(fy0 + 1, 0.0, double(h - 1)));
    const auto* r0 = reinterpret_cast<const quint32*>(bits + y0 * stride);
    const auto* r1 = reinterpret_cast<const quint32*>(bits + y1 * stride);
    const quint32 p00 = r0[x0], p10 = r0[x1], p01 = r1[x0], p11 = r1[x1];
    for (int c = 0; c < 4; ++c) {
      const int shift = c * 8;
      const int a = int((p00 >> shift) & 0xff), b = int((p10 >> shift) & 0xff);
      const int cc = int((p01 >> shift) & 0xff), d = int((p11 >> shift) & 0xff);
      const int top = a * (256 - wx) + b * wx;
      const int bottom = cc * (256 - wx) + d * wx;
      out[c] = (top * (256 - wy) + bottom * wy + (1 << 15)) >> 16;
    }
  }
};

void blendOver(quint32& dst, const int src[4], int coverage) {
  int s[4];
  for (int c = 0; c < 4; ++c) s[c] = coverage == 255 ? src[c] : (src[c] * coverage + 127) / 255;
  const int inv = 255 - s[3];
  quint32 out = 0;
  for (int c = 0; c < 4; ++c) {
    const int shift = c * 8;
    const int d = int((dst >> shift) & 0xff);
    const int v = std::min(255, s[c] + (d * inv + 127) / 255);
    out |= quint32(v) << shift;
  }
  dst = out;
}

void drawTriangle(QImage& target, const QRect& clip, const QImage* mask, const Sampler& src, FixedVertex a,
                  FixedVertex b, FixedVertex c) {
  int64_t area = edge(a, b, c.x, c.y);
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
  const int x0 = std::max(clip.left(), firstCentre(minX));
  const int x1 = std::min(clip.right(), lastCentre(maxX));
  const int y0 = std::max(clip.top(), firstCentre(minY));
  const int y1 = std::min(clip.bottom(), lastCentre(maxY));
  if (x0 > x1 || y0 > y1) return;
  const bool ownBC = ownsEdge(b, c), ownCA = ownsEdge(c, a), ownAB = ownsEdge(a, b);
  const double inv = 1.0 / double(area);
  for (int py = y0; py <= y1; ++py) {
    const int64_t cy = int64_t(py) * kSub + kSub / 2;
    auto* row = reinterpret_cast<quint32*>(target.scanLine(py));
    const uchar* maskRow = mask ? mask->constScanLine(py) : nullptr;
    for (int px = x0; px <= x1; ++px) {
      const int64_t cx = int64_t(px) * kSub + kSub / 2;
      const int64_t w0 = edge(b, c, cx, cy);
      if (w0 < 0 || (w0 == 0 && !ownBC)) continue;
      const int64_t w1 = edge(c, a, cx, cy);
      if (w1 < 0 || (w1 == 0 && !ownCA)) continue;
      const int64_t w2 = edge(a, b, cx, cy);
      if (w2 < 0 || (w2 == 0 && !ownAB)) continue;
      const int coverage = maskRow ? maskRow[px] : 255;
      if (coverage == 0) continue;
      const double l0 = double(w0) * inv, l1 = double(w1) * inv, l2 = 1.0 - l0 - l1;
      const QPointF t = a.tex * l0 + b.tex * l1 + c.tex * l2;
      int colour[4];
      src.sample(t.x(), t.y(), colour);
      if (colour[3] == 0) continue;
      blendOver(row[px], colour, coverage);
    }
  }
}

}  // namespace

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
  return side == KitSide::front ? 19.2 + std::sqrt(92.16 - d * d) : 5.34 + std::sqrt(284.2596 - d * d);
}

double torsoTop(KitSide side) {
  return neckY(side, 48) + (side == KitSide::front ? 2.6 : 1.2);
}

double necklineY(KitSide side) {
  const double c = side == KitSide::front ? 40 : 35;
  return 32 + (c - 32) * 0.5;
}

double hemY(KitSide side) {
  return side == KitSide::front ? 234 : 240;
}

QPointF torso(QPointF p, KitSide side) {
  const double u = std::clamp((p.x() - 56) / 128, 0.0, 1.0);
  const double t0 = torsoTop(side), n0 = necklineY(side), h = hemY(side);
  const double y = std::clamp(t0 + (p.y() - n0) / (h - n0) * (110 - t0), 0.0, 110.0);
  return {21.6 + u * 52.8, y};
}

QPointF torsoInverse(QPointF n, KitSide side) {
  const double t0 = torsoTop(side), n0 = necklineY(side), h = hemY(side);
  return {56 + (n.x() - 21.6) / 52.8 * 128, n0 + (n.y() - t0) / (110 - t0) * (h - n0)};
}

QPointF sleeve(QPointF p) {
  const QPointF uv = inverseBilinear(uvSleeveQuad(), p);
  return bilinear(flatSleeveQuad(), std::clamp(uv.x(), 0.03, 0.97), std::clamp(uv.y(), 0.06, 0.94));
}

QPointF collar(QPointF p, KitSide side) {
  const double t = std::clamp((p.x() - 94) / 52, 0.0, 1.0);
  const double x = 38.4 + 19.2 * t;
  return {x, neckY(side, x)};
}

QPainterPath sleeveClip(bool left) {
  QList<QPointF> pts{{104, -20}, {98, 34}};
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
  Q_ASSERT(target.format() == QImage::Format_ARGB32_Premultiplied);
  const QImage src = source.format() == QImage::Format_ARGB32_Premultiplied
                         ? source
                         : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QRect clip = clipRect.intersected(target.rect());
  if (clip.isEmpty()) return;
  const Sampler sampler{src.constBits(), src.bytesPerLine(), src.width(), src.height()};

  const int cols = int(std::ceil(rect.width() / step));
  const int rows = int(std::ceil(rect.height() / step));
  if (cols <= 0 || rows <= 0) return;
  // The meshes of the texture stay small: their indices fit 16 bits.
  const int vertexCount = (cols + 1) * (rows + 1);
  if (vertexCount > 65536) return;
  QList<FixedVertex> vertices;
  vertices.reserve(vertexCount);
  for (int j = 0; j <= rows; ++j) {
    for (int k = 0; k <= cols; ++k) {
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
      indices << quint16(c) << quint16(c + 1) << quint16(c + cols + 2);
      indices << quint16(c) << quint16(c + cols + 2) << quint16(c + cols + 1);
    }
  }
  for (qsizetype i = 0; i + 2 < indices.size(); i += 3) {
    drawTriangle(target, clip, mask, sampler, vertices[indices[i]], vertices[indices[i + 1]],
                 vertices[indices[i + 2]]);
  }
}

QImage clipMask(QSize size, const QTransform& toDevice, const QRect& clip, const QPainterPath& path) {
  QImage mask(size, QImage::Format_Alpha8);
  mask.fill(0);
  QPainter p(&mask);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setClipRect(clip);
  p.setTransform(toDevice);
  p.fillPath(path, QColor(0, 0, 0, 255));
  p.end();
  return mask;
}

}  // namespace qor::kituv
