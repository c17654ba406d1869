/*
 * Turns one lighting state of the photo scene into uniforms and samplers for a shader program and
 * draws with it, either straight onto the painter or as a multiply layer inside polygons. Both
 * painters build a new shader on each paint and fill it through configurePlateShader; the plate
 * hands over its motion and outside view with a gain of 1, the overlay passes neither and brings
 * its own gain. The levels in a frame are used as they come, so any scaling for the time of day
 * has to happen before the frame is built. Both paint methods draw nothing while the manifest or
 * the images pointer is null.
 */
#include "app/features/briefing_room/scene/plate_lights.h"

#include "app/core/photoreal/plate_light_program.h"
#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/plate_manifest.h"
#include "lib/ui/shader/fragment_shader.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace qor {

PlateLights PlateLights::lerp(const PlateLights& a, const PlateLights& b, double t) {
  const auto mix = [t](double x, double y) { return x * (1 - t) + y * t; };
  // The braces fill the fields by position, so this order must follow the declaration in
  // PlateLights. A level going from 1 to 0.5 at t = 0.25 comes out as 0.875.
  return {mix(a.ambient, b.ambient), mix(a.down, b.down),     mix(a.led, b.led),
          mix(a.window, b.window),   mix(a.screen, b.screen), mix(a.board, b.board),
          mix(a.galley, b.galley),   mix(a.exposure, b.exposure)};
}

PlateLights PlateLights::copyWith(double ledLevel) const {
  PlateLights copy = *this;
  copy.led = ledLevel;
  return copy;
}

QString timeOfDayFor(QTime localTime) {
  // 16:59 becomes about 16.98 and is still day, while 17:00 is already dusk. An invalid QTime
  // reports -1 for its parts and so ends up as night.
  const double x = localTime.hour() + localTime.minute() / 60.0;
  if (x >= 7 && x < 17) return QStringLiteral("day");
  if (x >= 17 && x < 20) return QStringLiteral("dusk");
  return QStringLiteral("night");
}

PlateLights lightsForTimeOfDay(const PlateLights& lights, const QString& timeOfDay) {
  // Works on a copy of the levels given. Calling it on its own result scales again: ambient 1
  // becomes 0.55, then 0.3025, so apply it once to the base levels.
  PlateLights out = lights;
  if (timeOfDay == u"night") {
    out.ambient *= 0.55;
    out.down *= 1.15;
    out.led *= 1.1;
    out.galley *= 1.1;
  } else if (timeOfDay == u"dusk") {
    out.ambient *= 0.85;
    out.down *= 1.05;
  }
  return out;
}

std::array<double, 4> plateWeatherVector(const QString& weather) {
  if (weather == u"overcast") return {1, 0, 0, 0};
  if (weather == u"rain") return {1, 1, 0, 0};
  return {0, 0, 0, 0};
}

namespace {

double passScale(const PlateManifest& m, LightGroup group) {
  const auto it = m.passes.constFind(group);
  // A group without a pass gets the neutral factor 1, and passImage gives a null image for the
  // same group.
  return it == m.passes.constEnd() ? 1.0 : it->scale;
}

QImage passImage(const PlateManifest& m, const PlateImages& images, LightGroup group) {
  const auto it = m.passes.constFind(group);
  return it == m.passes.constEnd() ? QImage() : images[it->file];
}

}  // namespace

void configurePlateShader(FragmentShader& shader, const PlateManifest& manifest, const PlateImages& images,
                          const PlateFrame& frame, QSizeF canvas, const BusMotion* motion, double gain,
                          const PlateOutside* outside) {
  const PlateLights& l = frame.lights;
  const std::optional<PassRef> window = manifest.windowFor(frame.timeOfDay);
  const QImage mask = images[manifest.maskFile];
  const QImage depth = images[manifest.depthFile];
  const bool hasDepth = !depth.isNull();
  // A motion that is not live still supplies its clock and camera shift; only the breathing and
  // flicker terms below depend on live.
  const bool live = motion && motion->live();
  const double clock = motion ? motion->clock() : 0;
  QPointF shift(0, 0);
  if (motion && hasDepth) shift = motion->cameraShift() * 0.022;
  const std::array<double, 4> weather = plateWeatherVector(frame.weather);

  // The position in this array is the uniform's index in the shader program, so a value inserted
  // in the middle would shift every later one. The window's scale comes from the window pass
  // chosen by time of day, not from the pass map. When live, the breathing term swings between
  // 0.965 and 1.035 over 6.5 clock units, and the flicker's two sines together stay within 0.034
  // of 1. The outside tint follows the window level: 0.42 at level 0.5 gives 0.21.
  const double floats[49] = {
      canvas.width(),
      canvas.height(),
      l.ambient,
      l.down,
      l.led,
      l.window,
      l.screen,
      l.board,
      l.galley,
      l.exposure,
      passScale(manifest, LightGroup::ambient),
      passScale(manifest, LightGroup::down),
      passScale(manifest, LightGroup::led),
      window ? window->scale : 1.0,
      passScale(manifest, LightGroup::screen),
      passScale(manifest, LightGroup::board),
      passScale(manifest, LightGroup::galley),
      1,
      frame.ledTint[0],
      frame.ledTint[1],
      frame.ledTint[2],
      frame.paletteTint[0],
      frame.paletteTint[1],
      frame.paletteTint[2],
      frame.screenTint[0],
      frame.screenTint[1],
      frame.screenTint[2],
      0,
      gain,
      1,
      frame.focus.x(),
      frame.focus.y(),
      0.25,
      shift.x(),
      shift.y(),
      0.139,
      hasDepth ? 1.0 : 0.0,
      clock,
      live ? 0.1 : 0.0,
      live ? 1 + 0.035 * std::sin(2 * std::numbers::pi * clock / 6.5) : 1.0,
      live ? 1 + 0.022 * std::sin(1.9 * clock) + 0.012 * std::sin(5.3 * clock + 1) : 1.0,
      outside ? outside->tint * l.window : 0.0,
      outside ? outside->scale : 1.0,
      outside ? 1.0 : 0.0,
      0,
      weather[0],
      weather[1],
      weather[2],
      weather[3],
  };
  for (int i = 0; i < 49; ++i) shader.setFloat(i, float(floats[i]));

  shader.setImageSampler(0, passImage(manifest, images, LightGroup::ambient));
  shader.setImageSampler(1, passImage(manifest, images, LightGroup::down));
  shader.setImageSampler(2, passImage(manifest, images, LightGroup::led));
  // Taken from the same PassRef as the window scale above, so image and factor belong together.
  shader.setImageSampler(3, window ? images[window->file] : QImage());
  shader.setImageSampler(4, passImage(manifest, images, LightGroup::screen));
  shader.setImageSampler(5, passImage(manifest, images, LightGroup::board));
  shader.setImageSampler(6, passImage(manifest, images, LightGroup::galley));
  shader.setImageSampler(7, mask);
  shader.setImageSampler(8, outside && !outside->image.isNull() ? outside->image : mask);
  // Without a depth image the mask fills this slot, and the hasDepth uniform is 0 to tell the
  // shader so.
  shader.setImageSampler(9, hasDepth ? depth : mask);
}

void PlatePainter::paint(QPainter& p, QSizeF size) const {
  if (!manifest || !images) return;
  FragmentShader shader(FragmentProgram::fromAsset(plateLightProgramAsset()));
  configurePlateShader(shader, *manifest, *images, frame, size, motion, 1, outside);
  shader.paint(p, QRectF(QPointF(0, 0), size));
}

bool PlatePainter::shouldRepaint(const PlatePainter& old) const {
  // The frame is compared by value, the other members by address, so new content behind an
  // unchanged pointer does not count as a change here.
  return !(frame == old.frame) || images != old.images || manifest != old.manifest || motion != old.motion ||
         outside != old.outside;
}

void PlateLightOverlay::paint(QPainter& p, QSizeF size) const {
  if (!manifest || !images) return;
  FragmentShader shader(FragmentProgram::fromAsset(plateLightProgramAsset()));
  configurePlateShader(shader, *manifest, *images, frame, size, nullptr, gain, nullptr);
  bool any = false;
  for (const QPolygonF& polygon : polygons) any = any || polygon.size() >= 3;
  // Leaves before the off-screen render when no polygon has an area to clip to.
  if (!any) return;
  // One pass over the canvas, multiplied in inside each polygon.
  const QImage lit = shader.render(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))));
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setCompositionMode(QPainter::CompositionMode_Multiply);
  // Each polygon multiplies on its own, so where two overlap the light is applied twice: a factor
  // of 0.5 darkens to 0.25 there.
  for (const QPolygonF& polygon : polygons) {
    if (polygon.size() < 3) continue;
    // The clip is intersected with the current one, so it must be undone after each polygon;
    // otherwise the second would show only where it meets the first.
    p.save();
    QPainterPath clip;
    clip.addPolygon(polygon);
    clip.closeSubpath();
    p.setClipPath(clip, Qt::IntersectClip);
    // The image was rendered at whole pixels, rounded up: a width of 100.4 renders as 101 and is
    // scaled back into 100.4 here.
    p.drawImage(QRectF(QPointF(0, 0), size), lit);
    p.restore();
  }
  p.restore();
}

bool PlateLightOverlay::shouldRepaint(const PlateLightOverlay& old) const {
  return !(frame == old.frame) || polygons != old.polygons || gain != old.gain || images != old.images ||
         manifest != old.manifest;
}

}  // namespace qor
