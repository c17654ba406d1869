/*
 * Composes the still cabin image by adding up light passes, tinting them through a mask and
 * letting part of the windows go dark. buildCabin() runs the steps in a fixed order: light with
 * the plate-light program, or by plain additive painting when there is no program or it throws,
 * then the secondary tint, then the windows. CabinCache keeps the last result with the key it was
 * made for.
 */
#include "app/features/ds_live/car/cabin_builder.h"

#include "app/features/ds_live/car/car_painters.h"
#include "lib/ui/quad_transform.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/ui/shader/fragment_shader.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

const QString kAmbient = QStringLiteral("ambient");
const QString kDown = QStringLiteral("down");
const QString kLed = QStringLiteral("led");
const QString kScreen = QStringLiteral("screen");
const QString kBrake = QStringLiteral("brake");
const QString kPtt = QStringLiteral("ptt");

// Turns a null image into no image, so that one test covers both a missing picture and an empty
// one.
std::optional<QImage> usable(std::optional<QImage> image) {
  if (image && image->isNull()) return std::nullopt;
  return image;
}

// Adds a pass over the whole plate at `gain`, coloured by `tint`.
void add(QPainter& p, const QRectF& plate, const std::optional<QImage>& image, double gain,
         const QColor& tint = Qt::white) {
  if (!image) return;
  p.save();
  // Plus sums the colour channels and clips them at full, so black parts of a pass leave the
  // colours beneath as they are.
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(plate, filtered(*image, gainFilter(gain, tint)));
  p.restore();
}

// Binds the plates to the program's eight slots and paints the plate with it. Whatever it throws
// is caught by buildCabin(), which then lights the cabin the plain way.
void lightWithProgram(QPainter& p, const QRectF& plate, const CarPlates& plates, const QColor& primary,
                      TeamCarTime time) {
  FragmentShader shader(*plates.program);
  const std::array<float, 33> floats = plateLightFloats(plates, primary, time);
  for (int i = 0; i < 33; ++i) shader.setFloat(i, floats[size_t(i)]);
  const std::optional<QImage> down = usable(plates.pass(kDown));
  // The slot order matches that of the scales in plateLightFloats(), with the mask last. A missing
  // brake or push-to-talk pass borrows the down pass so that its slot is still filled; the light
  // level of both is 0 at each time of day.
  const std::optional<QImage> samplers[8] = {
      usable(plates.pass(kAmbient)),
      down,
      usable(plates.pass(kLed)),
      usable(plates.image(plates.manifest.windowFor(time).file)),
      usable(plates.pass(kScreen)),
      usable(plates.pass(kBrake)).value_or(down.value_or(QImage())),
      usable(plates.pass(kPtt)).value_or(down.value_or(QImage())),
      usable(plates.image(plates.manifest.mask)),
  };
  for (int s = 0; s < 8; ++s)
    if (samplers[s] && !samplers[s]->isNull()) shader.setImageSampler(s, *samplers[s]);
  shader.paint(p, plate);
}

// Here the time of day only chooses the window picture: the gains are fixed, and neither the light
// levels nor the manifest's scales are used.
void lightWithoutProgram(QPainter& p, const QRectF& plate, const CarPlates& plates, const QColor& primary,
                         TeamCarTime time) {
  // Opaque black is the base the passes add up on, and it covers anything a program run painted
  // before it threw.
  p.fillRect(plate, Qt::black);
  add(p, plate, usable(plates.pass(kAmbient)), 0.9);
  add(p, plate, usable(plates.image(plates.manifest.windowFor(time).file)), 0.9);
  add(p, plate, usable(plates.pass(kDown)), 0.5);
  add(p, plate, usable(plates.pass(kLed)), 1.0, primary);
  add(p, plate, usable(plates.pass(kScreen)), 0.8);
  tint(p, plate, usable(plates.image(plates.manifest.mask)), 0, primary);
}

}  // namespace

std::array<double, 8> cabinLightLevels(TeamCarTime time) {
  switch (time) {
    case TeamCarTime::day:
      return {1.0, 0.5, 1.0, 1.0, 0.9, 0, 0, 1.1};
    case TeamCarTime::dusk:
      return {0.55, 0.6, 1.0, 1.0, 1.0, 0, 0, 1.15};
    case TeamCarTime::night:
      return {0.12, 0.8, 1.0, 0.35, 1.25, 0, 0, 1.25};
  }
  // Reached only by a value outside the enum, which gets eight levels of 0.
  return {};
}

double windowReflectionKept(TeamCarTime time) {
  switch (time) {
    case TeamCarTime::day:
      return 0.22;
    case TeamCarTime::dusk:
      return 0.40;
    case TeamCarTime::night:
      return 0.80;
  }
  return 1;
}

// Slots 0 and 1 hold the plate size, 2 to 9 the light levels, 10 to 16 the scales, 18 to 20 the
// LED tint and 21 to 23 the trim tint. At dusk, for example, slot 2 is 0.55 and slot 9 is 1.15.
// probePlateShader() fills the same layout, so a change of order has to be made in both.
std::array<float, 33> plateLightFloats(const CarPlates& plates, const QColor& primary, TeamCarTime time) {
  std::array<float, 33> f{};
  f[0] = float(plates.manifest.size.width());
  f[1] = float(plates.manifest.size.height());
  const std::array<double, 8> levels = cabinLightLevels(time);
  for (size_t i = 0; i < 8; ++i) f[2 + i] = float(levels[i]);
  f[10] = float(plates.scale(kAmbient));
  f[11] = float(plates.scale(kDown));
  f[12] = float(plates.scale(kLed));
  f[13] = float(plates.manifest.windowFor(time).scale);
  f[14] = float(plates.scale(kScreen));
  f[15] = float(plates.scale(kBrake));
  f[16] = float(plates.scale(kPtt));
  f[17] = 1.0f;
  const std::array<double, 3> led = linearTint(primary, 0.25);
  const std::array<double, 3> trim = linearTint(primary, 0.12);
  for (size_t i = 0; i < 3; ++i) {
    f[18 + i] = float(led[i]);
    f[21 + i] = float(trim[i]);
  }
  // These nine values fill slots 24 to 32 exactly; a tenth would be written past the end of the
  // array.
  const float rest[] = {0.92f, 0.96f, 1.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.25f};
  std::copy(std::begin(rest), std::end(rest), f.begin() + 24);
  return f;
}

void tint(QPainter& canvas, const QRectF& rect, const std::optional<QImage>& mask, int channel, const QColor& colour) {
  if (!mask || mask->isNull() || rect.isEmpty()) return;
  // Rounded up so that the layer has at least one pixel for each started unit: a width of 100.2
  // gives 101 pixels, which are then drawn back into the exact rectangle.
  const QSize pixels(int(std::ceil(rect.width())), int(std::ceil(rect.height())));
  QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
  if (layer.isNull()) return;
  // Clipped at 1 to stay in the range fromRgbF() takes: 0.5 becomes 0.6, while 0.9 would be 1.08
  // and becomes 1.
  const auto bright = [](double c) { return float(std::min(1.0, c * 1.2)); };
  layer.fill(QColor::fromRgbF(bright(colour.redF()), bright(colour.greenF()), bright(colour.blueF()), 1.0f));
  {
    // The inner scope ends this painter before the layer is drawn onto the canvas.
    QPainter lp(&layer);
    lp.setRenderHint(QPainter::SmoothPixmapTransform);
    // DestinationIn keeps the layer's colour only as far as the filtered mask is opaque; where the
    // layer ends up transparent, the Multiply below leaves the canvas unchanged.
    lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    lp.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), filtered(*mask, maskChannel(channel)));
  }
  canvas.save();
  canvas.setCompositionMode(QPainter::CompositionMode_Multiply);
  canvas.drawImage(rect, layer);
  canvas.restore();
}

QImage buildCabin(const CarPlates& plates, const QColor& primary, TeamCarTime time, const QColor& secondary) {
  // The negated comparisons in the size check also turn NaN away, and 0.5 is the smallest side
  // that still rounds to one whole pixel.
  const QSizeF size = plates.manifest.size;
  // A manifest may name any numbers; a plate without area (or one too large
  // to hold) has no cabin rather than a canvas that cannot be painted.
  if (!(size.width() >= 0.5) || !(size.height() >= 0.5) || size.width() > 16384 || size.height() > 16384) return {};
  QImage image(QSize(int(std::lround(size.width())), int(std::lround(size.height()))),
               QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  image.fill(Qt::transparent);
  const QRectF plate(QPointF(0, 0), size);
  const std::optional<QImage> mask = usable(plates.image(plates.manifest.mask));

  QPainter p(&image);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  bool lit = false;
  if (plates.program) {
    try {
      lightWithProgram(p, plate, plates, primary, time);
      lit = true;
    } catch (const std::exception& e) {
      // The program passed its check at load; should it fail here after
      // all, the cabin is still composed, the plain way.
      log("DsLive", QStringLiteral("team car cabin: ") + errorText(e));
    }
  }
  if (!lit) lightWithoutProgram(p, plate, plates, primary, time);
  // Has to follow the lighting, since it multiplies what is already painted. The default white
  // secondary changes nothing.
  tint(p, plate, mask, 2, secondary);

  if (mask) {
    // The glass keeps only part of its content: the cabin is laid over the
    // road with screen blending, so a darkened window lets the road through.
    ColorMatrix darken;
    // The less a window keeps, the stronger the darkening: 1 - 0.22 = 0.78 by day, but only 0.20
    // at night.
    darken.m[16] = 1 - windowReflectionKept(time);
    p.drawImage(plate, filtered(*mask, darken));
  }
  p.end();
  return image;
}

// The returned reference points into the cache and holds until a call with another key. Only the
// layout stands for the plates in the key, so different plates of the same layout would get the
// cabin already made.
const QImage& CabinCache::cabinFor(const CarPlates& plates, TeamCarTime time, const QColor& primary,
                                   const QColor& secondary) {
  const CabinKey key{plates.layout, time, primary, secondary};
  if (cabin_ && key_ == key) return *cabin_;
  // Releasing the old cabin first avoids holding two full-size images at once. As the key is set
  // only after the build, a builder that throws leaves the cache empty and the next call builds
  // again.
  cabin_.reset();
  key_.reset();
  cabin_ = build_(plates, primary, time, secondary);
  key_ = key;
  return *cabin_;
}

}  // namespace qor
