/*
 * Paints the layers of the team car picture: the filmed road with its banner and windscreen
 * sticker, the cabin with its lamps and passing shadow, and the glare over a display. Each painter
 * is a set of values with a paint method that places the plates through `fit`. The outside view is
 * composed in a separate Layer and cut to the glass by a mask before it reaches the target, while
 * lamps and glare are added as light on top of what is there. Colour filters run on the CPU, and
 * their results and the shadow's shade are kept in static caches, so painting belongs on a single
 * thread.
 */
#include "app/features/ds_live/car/car_painters.h"

#include "app/core/theme/qor_colors.h"
#include "lib/ui/quad_transform.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <list>
#include <numbers>
#include <vector>

namespace qor {

namespace {

// Text is laid out at this pixel size and scaled to the size asked for:
// the banner's and the sticker's sizes are fractions of a pixel in their
// own units and land on the frame through a projective transform.
constexpr double kTextReference = 100;

double channelOf(const QColor& c, int i) {
  return i == 0 ? c.redF() : i == 1 ? c.greenF() : c.blueF();
}

// A layer in frame coordinates over `bounds`, at the target's pixel density,
// laid onto the target when it is closed.
class Layer {
 public:
  // Callers draw in frame coordinates, as the painter is shifted by the top left of `bounds`. If
  // the image can't be made, the painter is never started, so ok() returns false and the caller
  // has to stop.
  Layer(QPainter& target, const QRectF& bounds) : target_(target), bounds_(bounds) {
    const qreal dpr = target.device() ? target.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(int(std::ceil(bounds.width() * dpr)), int(std::ceil(bounds.height() * dpr)));
    image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image_.isNull()) return;
    // Set before the painter begins, so that it works in frame units while the image holds device
    // pixels.
    image_.setDevicePixelRatio(dpr);
    image_.fill(Qt::transparent);
    painter_.begin(&image_);
    painter_.translate(-bounds.topLeft());
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    painter_.setRenderHint(QPainter::Antialiasing);
  }
  bool ok() const { return painter_.isActive(); }
  QPainter& p() { return painter_; }
  void close() {
    if (!painter_.isActive()) return;
    // The painter has to end before its image is drawn. A layer that is never closed leaves the
    // target untouched.
    painter_.end();
    target_.drawImage(bounds_, image_);
  }

 private:
  QPainter& target_;
  QRectF bounds_;
  QImage image_;
  // Declared after the image, so it is destroyed first: a painter must not outlive the device it
  // is active on.
  QPainter painter_;
};

// One running-mean pass of radius r along rows (step 1) or columns of a plane.
void boxPass(std::vector<float>& plane, std::vector<float>& scratch, int w, int h, int r, bool rows) {
  const int lines = rows ? h : w;
  const int length = rows ? w : h;
  const size_t step = rows ? 1 : size_t(w);
  const float k = 1.0f / float(2 * r + 1);
  for (int l = 0; l < lines; ++l) {
    const float* in = plane.data() + (rows ? size_t(l) * size_t(w) : size_t(l));
    float* out = scratch.data() + (rows ? size_t(l) * size_t(w) : size_t(l));
    const float first = in[0];
    const float last = in[size_t(length - 1) * step];
    // Beyond its ends the line repeats its first or last sample: for 9 0 0 and r = 1 the first
    // result is (9 + 9 + 0) / 3 = 6. The line must hold at least one sample.
    const auto at = [&](int i) { return i < 0 ? first : i >= length ? last : in[size_t(i) * step]; };
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < length; ++i) {
      out[size_t(i) * step] = sum * k;
      sum += at(i + r + 1) - at(i - r);
    }
  }
  // The result was written to `scratch`, which must be as large as the plane; after the swap the
  // plane holds it and `scratch` may be overwritten.
  plane.swap(scratch);
}

// A Gaussian blur of a premultiplied image, as three box blurs (close to
// the true curve, and cheap enough to run on every frame); the edges clamp.
QImage blurred(const QImage& source, double sigma) {
  // A sigma up to 0.3, or NaN, returns the source as it is, in its own format.
  if (!(sigma > 0.3) || source.isNull()) return source;
  const QImage in = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = in.width();
  const int h = in.height();
  // Box sizes whose three passes give the variance of the Gaussian.
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = int(std::floor(ideal));
  // The box has to be odd to be centred on its pixel; an even one would shift the picture.
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  // The number of passes that use the smaller box. For sigma 2 the ideal size is 4.12, so the
  // sizes are 3 and 5; the quotient is 1.5 and rounds to 2, which gives boxes of 3, 3 and 5 with
  // radii 1, 1 and 2.
  const int lowerCount =
      int(std::lround((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4)));
  std::array<std::vector<float>, 4> planes;
  // Floats keep the fractions between the six passes, which bytes would round away each time. The
  // channels stay premultiplied, so transparent pixels bring no colour into the edges.
  for (auto& plane : planes) plane.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      planes[0][i] = float(qRed(row[x]));
      planes[1][i] = float(qGreen(row[x]));
      planes[2][i] = float(qBlue(row[x]));
      planes[3][i] = float(qAlpha(row[x]));
    }
  }
  std::vector<float> scratch(size_t(w) * size_t(h));
  for (auto& plane : planes)
    for (int pass = 0; pass < 3; ++pass) {
      const int r = ((pass < lowerCount ? lower : upper) - 1) / 2;
      // A box of 1 is the pixel itself, so the pass would change nothing.
      if (r <= 0) continue;
      boxPass(plane, scratch, w, h, r, true);
      boxPass(plane, scratch, w, h, r, false);
    }
  QImage out(in.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      const int a = std::clamp(int(std::lround(planes[3][i])), 0, 255);
      // A premultiplied channel must not exceed its alpha, so after rounding the colour is capped
      // at `a` and not at 255.
      const auto c = [&](int p) { return std::clamp(int(std::lround(planes[size_t(p)][i])), 0, a); };
      row[x] = qRgba(c(0), c(1), c(2), a);
    }
  }
  return out;
}

// A line of text at `pixelSize` in the units of the painter, its left edge
// at x and its line box (line height 1.0) starting at top.
struct TextLine {
  QFont font;
  QString text;
  double pixelSize = 0;

  TextLine(const QFont& style, QString t, double size, int weight, double spacing)
      : font(style), text(std::move(t)), pixelSize(size) {
    // The spacing is converted along with the size: a size of 18 with a spacing of 5 becomes 100
    // with 27.8. draw() and width() scale both back by the same factor.
    font.setPixelSize(int(kTextReference));
    font.setWeight(QFont::Weight(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, size > 0 ? spacing / size * kTextReference : 0);
  }
  double width() const { return QFontMetricsF(font).horizontalAdvance(text) * pixelSize / kTextReference; }
  double height() const { return pixelSize; }
  void draw(QPainter& p, QPointF topLeft, const QColor& colour) const {
    if (!(pixelSize > 0)) return;
    const QFontMetricsF metrics(font);
    const double k = pixelSize / kTextReference;
    // The glyphs sit in the middle of a line box one font size high.
    const double baseline = (kTextReference + metrics.ascent() - metrics.descent()) / 2;
    p.save();
    // Moving comes before scaling, so `topLeft` is read in the caller's units and not in those of
    // the 100 px layout.
    p.translate(topLeft);
    p.scale(k, k);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QPointF(0, baseline), text);
    p.restore();
  }
};

QRectF rectOf(QPointF a, QPointF b) {
  // The corners may come in any order; normalizing keeps width and height from being negative.
  return QRectF(a, b).normalized();
}

// An entry is found by the source image's cache key together with the matrix, as one plate is
// filtered in several ways.
struct CachedFilter {
  qint64 key;
  ColorMatrix matrix;
  QImage out;
};

}  // namespace

// Scales every entry, including the alpha row and the constant column.
ColorMatrix ColorMatrix::times(double k) const {
  ColorMatrix out = *this;
  for (double& v : out.m) v *= k;
  return out;
}

ColorMatrix maskChannel(int channel) {
  ColorMatrix out;
  // The matrix has four rows of five factors, for red, green, blue and alpha. Here the colour rows
  // become a constant 255 and alpha takes the chosen channel, so the mask turns into white whose
  // opacity is that channel. A channel other than 0 or 1 means blue.
  out.m[4] = out.m[9] = out.m[14] = 255;
  out.m[15 + (channel == 0 ? 0 : channel == 1 ? 1 : 2)] = 1;
  return out;
}

ColorMatrix gainFilter(double level, const QColor& tint) {
  ColorMatrix out;
  // Only the diagonal is set, so the channels don't mix and alpha stays as it was. Products above
  // 255 are cut off in filtered().
  out.m[0] = tint.redF() * level;
  out.m[6] = tint.greenF() * level;
  out.m[12] = tint.blueF() * level;
  out.m[18] = 1;
  return out;
}

ColorMatrix lightTint(const QColor& colour, double level) {
  ColorMatrix out;
  // All three rows weigh the source alike, so its own hue is dropped: the pixel gives one
  // brightness, which is then coloured. A grey of 100 gives 210 times the colour's channel.
  for (int row = 0; row < 3; ++row) {
    const double c = channelOf(colour, row) * level;
    out.m[size_t(row * 5 + 0)] = 0.9 * c;
    out.m[size_t(row * 5 + 1)] = 0.7 * c;
    out.m[size_t(row * 5 + 2)] = 0.5 * c;
  }
  out.m[18] = 1;
  return out;
}

QImage filtered(const QImage& image, const ColorMatrix& matrix) {
  if (image.isNull()) return {};
  // The matrix works on straight colour, so the input must not be premultiplied, whereas the
  // output is. Through maskChannel(1), a pixel with green 128 gets alpha 128 and colours of 255 ×
  // 128 / 255 = 128, which is white at half opacity.
  const QImage in = image.convertToFormat(QImage::Format_ARGB32);
  QImage out(in.size(), QImage::Format_ARGB32_Premultiplied);
  // In 0..255 units throughout: factors apply to the channels as they are,
  // the constant column is already in those units.
  float m[20];
  for (size_t i = 0; i < 20; ++i) m[i] = float(matrix.m[i]);
  const auto unit = [](float v) { return v < 0 ? 0.0f : v > 255 ? 255.0f : v; };
  for (int y = 0; y < in.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < in.width(); ++x) {
      const QRgb px = src[x];
      const float r = float((px >> 16) & 0xff);
      const float g = float((px >> 8) & 0xff);
      const float b = float(px & 0xff);
      const float a = float(px >> 24);
      const float oa = unit(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19]);
      const float k = oa / 255.0f;
      const auto ch = [&](const float* row) {
        // The colour is held within 0…255 before the alpha is multiplied in; the other way round,
        // a strong gain would push a channel above its alpha.
        return uint(unit(row[0] * r + row[1] * g + row[2] * b + row[3] * a + row[4]) * k + 0.5f);
      };
      dst[x] = (uint(oa + 0.5f) << 24) | (ch(m) << 16) | (ch(m + 5) << 8) | ch(m + 10);
    }
  }
  return out;
}

QImage filteredCached(const QImage& image, const ColorMatrix& matrix) {
  // A handful of plates per layout and palette: the mask cut-outs and the
  // lamp passes in the palette's colours.
  static std::list<CachedFilter> cache;
  constexpr size_t kKept = 24;
  // The key stands for the image's data: shared copies hit the same entry, while an image that is
  // changed or loaded anew gets a new key and is filtered again.
  const qint64 key = image.cacheKey();
  for (auto it = cache.begin(); it != cache.end(); ++it)
    if (it->key == key && it->matrix == matrix) {
      // A hit moves to the front, so the entry dropped from the back is the one unused for
      // longest.
      cache.splice(cache.begin(), cache, it);
      return cache.front().out;
    }
  cache.push_front({key, matrix, filtered(image, matrix)});
  if (cache.size() > kKept) cache.pop_back();
  return cache.front().out;
}

std::optional<QPointF> loopProject(const RoadManifest& road, double x, double z, double y) {
  const double p = road.pitchDeg * std::numbers::pi / 180;
  const double e = road.eyeHeightM;
  const double tx = road.tanHalf.x();
  const double ty = road.tanHalf.y();
  // A camera without a field of view sees nothing rather than infinities.
  if (!(tx > 0) || !(ty > 0)) return std::nullopt;
  // The camera sits `eyeHeightM` above the road, and a positive pitch tilts it upwards; `depth` is
  // the distance along its line of sight. Points nearer than 0.5 m or behind it give none, as
  // dividing by such a depth would throw them far off or mirror them.
  const double depth = z * std::cos(p) + (y - e) * std::sin(p);
  if (!(depth >= 0.5)) return std::nullopt;
  // A point at x = depth × tx lands on the right edge of the film, and x = 0 in the middle. Film y
  // grows downwards, hence the minus in the next line.
  const double fx = (x / depth / tx / 2 + 0.5) * road.size.width();
  const double fy = (0.5 - (-z * std::sin(p) + (y - e) * std::cos(p)) / depth / ty / 2) * road.size.height();
  return QPointF(fx, fy);
}

double bannerBlurSigma(double width) {
  // Grows by 1 for every 220 units of width: 110 gives 2.1, and from 418 on it stays at 3.5.
  return std::clamp(width / 220 + 1.6, 1.2, 3.5);
}

std::optional<BannerShape> bannerShape(const RoadManifest& road, const RoadBanner& banner) {
  // Offsets from bannerAt() lie in (−6, 160], so the banner stands between 12 m and 178 m ahead.
  const double d = banner.offsetM + 18;
  // loopProject() takes the height last: the panel spans 9.2 m across the road, from 4.3 m to 5.3
  // m up.
  const auto topLeft = loopProject(road, -4.6, d, 5.3);
  const auto bottomRight = loopProject(road, 4.6, d, 4.3);
  const auto leftFoot = loopProject(road, -4.6, d, 0);
  const auto rightFoot = loopProject(road, 4.6, d, 0);
  // One point too close to the camera drops the whole banner, so it is never drawn with a missing
  // post.
  if (!topLeft || !bottomRight || !leftFoot || !rightFoot) return std::nullopt;
  BannerShape shape{*topLeft, *bottomRight, *leftFoot, *rightFoot};
  shape.sigma = bannerBlurSigma(shape.width());
  // The last kilometre gets the red triangle and leaves the text empty; other marks carry a label
  // such as "5 KM".
  shape.triangle = banner.km == 1;
  if (!shape.triangle) shape.text = banner.label().toUpper();
  return shape;
}

QColor bannerLit(const QColor& colour, TeamCarTime time) {
  const double brightness = time == TeamCarTime::day ? 1.0 : time == TeamCarTime::dusk ? 0.62 : 0.34;
  const QColor light = time == TeamCarTime::dusk ? QColor(0xFF, 0xE0, 0xB2) : QColor(Qt::white);
  // The colour is multiplied by the light and the brightness, and its own alpha is replaced by 1.
  // White at dusk becomes about 0.62 red and 0.43 blue.
  return QColor::fromRgbF(float(colour.redF() * light.redF() * brightness),
                          float(colour.greenF() * light.greenF() * brightness),
                          float(colour.blueF() * light.blueF() * brightness), 1.0f);
}

double stickerScale(double textWidth) {
  // Long text shrinks to 500 units, half of the 1000-unit strip: a width of 800 gives 0.625.
  // Shorter text isn't enlarged, and a width of 0 avoids the division.
  return textWidth > 0 ? std::min(1.0, 500 / textWidth) : 1.0;
}

QRectF OutsidePainter::filmRect() const {
  if (!road) return {};
  const QSizeF film = road->manifest.size;
  // The film is drawn 1.5 % of its width larger on each side, 19.2 px for a width of 1280, which
  // leaves some picture to spare when the view sways.
  const double grow = 0.015 * film.width();
  return QRectF(QPointF(0, 0), film).adjusted(-grow, -grow, grow, grow);
}

std::optional<QTransform> OutsidePainter::filmOnto() const {
  if (!plates || !road) return std::nullopt;
  const CarManifest& m = plates->manifest;
  CarQuad quad{};
  // The road's corners go from plate to frame one by one, keeping their order, and the transform
  // then carries film pixels onto them.
  for (size_t i = 0; i < 4; ++i) quad[i] = fit.map(m.road[i], m.size);
  return quadPainterTransform(road->manifest.size, quad);
}

QTransform OutsidePainter::swayTransform() const {
  if (!plates) return {};
  const CarManifest& m = plates->manifest;
  const QRectF plate = fit.plateRect(m.size);
  const QPointF anchor = fit.map(QPointF(0.5, 0.22), m.size);
  QTransform t;
  // Each call is applied to a point before the ones above it: the anchor moves to the origin, the
  // picture turns there, and the last step puts it back with shift, bob and parallax added. The
  // roll therefore turns around the anchor and not around the frame's corner.
  t.translate(sway.shift * plate.width() + anchor.x() + parallax.x(),
              sway.bob * plate.height() / 1080 + anchor.y() + parallax.y());
  t.rotate(sway.roll * 180 / std::numbers::pi);
  t.translate(-anchor.x(), -anchor.y());
  return t;
}

void OutsidePainter::paintFilm(QPainter& p, const QImage* image) const {
  const QRectF dest = filmRect();
  // The painter must already be in film coordinates. The sky goes first, so it shows where the
  // film is transparent or not there yet.
  if (sky && !sky->isNull()) p.drawImage(dest, *sky);
  if (image && !image->isNull()) p.drawImage(dest, *image);
}

void OutsidePainter::paintBanner(QPainter& p) const {
  if (!road || !banner) return;
  if (const std::optional<BannerShape> shape = bannerShape(road->manifest, *banner)) paintBanner(p, *shape);
}

void OutsidePainter::paintSticker(QPainter& p, QSizeF size) const {
  if (!plates) return;
  const QRectF plate = fit.plateRect(plates->manifest.size);
  const QRectF bounds = plate.intersected(QRectF(QPointF(0, 0), size));
  if (!bounds.isEmpty()) paintSticker(p, plate, bounds);
}

void OutsidePainter::paint(QPainter& p, QSizeF size) const {
  if (!plates) return;
  const CarManifest& m = plates->manifest;
  const QRectF plate = fit.plateRect(m.size);
  // Only what the frame shows is composed; the fit may spill the plate
  // beyond the frame's edges.
  const QRectF bounds = plate.intersected(QRectF(QPointF(0, 0), size));
  if (bounds.isEmpty()) return;

  // The separate layer is needed for the mask: cutting directly on the target would also erase
  // what was painted there before.
  Layer layer(p, bounds);
  if (!layer.ok()) return;
  QPainter& lp = layer.p();
  // Without a film the glass shows black.
  lp.fillRect(plate, Qt::black);

  lp.save();
  lp.setTransform(swayTransform(), true);
  if (const std::optional<QTransform> onto = filmOnto()) {
    // Combined after the sway, so a point goes from the film onto the road's quad first and is
    // swayed as part of the frame.
    lp.setTransform(*onto, true);
    const QRectF dest = filmRect();
    if (sky && !sky->isNull()) lp.drawImage(dest, *sky);
    if (frame && !frame->image.isNull()) {
      lp.drawImage(dest, frame->image);
      // Drawing the next frame at opacity `blend` over the current one mixes the two: at 0.25 the
      // result is three quarters current and one quarter next. Below 0.02 the second draw isn't
      // worth its cost.
      if (frame->next && frame->blend > 0.02) {
        lp.setOpacity(std::min(frame->blend, 1.0));
        lp.drawImage(dest, *frame->next);
        lp.setOpacity(1);
      }
    }
    // Painted under the film's transform, so the banner sways along with the road.
    paintBanner(lp);
  }
  // The sway ends here, because the mask belongs to the cabin and has to stay still while the view
  // behind it moves.
  lp.restore();

  if (const std::optional<QImage> mask = plates->image(m.mask); mask && !mask->isNull()) {
    // Keeps the layer only as far as the mask's green channel is opaque. The normal mode is set
    // again afterwards for whatever is drawn next.
    lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    lp.drawImage(plate, filteredCached(*mask, maskChannel(1)));
    lp.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  layer.close();
  // Drawn on the target after the layer is closed, so the strip lies over the road and doesn't
  // sway.
  paintSticker(p, plate, bounds);
}

void OutsidePainter::paintBanner(QPainter& p, const BannerShape& s) const {
  const double w = s.width();
  const double h = s.height();
  // Stops for an empty or inverted panel and for NaN, before anything is divided or allocated.
  if (!(w > 0) || !(h > 0)) return;
  const double left = s.topLeft.x();
  const double right = s.bottomRight.x();
  const double top = s.topLeft.y();
  const double bottom = s.bottomRight.y();
  const double centre = (left + right) / 2;
  // A distant banner keeps posts of at least 1.5 units, which would otherwise vanish in the blur.
  const double stroke = std::max(1.5, 0.012 * w);

  // The banner is blurred in film units, drawn at up to twice the film's
  // resolution (near the frame's own) so its text keeps its edges under the blur.
  QRectF area = rectOf(s.topLeft, s.bottomRight)
                    .united(rectOf(s.leftFoot, s.rightFoot))
                    .united(QRectF(left, top - 0.12 * h, w, 0.12 * h))
                    .united(QRectF(left, top, w, 1.9 * h));
  // The blur spreads colour to about three sigmas; without this margin it would be cut off at the
  // layer's edge.
  const double margin = 3 * s.sigma + stroke + 1;
  area.adjust(-margin, -margin, margin, margin);
  const QPointF c = area.center();
  // Measures how long one film unit is on the device at the banner's centre, since a projective
  // transform has no single scale.
  const double scale =
      std::clamp(QLineF(p.transform().map(c), p.transform().map(c + QPointF(1, 0))).length(), 1.0, 2.0);
  QImage layer(QSize(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale))),
               QImage::Format_ARGB32_Premultiplied);
  if (layer.isNull()) return;
  layer.fill(Qt::transparent);
  {
    // The inner scope ends this painter before the layer is read for the blur.
    QPainter bp(&layer);
    bp.setRenderHint(QPainter::Antialiasing);
    bp.scale(scale, scale);
    bp.translate(-area.topLeft());
    bp.setPen(QPen(bannerLit(QColor(0x9E, 0x9E, 0x9E), time), stroke));
    // The posts come first, so the panel covers their upper ends.
    bp.drawLine(s.leftFoot, QPointF(left, top));
    bp.drawLine(s.rightFoot, QPointF(right, top));
    bp.setPen(Qt::NoPen);
    const QColor panel = bannerLit(QColor(0x21, 0x21, 0x21), time);
    if (s.triangle) {
      bp.fillRect(QRectF(left, top - 0.12 * h, w, 0.12 * h), panel);
      bp.setBrush(bannerLit(QColor(0xD3, 0x2F, 0x2F), time));
      // The triangle hangs from the middle 28 % of the width, and its tip is 0.9 h below the
      // panel's bottom. That is the 1.9 h below the top which the area above allows for.
      bp.drawPolygon(QPolygonF(
          {QPointF(left + 0.36 * w, top), QPointF(right - 0.36 * w, top), QPointF(centre, bottom + 0.9 * h)}));
    } else {
      bp.fillRect(QRectF(left, top, w, h), panel);
      bp.fillRect(QRectF(left, bottom - 0.14 * h, w, 0.14 * h), bannerLit(QColor(0xFF, 0xB3, 0x00), time));
      const TextLine text(textStyle, s.text, 0.62 * h, 900, 0.05 * h);
      // The text is centred in the 86 % of the panel above the coloured strip: with h = 50 the
      // size is 31 and the line starts (43 − 31) / 2 = 6 below the top.
      text.draw(bp, QPointF(centre - text.width() / 2, top + (0.86 * h - text.height()) / 2),
                bannerLit(Qt::white, time));
    }
  }
  // The layer has `scale` pixels per film unit, so sigma grows with it: 2 at a scale of 2 is a
  // blur of 4 pixels. Drawing into `area` brings it back to film size.
  p.drawImage(area, blurred(layer, s.sigma * scale));
}

void OutsidePainter::paintSticker(QPainter& p, const QRectF& plate, const QRectF& bounds) const {
  // Reads the plates without a check; both callers return earlier when there are none.
  const CarManifest& m = plates->manifest;
  const std::optional<CarQuad> quad = m.quad(QStringLiteral("sticker"));
  if (!quad || sticker.isEmpty()) return;
  CarQuad mapped{};
  for (size_t i = 0; i < 4; ++i) mapped[i] = fit.map((*quad)[i], m.size);
  // From here on the strip is laid out as 1000 × 90 units, whatever its shape in the frame.
  const std::optional<QTransform> onto = quadPainterTransform(QSizeF(1000, 90), mapped);
  if (!onto) return;
  const double shade = time == TeamCarTime::day ? 0.8 : time == TeamCarTime::dusk ? 0.84 : 0.9;
  const double ink = time == TeamCarTime::day ? 0.17 : time == TeamCarTime::dusk ? 0.12 : 0.06;

  // Nothing is drawn beyond the strip: the layer covers only that.
  QList<QPointF> corners(mapped.begin(), mapped.end());
  // One extra pixel on each side leaves room for the smoothed edge.
  const QRectF strip = boundsOf(corners).adjusted(-1, -1, 1, 1).intersected(bounds);
  if (strip.isEmpty()) return;
  Layer layer(p, strip);
  if (!layer.ok()) return;
  QPainter& lp = layer.p();
  lp.save();
  lp.setTransform(*onto, true);
  QLinearGradient fade(0, 0, 0, 90);
  QColor top(0x0A, 0x0B, 0x0D);
  top.setAlphaF(float(shade));
  QColor body(0x0E, 0x0F, 0x12);
  body.setAlphaF(float(0.92 * shade));
  QColor end(0x0E, 0x0F, 0x12);
  end.setAlphaF(0);
  fade.setColorAt(0, top);
  fade.setColorAt(0.82, body);
  fade.setColorAt(1.0, end);
  lp.fillRect(QRectF(0, 0, 1000, 90), fade);

  // Read from inside the car, the strip's lettering is mirrored.
  lp.translate(1000, 0);
  lp.scale(-1, 1);
  const TextLine text(textStyle, sticker.toUpper(), 18, 800, 5);
  const double width = std::min(text.width(), 3000.0);
  const double s = stickerScale(width);
  QColor colour(0xE1, 0xE4, 0xE8);
  colour.setAlphaF(float(ink));
  // The origin moves to the middle of the strip at 72 % of its height, so scaling keeps the text
  // centred on that point.
  lp.translate(500, 64.8);
  lp.scale(s, s);
  text.draw(lp, QPointF(-width / 2, -text.height() / 2), colour);
  // Back to frame coordinates, in which the mask is drawn onto the plate.
  lp.restore();

  if (const std::optional<QImage> mask = plates->image(m.mask); mask && !mask->isNull()) {
    ColorMatrix glass = maskChannel(1);
    // A green of 11 already gives 264, which is cut to full opacity, while 0 still removes the
    // strip.
    glass.m[16] = 24;  // all but the faintest glass carries the strip
    lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    lp.drawImage(plate, filteredCached(*mask, glass));
  }
  layer.close();
}

void CabinPainter::paint(QPainter& p, QSizeF) const {
  // The order matters: the lamps add their light to the cabin, which has to be there already.
  paintCabin(p);
  paintLamps(p);
}

void CabinPainter::paintCabin(QPainter& p, bool overBlack) const {
  if (!plates || cabin.isNull()) return;
  const QRectF plate = fit.plateRect(plates->manifest.size);
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing);
  // Screen blending with the cabin at `fade` is the cabin through a gain of
  // `fade`; over black, the screen blend of the whole cabin is the cabin
  // laid over it.
  p.setCompositionMode(overBlack && fade >= 0.999 ? QPainter::CompositionMode_SourceOver
                                                  : QPainter::CompositionMode_Screen);
  if (fade < 0.999) p.setOpacity(std::clamp(fade, 0.0, 1.0));
  p.drawImage(plate, cabin);
  p.restore();
}

QRectF CabinPainter::sweepBand(const QRectF& plate, double sweep) {
  const double W = plate.width();
  // The band is 0.7 W wide. At sweep 0 it runs from −0.85 W to −0.15 W, just outside the left
  // edge; at 0.5 it is centred; at 1 it has left on the right, from 1.15 W to 1.85 W. It thus
  // enters and leaves without popping.
  return QRectF(plate.left() - 0.5 * W + sweep * 2 * W - 0.35 * W, plate.top(), 0.7 * W, plate.height());
}

void CabinPainter::paintLamps(QPainter& p) const {
  if (!plates) return;
  const QRectF plate = fit.plateRect(plates->manifest.size);
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing);
  // The tints are built at level 1 and the changing level goes into the opacity. A matrix for
  // every level would miss the filter cache on each frame.
  over(p, plate, QStringLiteral("ptt"), lampB, lightTint(QorColors::error(), 1));
  over(p, plate, QStringLiteral("ptt"), lampA, lightTint(QorColors::success(), 1));
  over(p, plate, QStringLiteral("brake"), brake * 0.9, std::nullopt);
  over(p, plate, QStringLiteral("screen"), alertFlash * 0.55, gainFilter(1, QorColors::error()));
  // over() leaves the painter in additive mode, in which the dark grounds below would hardly show.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);

  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::background());
  // Covers the light the passes above have spread onto the screen and the phone.
  p.drawRoundedRect(screen, 4, 4);
  if (phone) p.drawRoundedRect(*phone, 6, 6);

  if (sweep) {
    // The band's shade is made once for its size and laid down on whole
    // pixels: a soft shadow loses nothing to the rounding.
    p.setClipRegion(QRegion(plate.toAlignedRect()) - QRegion(screen.toRect()), Qt::IntersectClip);
    const QRectF band = sweepBand(plate, *sweep);
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QImage shade = sweepShade((band.size() * dpr).toSize(), dpr);
    // Rounds in device pixels: at a ratio of 2, 10.3 becomes 21 / 2 = 10.5.
    p.drawImage(QPointF(std::round(band.left() * dpr) / dpr, std::round(band.top() * dpr) / dpr), shade);
  }
  p.restore();
}

QImage CabinPainter::sweepShade(QSize pixels, double dpr) {
  static QImage kept;
  // One shade is kept, and a new size or pixel ratio replaces it. As only the band's position
  // changes during a sweep, the frames share it.
  if (kept.size() == pixels && kept.devicePixelRatio() == dpr) return kept;
  kept = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  if (kept.isNull()) return kept;
  kept.fill(Qt::transparent);
  {
    QPainter sp(&kept);
    QLinearGradient shade(QPointF(0, 0), QPointF(pixels.width(), 0));
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(0.5, QColor::fromRgbF(0, 0, 0, 0.26f));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    sp.fillRect(kept.rect(), shade);
  }
  // Set last, because the gradient above is laid out in raw pixels and not in frame units.
  kept.setDevicePixelRatio(dpr);
  return kept;
}

void CabinPainter::over(QPainter& p, const QRectF& rect, const QString& pass, double level,
                        const std::optional<ColorMatrix>& unit) const {
  const std::optional<QImage> image = plates->pass(pass);
  // Levels up to 0.01 are skipped as invisible. The plates themselves must be present;
  // paintLamps() checks that.
  if (!image || image->isNull() || !(level > 0.01)) return;
  const QImage shown = unit ? filteredCached(*image, *unit) : *image;
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  // Levels above 1 (the brake's peak) add the pass again for the rest.
  double left = level;
  // A level of 1.035 draws once at full opacity and once at 0.035, since opacity can't go above 1.
  // At most four rounds are drawn.
  for (int i = 0; i < 4 && left > 0.01; ++i, left -= 1) {
    p.setOpacity(std::min(left, 1.0));
    p.drawImage(rect, shown);
  }
  p.setOpacity(1);
}

bool CabinPainter::shouldRepaint(const CabinPainter& old) const {
  return old.cabin.cacheKey() != cabin.cacheKey() || old.fit.scale != fit.scale || old.fit.offset != fit.offset ||
         old.fade != fade || old.lampA != lampA || old.lampB != lampB || old.brake != brake ||
         old.alertFlash != alertFlash || old.sweep != sweep || old.screen != screen;
}

void GlarePainter::paint(QPainter& p, QSizeF size) const {
  const QRectF target(QPointF(0, 0), size);
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  if (plates && plates->manifest.glare) {
    const std::optional<QImage> glare = plates->image(plates->manifest.glare->file);
    const QRectF plate = fit.plateRect(plates->manifest.size);
    if (glare && !glare->isNull() && plate.width() > 0 && plate.height() > 0) {
      // The painter's origin is the display's corner, so its place on the plate is converted into
      // pixels of the glare image. With a plate 1600 wide and an image of 800, a display 200 from
      // the plate's left edge starts at pixel 100, which keeps the reflection lined up with the
      // cabin.
      const double kx = glare->width() / plate.width();
      const double ky = glare->height() / plate.height();
      const QRectF part((cockpit.left() - plate.left()) * kx, (cockpit.top() - plate.top()) * ky, cockpit.width() * kx,
                        cockpit.height() * ky);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.setOpacity(0.07);
      p.drawImage(target, *glare, part);
      p.setOpacity(1);
    }
  }
  // Drawn even without a glare plate, and still in additive mode. The stops at 0.35 and 0.36 lie
  // close together to give the reflection a visible edge across the diagonal.
  QLinearGradient sheen(target.topLeft(), target.bottomRight());
  sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.03f));
  sheen.setColorAt(0.35, QColor::fromRgbF(1, 1, 1, 0.008f));
  sheen.setColorAt(0.36, QColor(255, 255, 255, 0));
  sheen.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(target, sheen);
  p.restore();
}

}  // namespace qor
