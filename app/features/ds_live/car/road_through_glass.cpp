/*
 * Composes the moving road seen through the car's windows as light plus road times transmission,
 * per pixel. prepare() must run before paint() on a tick: it compares two keys and rebuilds only
 * what changed, first the glass, then the film, because the film's area depends on the glass's
 * rectangle. paint() then takes prepared frames from a small cache, blends and sways them into a
 * scratch image, and multiplies that by the glass. The per-pixel passes share their rows over the
 * thread pool, while the caches and painters are touched by the calling thread alone.
 */
#include "app/features/ds_live/car/road_through_glass.h"

#include "app/features/ds_live/car/car_motion.h"

#include <QPainter>
#include <QPolygonF>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace qor {
namespace {

// Rows of a tick's per-pixel passes are shared out in bands of at least
// this many over the pool: at 1920 x 1080 a pass over the glass is about
// 1.2 million pixels, and one core takes a few milliseconds for it.
constexpr int kRowsPerBand = 40;

// Below 80 rows the work stays on the calling thread, and zero rows give one empty band. With 8
// threads, 1080 rows would make 27 bands and are held to 8.
void inBands(int rows, const std::function<void(int, int)>& work) {
  const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
  const int bands = std::clamp(rows / kRowsPerBand, 1, threads);
  if (bands <= 1) {
    work(0, rows);
    return;
  }
  std::vector<int> band(static_cast<size_t>(bands));
  std::iota(band.begin(), band.end(), 0);
  // Neighbouring bands compute their common edge by the same expression, so no row is missed or
  // done twice: 130 rows in 3 bands are 0-43, 43-86 and 86-130. The call blocks until all bands
  // are done, which keeps the captured references and the callers' raw pointers valid.
  QtConcurrent::blockingMap(band, [&](const int& i) { work(rows * i / bands, rows * (i + 1) / bands); });
}

// Row `y` of an image whose bits were taken once on the UI thread (a
// scanLine() from the pool would touch the image's detach bookkeeping).
inline quint32* row(uchar* bits, qsizetype stride, int y) {
  return reinterpret_cast<quint32*>(bits + stride * y);
}
inline const quint32* row(const uchar* bits, qsizetype stride, int y) {
  return reinterpret_cast<const quint32*>(bits + stride * y);
}

// a × b / 255, rounded, for two channels in 0..255.
inline quint32 times(quint32 a, quint32 b) {
  const quint32 v = a * b + 128;
  // Adding v >> 8 turns the division by 256 into one by 255, so full stays full: 255 × 255 gives v
  // = 65153, plus 254 is 65407, and >> 8 is 255. A plain shift would give 254.
  return (v + (v >> 8)) >> 8;
}

// out = light + out × through, byte by byte. The light is opaque, so the
// alpha byte comes out at 255 whatever the road's was.
void layThrough(QImage& out, const QImage& light, const QImage& through) {
  // bits() detaches the image if its pixels are shared, so it has to be called before the bands
  // start writing.
  uchar* o = out.bits();
  const uchar* l = light.constBits();
  const uchar* k = through.constBits();
  const qsizetype os = out.bytesPerLine();
  const qsizetype ls = light.bytesPerLine();
  const qsizetype ks = through.bytesPerLine();
  // Works on bytes without regard to channels, which needs 32-bit formats with the same byte order
  // in all three images. The smallest width and height bound the loops.
  const int bytes = 4 * std::min({out.width(), light.width(), through.width()});
  const int h = std::min({out.height(), light.height(), through.height()});
  inBands(h, [=](int from, int to) {
    for (int y = from; y < to; ++y) {
      uchar* dst = o + os * y;
      const uchar* lit = l + ls * y;
      const uchar* kept = k + ks * y;
      for (int i = 0; i < bytes; ++i) {
        const quint32 v = quint32(dst[i]) * kept[i] + 128;
        const quint32 shown = ((v + (v >> 8)) >> 8) + lit[i];
        // The clamp stops a sum from wrapping round to dark. The alpha byte relies on it: 255 from
        // the road plus 255 from the light is 510, stored as 255.
        dst[i] = uchar(shown > 255 ? 255 : shown);
      }
    }
  });
}

// into = a × (1 - t) + b × t, all channels; the images are of one size and format.
void crossFade(QImage& into, const QImage& a, const QImage& b, double t) {
  // The weight runs to 256, not 255, so that t = 1 yields b exactly: v × 256 >> 8 is v. A blend of
  // 0.5 becomes 128.
  const quint32 w8 = quint32(std::clamp(int(std::lround(t * 256)), 0, 256));
  uchar* o = into.bits();
  const uchar* pa = a.constBits();
  const uchar* pb = b.constBits();
  const qsizetype os = into.bytesPerLine();
  const qsizetype as = a.bytesPerLine();
  const qsizetype bs = b.bytesPerLine();
  const int w = std::min({into.width(), a.width(), b.width()});
  const int h = std::min({into.height(), a.height(), b.height()});
  inBands(h, [=](int from, int to) {
    for (int y = from; y < to; ++y) {
      quint32* dst = row(o, os, y);
      const quint32* ra = row(pa, as, y);
      const quint32* rb = row(pb, bs, y);
      for (int x = 0; x < w; ++x) {
        const quint32 u = ra[x];
        const quint32 v = rb[x];
        // Two channels at a time: red and blue, then alpha and green.
        const quint32 rbOut = (((u & 0x00ff00ffu) * (256 - w8) + (v & 0x00ff00ffu) * w8) >> 8) & 0x00ff00ffu;
        // The weights add up to 256, so a channel reaches at most 255 × 256 = 65280 and never
        // carries into its neighbour. Alpha and green were shifted down before the multiplication,
        // which leaves the results already in their own bytes: only the mask is needed.
        const quint32 agOut = ((((u >> 8) & 0x00ff00ffu) * (256 - w8) + ((v >> 8) & 0x00ff00ffu) * w8)) & 0xff00ff00u;
        dst[x] = rbOut | agOut;
      }
    }
  });
}

// The pixels start uninitialised, so a caller must fill or overwrite all of them. A failed
// allocation comes back as a null image.
QImage surfaceImage(QSize pixels, QImage::Format format, qreal dpr) {
  QImage image(pixels, format);
  if (!image.isNull()) image.setDevicePixelRatio(dpr);
  return image;
}

}  // namespace

// A false result leaves rect() empty, and the caller has to paint the outside another way.
bool RoadThroughGlass::prepare(const OutsidePainter& outside, const CabinPainter& cabin, const Surface& surface) {
  if (!outside.plates || surface.size.isEmpty()) {
    clear();
    return false;
  }
  if (!makeGlass(outside, cabin, surface)) return false;
  makeFilm(outside, surface);
  return true;
}

// Builds rect_, pixels_, light_ and through_. The key is stored before the work starts, so a
// failure is remembered too: the same inputs then return false at once instead of trying again on
// every tick.
bool RoadThroughGlass::makeGlass(const OutsidePainter& outside, const CabinPainter& cabin, const Surface& surface) {
  const CarPlates& plates = *outside.plates;
  const GlassKey key{&plates,
                     cabin.plates.get(),
                     cabin.cabin.cacheKey(),
                     cabin.fit.scale,
                     cabin.fit.offset,
                     outside.fit.scale,
                     outside.fit.offset,
                     outside.time,
                     outside.sticker,
                     outside.textStyle.key(),
                     surface};
  // An empty rectangle under an equal key means the earlier attempt found no glass or failed.
  if (glassKey_ == key) return !rect_.isEmpty();
  // Must come before the key is stored, since clear() resets it. It also drops the film, whose
  // area was cut for the old rectangle.
  clear();
  glassKey_ = key;
  surface_ = surface;
  ++glassesMade_;

  const qreal dpr = surface.dpr;
  const QSize pixels = (QSizeF(surface.size) * dpr).toSize();
  const QRectF plate = outside.fit.plateRect(plates.manifest.size);
  const std::optional<QImage> mask = plates.image(plates.manifest.mask);
  if (!mask || mask->isNull()) return false;

  // The glass as the outside painter cuts its layer: the mask's green, smoothly onto the plate.
  QImage glass = surfaceImage(pixels, QImage::Format_ARGB32_Premultiplied, dpr);
  if (glass.isNull()) return false;
  glass.fill(Qt::transparent);
  {
    QPainter gp(&glass);
    gp.setRenderHint(QPainter::SmoothPixmapTransform);
    gp.drawImage(plate, filteredCached(*mask, maskChannel(1)));
  }
  // Starting inside out, the first pixel with any alpha sets all four bounds, and right stays -1
  // when there is none.
  int left = pixels.width(), top = pixels.height(), right = -1, bottom = -1;
  for (int y = 0; y < glass.height(); ++y) {
    const quint32* line = reinterpret_cast<const quint32*>(glass.constScanLine(y));
    for (int x = 0; x < glass.width(); ++x)
      if (line[x] >> 24) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  }
  if (right < 0) return false;
  // On whole frame coordinates, and the device pixels under them.
  rect_ = QRectF(left / dpr, top / dpr, (right + 1 - left) / dpr, (bottom + 1 - top) / dpr).toAlignedRect() &
          QRect(QPoint(0, 0), surface.size);
  // Taken from the rounded rect_, not from the scanned bounds, so both cover the same area. At a
  // ratio of 1.5, device columns 100 to 199 give frame x 66 to 134, and from that device x 99 to
  // 201.
  pixels_ = QRectF(rect_.x() * dpr, rect_.y() * dpr, rect_.width() * dpr, rect_.height() * dpr).toAlignedRect() &
            QRect(QPoint(0, 0), pixels);
  if (rect_.isEmpty() || pixels_.isEmpty()) {
    rect_ = {};
    return false;
  }

  const auto overGlass = [&](const QColor& fill) {
    QImage image = surfaceImage(pixels_.size(), QImage::Format_ARGB32_Premultiplied, dpr);
    image.fill(fill);
    return image;
  };
  // Full fade, lamps at zero and no shadow sweep: these change from tick to tick and would be
  // frozen into the glass. paintCar() lays the lamps over the result.
  const CabinPainter cabinPainter{cabin.plates, cabin.cabin, cabin.fit, {}, std::nullopt, 1, 0, 0, 0, 0, std::nullopt};
  // The sticker over the glass, and the cabin as its screen blend lights the glass.
  QImage sticker = overGlass(Qt::transparent);
  {
    QPainter sp(&sticker);
    // Shifts frame coordinates so that the glass's corner falls on the image's origin.
    sp.translate(-QPointF(rect_.topLeft()));
    outside.paintSticker(sp, QSizeF(surface.size));
  }
  // Screened over black, the cabin leaves just its own colour, which is the amount the road loses
  // below.
  QImage cabinLight = overGlass(Qt::black);
  {
    QPainter cp(&cabinLight);
    cp.translate(-QPointF(rect_.topLeft()));
    cabinPainter.paintCabin(cp);
  }
  // The sticker goes in before the cabin because the cabin's screen blend lies over it. Screen is
  // c + d × (1 - c), with d the sticker plus the road: the part without the road is this image,
  // and the road's factor goes into through_.
  light_ = overGlass(Qt::black);
  {
    QPainter lp(&light_);
    lp.drawImage(0, 0, sticker);
    lp.translate(-QPointF(rect_.topLeft()));
    cabinPainter.paintCabin(lp);
  }
  if (light_.isNull() || sticker.isNull() || cabinLight.isNull()) {
    clear();
    // clear() has just forgotten the key; putting it back keeps the failure from being repeated on
    // each tick.
    glassKey_ = key;
    return false;
  }
  // The road comes through the glass's alpha, under the sticker, less what
  // the screen blend with the cabin takes: (1 - cabin) per channel.
  through_ = overGlass(Qt::black);
  for (int y = 0; y < pixels_.height(); ++y) {
    // The glass image spans the whole view and is read at an offset, while the others begin at the
    // rectangle's corner.
    const quint32* g = reinterpret_cast<const quint32*>(glass.constScanLine(y + pixels_.y())) + pixels_.x();
    const quint32* s = reinterpret_cast<const quint32*>(sticker.constScanLine(y));
    const quint32* c = reinterpret_cast<const quint32*>(cabinLight.constScanLine(y));
    quint32* k = reinterpret_cast<quint32*>(through_.scanLine(y));
    for (int x = 0; x < pixels_.width(); ++x) {
      const quint32 open = times(g[x] >> 24, 255 - (s[x] >> 24));
      // With clear glass, no sticker and a cabin red of 51, the factor is 204. A road red of 100
      // then comes through as 80, and the light's 51 makes it 131.
      const auto channel = [&](int shift) { return times(open, 255 - ((c[x] >> shift) & 0xff)) << shift; };
      k[x] = 0xff000000u | channel(16) | channel(8) | channel(0);
    }
  }
  return true;
}

// Lays the sky for the part of the film the glass can ever show. If this stops early, sky_ stays
// null and paint() puts black behind the glass.
void RoadThroughGlass::makeFilm(const OutsidePainter& outside, const Surface& surface) {
  const std::optional<QTransform> onto = outside.filmOnto();
  const QRectF film = outside.filmRect();
  const qint64 skyKey = outside.sky && !outside.sky->isNull() ? outside.sky->cacheKey() : 0;
  const FilmKey key{onto.value_or(QTransform()), film, skyKey, surface, rect_};
  if (filmKey_ == key) return;
  filmKey_ = key;
  // Prepared frames contain the old sky at the old placement, so they cannot outlive the key.
  frames_.clear();
  mix_ = QImage();
  sky_ = QImage();
  filmArea_ = {};
  if (!onto) return;
  onto_ = *onto;

  // What the sway can bring into the glass: its shift and roll across the
  // plate, the pointer's parallax and the bob, with a pixel to spare.
  const QRectF plate = outside.fit.plateRect(outside.plates->manifest.size);
  const double diagonal = std::hypot(plate.width(), plate.height());
  // On a 1920 × 1080 plate this is 16.3 + 14.3 + 1 + 2, about 33.6, plus kParallaxX on each side.
  // Were it smaller than the sway, the prepared film's edge would move into the glass.
  const double margin = 0.0085 * plate.width() + 0.0065 * diagonal + CarLive::kParallaxX + plate.height() / 1080 + 2;
  const QRectF reach = QRectF(rect_).adjusted(-margin, -margin, margin, margin);
  const QRectF area = onto->mapRect(film).intersected(reach);
  const qreal dpr = surface.dpr;
  const QRect areaPixels = QRectF(area.x() * dpr, area.y() * dpr, area.width() * dpr, area.height() * dpr).toAlignedRect();
  if (areaPixels.isEmpty()) return;
  // Derived back from whole device pixels, so that a frame drawn without sway meets the pixel grid
  // and needs no resampling.
  filmArea_ = QRectF(areaPixels.x() / dpr, areaPixels.y() / dpr, areaPixels.width() / dpr, areaPixels.height() / dpr);
  sky_ = surfaceImage(areaPixels.size(), surface.format, dpr);
  if (sky_.isNull()) return;
  sky_.fill(Qt::black);
  QPainter sp(&sky_);
  sp.setRenderHint(QPainter::SmoothPixmapTransform);
  sp.translate(-filmArea_.topLeft());
  // Combined with the shift above: a point goes through the film's mapping first, then to the
  // image's origin.
  sp.setTransform(onto_, true);
  outside.paintFilm(sp, nullptr);
}

// Finds a film frame by its image cache key, or lays it over a copy of the sky. The vector is
// ordered from least to most recently used.
QImage RoadThroughGlass::frameFor(const QImage& film, const OutsidePainter& outside) {
  const qint64 key = film.cacheKey();
  for (auto it = frames_.begin(); it != frames_.end(); ++it)
    if (it->source == key) {
      // Moves the hit to the back: A, B, C becomes B, C, A when A is asked for.
      std::rotate(it, it + 1, frames_.end());
      return frames_.back().image;
    }
  QImage image = sky_.copy();
  image.setDevicePixelRatio(sky_.devicePixelRatio());
  {
    QPainter fp(&image);
    fp.setRenderHint(QPainter::SmoothPixmapTransform);
    fp.translate(-filmArea_.topLeft());
    fp.setTransform(onto_, true);
    fp.drawImage(outside.filmRect(), film);
  }
  ++framesPrepared_;
  // The front is the frame unused for longest. paint() asks for the current frame just before the
  // next one, so adding the next never pushes out the current.
  if (int(frames_.size()) >= kKeptFrames) frames_.erase(frames_.begin());
  frames_.push_back({key, image});
  return image;
}

// Expects a prepare() that returned true for the same painter in this tick; otherwise it draws
// nothing or an earlier layout.
void RoadThroughGlass::paint(QPainter& p, const OutsidePainter& outside) {
  if (rect_.isEmpty() || light_.isNull()) return;
  const qreal dpr = surface_.dpr;
  if (out_.size() != pixels_.size() || out_.format() != surface_.format) {
    out_ = surfaceImage(pixels_.size(), surface_.format, dpr);
    if (out_.isNull()) return;
  }

  // The road for the tick: the prepared frame, cross-faded into the next.
  QImage road = sky_;
  const std::optional<RoadFrame>& frame = outside.frame;
  if (!sky_.isNull() && frame && !frame->image.isNull()) {
    road = frameFor(frame->image, outside);
    // Up to 0.02 the next frame would weigh at most 5 parts in 256, so the blending pass is
    // skipped.
    if (frame->next && !frame->next->isNull() && frame->blend > 0.02) {
      const QImage next = frameFor(*frame->next, outside);
      if (mix_.size() != road.size() || mix_.format() != road.format()) {
        mix_ = surfaceImage(road.size(), road.format(), dpr);
      }
      // Without a scratch image the current frame is shown unblended.
      if (!mix_.isNull()) {
        crossFade(mix_, road, next, std::min(frame->blend, 1.0));
        road = mix_;
      }
    }
  }

  {
    QPainter op(&out_);
    op.translate(-QPointF(rect_.topLeft()));
    // out_ still holds the last tick's picture; Source replaces it rather than blending over it.
    op.setCompositionMode(QPainter::CompositionMode_Source);
    const QTransform sway = outside.swayTransform();
    const QPolygonF moved = sway.map(QPolygonF(filmArea_));
    const QRectF glass(rect_);
    // The swayed film area stays convex, so holding the glass's four corners means holding all of
    // it. Otherwise the black fill is needed, or the last tick's pixels would remain along the
    // edge.
    const bool covered = !road.isNull() && moved.containsPoint(glass.topLeft(), Qt::OddEvenFill) &&
                         moved.containsPoint(glass.topRight(), Qt::OddEvenFill) &&
                         moved.containsPoint(glass.bottomLeft(), Qt::OddEvenFill) &&
                         moved.containsPoint(glass.bottomRight(), Qt::OddEvenFill);
    if (!covered) op.fillRect(glass, Qt::black);
    if (!road.isNull()) {
      op.save();
      op.setTransform(sway, true);
      // A sway of whole pixels only is a plain copy.
      const QTransform to = op.transform();
      // The glass's offset is whole already, so the sway decides: at a pixel ratio of 1, a shift
      // of (3, -2) copies and one of (0.4, 0) is smoothed.
      const bool whole = to.type() <= QTransform::TxTranslate && to.dx() == std::round(to.dx()) &&
                         to.dy() == std::round(to.dy());
      op.setRenderHint(QPainter::SmoothPixmapTransform, !whole);
      op.drawImage(filmArea_.topLeft(), road);
      op.restore();
    }
    if (outside.banner && outside.road) {
      // In Source mode the banner's soft edges would overwrite the road instead of mixing with it.
      op.setCompositionMode(QPainter::CompositionMode_SourceOver);
      op.setRenderHint(QPainter::SmoothPixmapTransform);
      op.setRenderHint(QPainter::Antialiasing);
      op.setTransform(outside.swayTransform(), true);
      op.setTransform(onto_, true);
      outside.paintBanner(op);
    }
  }
  // Comes after the banner, so that the banner too is dimmed by the glass and lies under the
  // sticker and the cabin.
  layThrough(out_, light_, through_);
  p.drawImage(QPointF(rect_.topLeft()), out_);
}

// Null images count as zero, so the scratch images add nothing until a paint has made them.
qint64 RoadThroughGlass::bytes() const {
  qint64 total = light_.sizeInBytes() + through_.sizeInBytes() + sky_.sizeInBytes() + mix_.sizeInBytes() +
                 out_.sizeInBytes();
  for (const Prepared& f : frames_) total += f.image.sizeInBytes();
  return total;
}

// Resetting both keys makes the next prepare() build everything anew. The counters keep running,
// and onto_ and surface_ may stay because paint() returns early on an empty rectangle.
void RoadThroughGlass::clear() {
  glassKey_.reset();
  filmKey_.reset();
  rect_ = {};
  pixels_ = {};
  light_ = QImage();
  through_ = QImage();
  sky_ = QImage();
  frames_.clear();
  mix_ = QImage();
  out_ = QImage();
  filmArea_ = {};
}

}  // namespace qor
