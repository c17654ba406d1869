/*
 * Draws the flat jersey with QPainter in a design frame 240 units wide, as a stack of layers whose
 * order decides what covers what. The entry points turn a look into a kit through KitV3::fromLook
 * and end in paintKit, which lays down shadow, clipped pattern, sleeves, marks, seams and shading,
 * then the collar and front zip outside that clip. Soft shadows and creases go through
 * paintBlurred, which keeps tinted pictures in a cache shared by all callers behind one mutex. The
 * level of detail and the shaded flag decide which layers are left out.
 */
#include "app/core/kit/v3/kit_v3_painter.h"

#include "app/core/kit/v3/kit_v3_colors.h"
#include "app/core/kit/v3/kit_v3_cut.h"
#include "app/core/kit/v3/kit_v3_marks.h"
#include "app/core/kit/v3/kit_v3_pattern_art.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/log.h"

#include <QCache>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QRadialGradient>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace qor {

namespace {

// ---- Soft blur -------------------------------------------------------------
//
// QPainter has no blur, so a soft stroke or shadow is drawn into an
// offscreen mask at device resolution, blurred there (three box passes
// approximate the Gaussian) and composited back. Masks depend only on the
// shape and on the scale and sub-pixel offset of the device transform, so
// the same kit painted again at the same size reuses them.

// At most this many mask pixels: a heavily zoomed canvas is blurred at a
// lower resolution and drawn scaled up.
constexpr double kMaxMaskPixels = 1024.0 * 1024.0;
// Wider blurs are computed at a reduced resolution: they lose nothing.
constexpr double kMaxDeviceSigma = 6.0;

// Box average along one row or column, chosen by stride, using a running sum so that the cost does
// not grow with r. The two buffers must differ, because the sum later subtracts input values whose
// positions have already been written.
void boxPass(const float* in, float* out, int n, int stride, int r) {
  const float norm = 1.0f / float(2 * r + 1);
  float acc = 0;
  // Pixels beyond the edge are empty.
  for (int i = 0; i <= std::min(r, n - 1); ++i) acc += in[size_t(i) * stride];
  // On entering step i, acc holds the sum of in[i-r] to in[i+r]. With r = 1 and input 0, 3, 6 the
  // sums are 3, 9, 9 and the output is 1, 3, 3; the divisor stays 3 at the ends, so shapes fade
  // out there.
  for (int i = 0; i < n; ++i) {
    out[size_t(i) * stride] = acc * norm;
    const int add = i + r + 1;
    const int drop = i - r;
    if (add < n) acc += in[size_t(add) * stride];
    if (drop >= 0) acc -= in[size_t(drop) * stride];
  }
}

// Each round goes a to b along rows and b to a along columns, so the result is back in a after
// every round.
void blurAlpha(std::vector<float>& a, int w, int h, double sigma) {
  // Three boxes of width 2r+1 have a combined variance of ((2r+1)^2 - 1) / 4; setting that to
  // sigma squared and solving for r gives this formula. Sigma 4 gives 3.53, rounded to r = 4. The
  // floor of 1 means that even a tiny sigma blurs a little.
  const int r = std::max(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
  std::vector<float> b(a.size());
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) boxPass(&a[size_t(y) * w], &b[size_t(y) * w], w, 1, r);
    for (int x = 0; x < w; ++x) boxPass(&b[x], &a[x], h, w, r);
  }
}

// The image may hold fewer pixels than the rectangle covers, since makeMask can work at a reduced
// resolution; drawing it into the rectangle scales it back up.
struct Mask {
  QImage image;  // the alpha mask (Format_Alpha8), then the tinted picture
  QRect device;  // where it lands, in device pixels
};

// QCache is not thread-safe, and even a lookup changes its order of recent use, so reads need this
// lock as much as inserts do.
QMutex& cacheMutex() {
  static QMutex m;
  return m;
}
// Keyed by the shape's tag, the colour and the transform's scale and
// sub-pixel offset; the picture is stored relative to the whole-pixel origin.
QCache<QByteArray, Mask>& maskCache() {
  // The limit is in bytes because paintBlurred passes each picture's byte size as its cost; beyond
  // it the least recently used pictures are dropped.
  static QCache<QByteArray, Mask> cache(24 * 1024 * 1024);
  return cache;
}

// Rasterises the shape in white under t, takes the alpha channel and blurs that. The result has no
// colour yet; paintBlurred tints it.
Mask makeMask(const QPainterPath& path, double strokeWidth, double sigma, const QTransform& t) {
  QRectF bounds = path.controlPointRect();
  // Room for half the stroke and three sigmas of blur, plus one unit, so that the soft edge is not
  // visibly cut off at the border of the mask.
  const double pad = strokeWidth / 2 + 3 * sigma + 1;
  bounds.adjust(-pad, -pad, pad, pad);
  const QRectF dev = t.mapRect(bounds);
  const QRect box(QPoint(int(std::floor(dev.left())), int(std::floor(dev.top()))),
                  QPoint(int(std::ceil(dev.right())), int(std::ceil(dev.bottom()))));
  // The square root of the area scale gives one mean factor for lengths, so a stretched transform
  // still gets an equally round blur in both directions.
  const double scale = std::sqrt(std::abs(t.determinant()));
  const double devSigma = sigma * scale;
  // A device sigma of 12 gives f = 0.5: the mask is drawn at half size and blurred with sigma 6,
  // which is 12 again once scaled up.
  double f = devSigma > kMaxDeviceSigma ? kMaxDeviceSigma / devSigma : 1.0;
  const double area = double(box.width()) * box.height() * f * f;
  // Area grows with the square of f, hence the root: a mask four times over the limit has f
  // halved.
  if (area > kMaxMaskPixels) f *= std::sqrt(kMaxMaskPixels / area);
  const int w = std::max(1, int(std::ceil(box.width() * f)));
  const int h = std::max(1, int(std::ceil(box.height() * f)));

  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter q(&img);
    q.setRenderHint(QPainter::Antialiasing, true);
    // Qt applies the transform set last first, so a point goes through t, then moves to the box's
    // corner, then shrinks by f. Another order would shift the shape out of the mask.
    q.scale(f, f);
    q.translate(-box.topLeft());
    q.setTransform(t, true);
    if (strokeWidth > 0) {
      QPen pen(Qt::white, strokeWidth);
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
      q.strokePath(path, pen);
    } else {
      q.fillPath(path, Qt::white);
    }
  }
  std::vector<float> a(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) a[size_t(y) * w + x] = float(qAlpha(line[x]));
  }
  // The blur runs on the reduced mask, so sigma must shrink by the same f.
  blurAlpha(a, w, h, devSigma * f);
  QImage alpha(w, h, QImage::Format_Alpha8);
  for (int y = 0; y < h; ++y) {
    uchar* line = alpha.scanLine(y);
    for (int x = 0; x < w; ++x) line[x] = uchar(std::clamp(std::lround(a[size_t(y) * w + x]), 0L, 255L));
  }
  return {alpha, box};
}

// Draws the path (stroked when strokeWidth > 0, else filled) in the colour,
// blurred by sigma design units, with the given blend mode. The canvas's
// clip applies.
void paintBlurred(QPainter& p, const QByteArray& tag, const QPainterPath& path, double strokeWidth,
                  const QColor& color, double sigma, QPainter::CompositionMode mode) {
  const QTransform t = p.combinedTransform();
  // A degenerate or non-finite transform would give a meaningless mask size, so nothing is drawn.
  if (!t.isInvertible() || !std::isfinite(t.m11() + t.m12() + t.m21() + t.m22() + t.dx() + t.dy())) return;
  // A canvas zoomed or moved beyond any screen has no pixels worth a blur.
  const QRectF reach = t.mapRect(path.controlPointRect());
  // Written as a negated "all within range" so that a NaN, which fails every comparison, also ends
  // here.
  if (!(std::abs(reach.left()) < 1e6 && std::abs(reach.top()) < 1e6 && reach.width() < 1e6 && reach.height() < 1e6))
    return;
  // Splits the transform into a whole-pixel shift and a remainder whose offset lies in [0, 1). An
  // offset of 100.3 becomes 100 and 0.3, so a kit moved by whole pixels finds the same cached
  // picture.
  const QTransform whole = QTransform::fromTranslate(std::floor(t.dx()), std::floor(t.dy()));
  const QTransform local = t * whole.inverted();
  // The path itself is not in the key: a tag must stand for exactly one shape, or one shape would
  // be drawn with another's picture. Offsets are rounded to eighths of a pixel, so 0.3 is stored
  // as 0.25 and near positions share an entry.
  const QByteArray key = tag + '|' + QByteArray::number(strokeWidth) + '|' + QByteArray::number(sigma) + '|' +
                         QByteArray::number(local.m11(), 'g', 6) + ',' + QByteArray::number(local.m12(), 'g', 6) +
                         ',' + QByteArray::number(local.m21(), 'g', 6) + ',' + QByteArray::number(local.m22(), 'g', 6) +
                         ',' + QByteArray::number(std::round(local.dx() * 8) / 8) + ',' +
                         QByteArray::number(std::round(local.dy() * 8) / 8);
  const QByteArray tintedKey = key + '#' + QByteArray::number(color.rgba(), 16);
  Mask mask;
  {
    QMutexLocker lock(&cacheMutex());
    // Copied while the lock is held, because another thread's insert may evict and delete the
    // cached object; the copied QImage keeps its pixels alive.
    if (const Mask* hit = maskCache().object(tintedKey)) mask = *hit;
  }
  if (mask.image.isNull()) {
    // Built without the lock so that other threads are not held up. Two threads may then build the
    // same picture; the later insert just replaces the earlier one.
    mask = makeMask(path, strokeWidth, sigma, local);
    const QRgb premul = qPremultiply(color.rgba());
    QImage tinted(mask.image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < tinted.height(); ++y) {
      const uchar* in = mask.image.constScanLine(y);
      QRgb* out = reinterpret_cast<QRgb*>(tinted.scanLine(y));
      for (int x = 0; x < tinted.width(); ++x) {
        const uint k = in[x];
        // Scaling all four premultiplied channels by the mask keeps them premultiplied. A colour
        // alpha of 51 under a mask value of 128 gives 51 * 128 / 255 = 25.
        out[x] = qRgba(qRed(premul) * k / 255, qGreen(premul) * k / 255, qBlue(premul) * k / 255,
                       qAlpha(premul) * k / 255);
      }
    }
    mask.image = tinted;
    QMutexLocker lock(&cacheMutex());
    maskCache().insert(tintedKey, new Mask(mask), int(std::min<qsizetype>(mask.image.sizeInBytes(), INT_MAX)));
  }
  p.save();
  // The view transform is already part of t and so of the whole-pixel shift; left on, it would be
  // applied twice.
  p.setViewTransformEnabled(false);
  p.setWorldTransform(whole);
  p.setCompositionMode(mode);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(QRectF(mask.device), mask.image);
  p.restore();
}

// ---- Pieces of the jersey --------------------------------------------------

QColor trimOf(const KitV3& kit) {
  // Takes the second colour unless it equals the accent, so that trim stands out from
  // accent-coloured parts. Indexing needs at least two colours, which holds for the sanitised kit
  // that paintKit passes down.
  const QList<QColor>& c = kit.colors();
  return c[1] == kit.accent() ? c[0] : c[1];
}

QPen pen(const QColor& c, double width, Qt::PenCapStyle cap = Qt::FlatCap) {
  QPen out(c, width);
  out.setCapStyle(cap);
  out.setJoinStyle(Qt::RoundJoin);
  return out;
}

// The points the cuff stripe and the sleeve marks are placed from.
QPointF shoulderMid(bool left) {
  return left ? QPointF(52, 74) : KitV3Cut::mirrored(QPointF(52, 74));
}
QPointF cuffMid(bool left) {
  return left ? QPointF(24, 124) : KitV3Cut::mirrored(QPointF(24, 124));
}

// Solid sleeves swap the roles: the raglan and the stripe take the accent and the cuff the first
// colour. Otherwise the pattern stays visible on the sleeve, with an accent cuff and a trim
// stripe.
void sleeves(QPainter& p, const KitV3& kit, KitV3Lod lod) {
  const QColor trim = trimOf(kit);
  for (bool left : {true, false}) {
    const QPainterPath raglan = KitV3Cut::raglan(left);
    if (kit.solidSleeves()) p.fillPath(raglan, kitFill(kit.accent()));
    p.save();
    p.setClipPath(raglan, Qt::IntersectClip);
    const QPainterPath cuff = KitV3Cut::cuffBand(left);
    p.fillPath(cuff, kitFill(kit.solidSleeves() ? kit.colors()[0] : kit.accent()));
    if (lod != KitV3Lod::tiny) {
      p.save();
      p.setClipPath(cuff, Qt::IntersectClip);
      const QPointF a = shoulderMid(left);
      const QPointF b = cuffMid(left);
      // The stripe crosses the sleeve's axis 86% of the way from shoulder to cuff; on the left
      // that is (27.92, 117). It is drawn 80 units long at a right angle to the axis, and the cuff
      // clip trims it to length.
      const QPointF at = 0.14 * a + 0.86 * b;
      const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
      const QPointF across(d.y(), -d.x());
      p.setPen(pen(kit.solidSleeves() ? kit.accent() : trim, 1.6));
      p.drawLine(at + 40 * across, at - 40 * across);
      p.restore();
    }
    p.restore();
  }
}

// Painted after the collar and outside the jersey clip, so the puller, which starts at y = 18,
// lies on top of the collar. The tiny size keeps just the two lines.
void zip(QPainter& p, KitV3Lod lod) {
  p.save();
  p.setPen(pen(qorWithOpacity(Qt::black, 0.35), 1.1));
  p.drawLine(QPointF(120, 30), QPointF(120, 236));
  p.setPen(pen(qorWithOpacity(Qt::white, 0.1), 0.6));
  p.drawLine(QPointF(121, 30), QPointF(121, 236));
  p.setPen(Qt::NoPen);
  if (lod != KitV3Lod::tiny) {
    const QRectF puller(QPointF(117.2, 18), QPointF(122.8, 33));
    p.setBrush(qorWithOpacity(Qt::black, 0.35));
    p.drawRoundedRect(puller.translated(0.6, 0.8), 2, 2);
    QLinearGradient metal(QPointF(117, 0), QPointF(123, 0));
    metal.setColorAt(0, QColor(0x3A, 0x3D, 0x42));
    metal.setColorAt(0.45, QColor(0x8B, 0x90, 0x96));
    metal.setColorAt(1, QColor(0x2B, 0x2E, 0x33));
    p.setBrush(metal);
    p.drawRoundedRect(puller, 2, 2);
    p.setBrush(qorWithOpacity(Qt::black, 0.55));
    p.drawRoundedRect(QRectF(QPointF(118.6, 25), QPointF(121.4, 30.5)), 1.2, 1.2);
  }
  p.restore();
}

// Each seam is a dark line with a faint light one beside it, which reads as a raised edge. Being
// drawn after the marks, seams also run across sponsors.
void seams(QPainter& p, KitSide side) {
  const QPen a = pen(qorWithOpacity(Qt::black, 0.26), 0.9);
  const QPen b = pen(qorWithOpacity(Qt::white, 0.13), 0.7);
  p.save();
  p.setBrush(Qt::NoBrush);
  for (bool left : {true, false}) {
    // The light line moves towards the middle of the jersey on both sides, so the sign flips for
    // the right half.
    const double shift = left ? 0.9 : -0.9;
    for (const QPainterPath& seam : {KitV3Cut::raglanSeam(left), KitV3Cut::sideSeam(left, side)}) {
      p.strokePath(seam, a);
      p.strokePath(seam.translated(shift, 0), b);
    }
  }
  const double hem = KitV3Cut::hemY(side);
  QPainterPath curve;
  curve.moveTo(40, hem - 7);
  curve.quadTo(120, hem - 1, 200, hem - 7);
  // The hem band reaches 20 units below the hem and relies on the jersey clip set by paintKit to
  // trim it.
  QPainterPath band = curve;
  band.lineTo(200, hem + 20);
  band.lineTo(40, hem + 20);
  band.closeSubpath();
  p.fillPath(band, qorWithOpacity(Qt::black, 0.12));
  p.strokePath(curve, a);
  if (side == KitSide::back) {
    // The pocket dividers and the pocket top.
    for (double x : {101.0, 139.0}) {
      p.setPen(a);
      // The dividers stand 19 units either side of the centre line x = 120 and start at y = 188,
      // where the pocket top runs and the shadow strip from paintKit ends.
      p.drawLine(QPointF(x, 188), QPointF(x, hem + 3));
      p.setPen(b);
      p.drawLine(QPointF(x + 0.9, 188), QPointF(x + 0.9, hem + 3));
    }
    p.setPen(a);
    p.drawLine(QPointF(0, 188), QPointF(240, 188));
  }
  p.restore();
}

// One soft crease or highlight in design units. The tag is part of the blur cache key, so it must
// be unique among all folds and shadows.
struct Fold {
  const char* tag;
  QPainterPath path;
  bool glint;
  double opacity;
  double sigma;
  double width;
};

QPainterPath cubic(QPointF from, QPointF c1, QPointF c2, QPointF to) {
  QPainterPath out(from);
  out.cubicTo(c1, c2, to);
  return out;
}
QPainterPath quad(QPointF from, QPointF c, QPointF to) {
  QPainterPath out(from);
  out.quadTo(c, to);
  return out;
}

// The creases of the left half (mirrored for the right), front ones last.
const QList<Fold>& halfFolds() {
  static const QList<Fold> folds{
      {"fold-long", cubic({62, 112}, {78, 132}, {92, 150}, {104, 176}), false, 0.2, 4, 5},
      {"glint-long", cubic({68, 108}, {84, 126}, {98, 144}, {110, 168}), true, 0.55, 4, 5},
      {"fold-arm", quad({56, 88}, {42, 104}, {30, 118}), false, 0.22, 3, 4},
      {"glint-arm", quad({44, 70}, {32, 88}, {22, 104}), true, 0.6, 3.5, 5},
      {"fold-neck", quad({106, 40}, {108, 50}, {112, 58}), false, 0.14, 2.5, 3},
  };
  return folds;
}

// These creases cross the centre line, so they are painted once and not mirrored. The glint
// follows the main fold about 6 units higher.
const QList<Fold>& hemFolds() {
  static const QList<Fold> folds = [] {
    QPainterPath wave(QPointF(70, 196));
    wave.quadTo(QPointF(100, 190), QPointF(128, 198));
    wave.quadTo(QPointF(150, 204), QPointF(172, 196));
    QPainterPath shine(QPointF(72, 190));
    shine.quadTo(QPointF(100, 184), QPointF(128, 192));
    shine.quadTo(QPointF(150, 198), QPointF(170, 190));
    return QList<Fold>{
        {"hem-fold", wave, false, 0.16, 4, 4},
        {"hem-glint", shine, true, 0.45, 4, 4},
        {"hem-low", quad({82, 214}, {116, 210}, {158, 216}), false, 0.12, 4, 4},
    };
  }();
  return folds;
}

// The half goes into the cache tag because a crease and its mirror image are different shapes.
// Highlights use soft light, which brightens the cloth's own colour, while creases lay black over
// it.
void paintFold(QPainter& p, const Fold& f, const QPainterPath& path, const char* half, double strength) {
  const QColor c = qorWithOpacity(f.glint ? QColor(Qt::white) : QColor(Qt::black), f.opacity * strength);
  paintBlurred(p, QByteArray(f.tag) + half, path, f.width, c, f.sigma,
               f.glint ? QPainter::CompositionMode_SoftLight : QPainter::CompositionMode_SourceOver);
}

// Works on top of everything inside the jersey clip, marks included, so that prints are lit like
// the cloth. Each soft light step sets the blend mode back to source-over before normal painting
// goes on.
void shade(QPainter& p, KitSide side, KitV3Lod lod) {
  const QRectF all(0, 0, 240, 250);
  p.save();
  QRadialGradient light(QPointF(92, 70), 190);
  light.setColorAt(0, qorWithOpacity(Qt::white, 0.55));
  light.setColorAt(0.5, qorWithOpacity(Qt::white, 0));
  light.setColorAt(1, qorWithOpacity(Qt::black, 0.45));
  p.setCompositionMode(QPainter::CompositionMode_SoftLight);
  p.fillRect(all, light);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  QLinearGradient flanks(QPointF(0, 0), QPointF(240, 0));
  flanks.setColorAt(0.02, qorWithOpacity(Qt::black, 0.30));
  // Stops are fractions of 240 units: the left flank fades out from x = 4.8 to x = 64.8, the right
  // one darkens from 168 to 235.2.
  flanks.setColorAt(0.27, qorWithOpacity(Qt::black, 0));
  flanks.setColorAt(0.7, qorWithOpacity(Qt::black, 0));
  flanks.setColorAt(0.98, qorWithOpacity(Qt::black, 0.34));
  p.fillRect(all, flanks);
  if (lod != KitV3Lod::tiny) {
    // The size between tiny and full gets the same folds and sheen at 70% strength.
    const double s = lod == KitV3Lod::full ? 1.0 : 0.7;
    for (const char* half : {"L", "R"}) {
      for (const Fold& f : halfFolds()) {
        if (std::strcmp(f.tag, "fold-neck") == 0 && side != KitSide::front) continue;
        paintFold(p, f, half[0] == 'L' ? f.path : KitV3Cut::mirrored(f.path), half, s);
      }
    }
    for (const Fold& f : hemFolds()) paintFold(p, f, f.path, "", s);
    QLinearGradient sheen(QPointF(60, 40), QPointF(180, 160));
    sheen.setColorAt(0.25, qorWithOpacity(Qt::white, 0));
    sheen.setColorAt(0.42, qorWithOpacity(Qt::white, 0.35 * s));
    sheen.setColorAt(0.6, qorWithOpacity(Qt::white, 0));
    p.setCompositionMode(QPainter::CompositionMode_SoftLight);
    p.fillRect(all, sheen);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  // The clip follows this same outline, so the outer half of the 1.4-unit stroke is cut away and
  // 0.7 units remain inside.
  p.strokePath(KitV3Cut::silhouette(side), pen(qorWithOpacity(Qt::black, 0.3), 1.4));
  p.restore();
}

// The shadow the jersey casts on what lies under it; the jersey hides the
// part beneath itself, so only the soft rim around it shows.
void dropShadow(QPainter& p, KitSide side, double elevation) {
  const QPainterPath& outline = KitV3Cut::silhouette(side);
  const QByteArray tag = QByteArrayLiteral("shadow-") + (side == KitSide::front ? "front" : "back");
  p.save();
  // Offset and blur both grow with elevation: 7 gives a shift and a sigma of 3.5 units, and 2
  // gives 1 of each.
  p.translate(0, elevation * 0.5);
  paintBlurred(p, tag, outline, 0, qorWithOpacity(Qt::black, 0.3), elevation * 0.5, QPainter::CompositionMode_SourceOver);
  p.restore();
}

// The inside of the neck goes first because the collar shape is painted over it. The tiny size
// returns before the save, which keeps save and restore balanced.
void collar(QPainter& p, const KitV3Look& look, const KitV3& kit, KitSide side, KitV3Lod lod,
            const KitV3Marks& marks, bool shaded) {
  if (side == KitSide::front) p.fillPath(KitV3Cut::collarInside(), kitDarken(kit.accent(), 0.45));
  const QPainterPath shape = KitV3Cut::collar(side);
  p.fillPath(shape, kitFill(kit.accent()));
  if (lod == KitV3Lod::tiny) return;
  p.save();
  p.setClipPath(shape, Qt::IntersectClip);
  if (shaded) {
    const QRectF box = shape.boundingRect();
    QLinearGradient depth(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    depth.setColorAt(0, qorWithOpacity(Qt::white, 0.1));
    depth.setColorAt(1, qorWithOpacity(Qt::black, 0.22));
    p.fillRect(box, depth);
  }
  if (side == KitSide::back && lod == KitV3Lod::full) kitv3marks::collarMark(p, look, kit, marks);
  p.restore();
  if (side == KitSide::front) {
    QPainterPath edge(QPointF(98.4, 14.6));
    edge.quadTo(QPointF(120, 18.6), QPointF(141.6, 14.6));
    p.strokePath(edge, pen(trimOf(kit), 1.5));
  }
}

void paintKit(QPainter& p, const KitV3Look& look, const KitV3& stored, KitSide side, KitV3Lod lod,
              const KitV3Marks& marks, bool shaded) {
  const KitV3PatternArt art(stored);
  // From here on the kit held by art is used, not the stored one, so the colour indexing in the
  // helpers stays in range.
  const KitV3& kit = art.kit();  // sanitised: every number in range, two to four colours
  const QPainterPath& silhouette = KitV3Cut::silhouette(side);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  if (shaded) dropShadow(p, side, lod == KitV3Lod::tiny ? 2 : 7);

  p.save();
  p.setClipPath(silhouette, Qt::IntersectClip);
  p.save();
  // Maps x to 240 - x, so 60 lands on 180. The inner save and restore confine this to the pattern;
  // otherwise the marks would come out mirrored too.
  if (side == KitSide::back && kitV3PatternInfo(kit.pattern()).mirrorsOnBack) {
    p.translate(240, 0);
    p.scale(-1, 1);
  }
  art.paint(p, lod == KitV3Lod::tiny);
  p.restore();
  sleeves(p, kit, lod);
  // A shadow strip just above the pocket line at y = 188. It comes before the marks, so it does
  // not darken them.
  if (side == KitSide::back) p.fillRect(QRectF(QPointF(0, 182), QPointF(240, 188)), qorWithOpacity(Qt::black, 0.16));
  kitv3marks::paintMarks(p, look, kit, art, side, marks, silhouette, lod);
  if (shaded && lod != KitV3Lod::tiny) seams(p, side);
  if (shaded) shade(p, side, lod);
  p.restore();

  // The jersey clip has been lifted by now, so collar and zip are not cut at the silhouette.
  collar(p, look, kit, side, lod, marks, shaded);
  if (side == KitSide::front) zip(p, lod);
  p.restore();
}

void paintKitNominal(QPainter& p, const KitV3Look& look, const KitV3& kit, KitSide side, KitV3Lod lod,
                     const KitV3Marks& marks, bool shaded) {
  p.save();
  // The shift comes before the scale, so the 10 is in nominal units: design point (120, 236) lands
  // on (48, 104.4).
  p.translate(0, 10);
  p.scale(0.4, 0.4);
  paintKit(p, look, kit, side, lod, marks, shaded);
  p.restore();
}

// Each unreadable design is reported once, however often it is painted.
void noteUnreadable(const KitV3Look& look, const QString& why) {
  static QMutex mutex;
  static QSet<QByteArray> seen;
  // The id depends on the design alone, so two teams with an identical design share one report,
  // which names the team painted first.
  const QByteArray id =
      QCryptographicHash::hash(QJsonDocument(look.design).toJson(QJsonDocument::Compact), QCryptographicHash::Sha1);
  {
    // Test and insert share one lock, so two threads painting the same design cannot both report
    // it; logging itself happens after the lock is released.
    QMutexLocker lock(&mutex);
    if (seen.contains(id)) return;
    seen.insert(id);
  }
  log(u"Kit", u"A generated kit of " + look.teamName + u" cannot be read (" + why +
                  u"); it is painted as its classic kit");
}

}  // namespace

void KitV3Painter::paintNominal(QPainter& p, const KitV3Look& look, KitSide side, KitV3Lod lod,
                                const KitV3Marks& marks, bool shaded) {
  // Paints nothing when fromLook returns no kit, and lets its RecordFormatError through to the
  // caller. paintDesign behaves the same way.
  if (const std::optional<KitV3> kit = KitV3::fromLook(look)) paintKitNominal(p, look, *kit, side, lod, marks, shaded);
}

void KitV3Painter::paintDesign(QPainter& p, const KitV3Look& look, KitSide side, KitV3Lod lod,
                               const KitV3Marks& marks, bool shaded) {
  if (const std::optional<KitV3> kit = KitV3::fromLook(look)) paintKit(p, look, *kit, side, lod, marks, shaded);
}

void installKitV3Painter() {
  // Returning false tells the flat kit painter that this look was not painted. Both failures are
  // found before any drawing, so the canvas is still untouched then. The try block covers just the
  // reading; an exception thrown while painting passes through.
  setKitV3Painter([](QPainter& p, const KitV3Look& look, KitSide side, KitV3Lod lod, const KitV3Marks& marks,
                     bool shaded) {
    std::optional<KitV3> kit;
    try {
      kit = KitV3::fromLook(look);
    } catch (const RecordFormatError& e) {
      noteUnreadable(look, e.message());
      return false;
    }
    if (!kit) {
      noteUnreadable(look, QStringLiteral("no pattern or fewer than two colours"));
      return false;
    }
    paintKitNominal(p, look, *kit, side, lod, marks, shaded);
    return true;
  });
}

}  // namespace qor
