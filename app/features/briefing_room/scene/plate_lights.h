#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QString>
#include <QTime>

#include <array>

class QPainter;

namespace qor {

class BusMotion;
class FragmentShader;
struct PlateImages;
struct PlateManifest;
struct PlateOutside;

// The light levels of the photo plates: one per light group and the
// exposure that multiplies the whole picture. Levels are factors handed to
// the plate shader as they are; nothing clamps them.
struct PlateLights {
  double ambient = 1;
  double down = 1;
  double led = 1;
  double window = 1;
  double screen = 1;
  double board = 1;
  double galley = 1;
  double exposure = 1;

  // Every level, the exposure included, a·(1 − t) + b·t; t is not clamped.
  static PlateLights lerp(const PlateLights& a, const PlateLights& b, double t);
  PlateLights copyWith(double ledLevel) const;

  friend bool operator==(const PlateLights&, const PlateLights&) = default;
};

using LinearRgb = std::array<double, 3>;

// The light input of one build of the photo scene.
struct PlateFrame {
  QString weather = QStringLiteral("clear");  // "clear", "overcast" or "rain"
  PlateLights lights;
  LinearRgb ledTint{1, 1, 1};
  LinearRgb paletteTint{1, 1, 1};
  LinearRgb screenTint{1, 1, 1};
  QString timeOfDay = QStringLiteral("day");  // "day", "dusk" or "night"
  QPointF focus{0.5, 0.36};

  friend bool operator==(const PlateFrame&, const PlateFrame&) = default;
};

// "day" from 07:00 up to before 17:00, "dusk" up to before 20:00, else
// "night"; seconds do not count. The caller passes local time.
QString timeOfDayFor(QTime localTime);

// The levels scaled for the time of day: dimmer ambient and brighter down
// lights, LEDs and galley at night, a touch of both at dusk; by day (or for
// an unknown word) the same levels.
PlateLights lightsForTimeOfDay(const PlateLights& lights, const QString& timeOfDay);

// The plate shader's weather input: overcast 1, 0, 0, 0; rain 1, 1, 0, 0;
// anything else 0, 0, 0, 0.
std::array<double, 4> plateWeatherVector(const QString& weather);

// Fills every float uniform and image sampler of one instance of the plate
// light program: the levels and the manifest's pass scales, the tints, the
// focus, the camera's parallax (with a motion and a depth image), the live
// breathing and flicker (with a live motion), the outside view and the
// weather. The manifest must be complete, as a loaded set's is.
void configurePlateShader(FragmentShader& shader, const PlateManifest& manifest, const PlateImages& images,
                          const PlateFrame& frame, QSizeF canvas, const BusMotion* motion, double gain = 1,
                          const PlateOutside* outside = nullptr);

// The lit plate behind the photo scene: one full-canvas pass of the plate
// light program. It repaints on every change of its motion too.
struct PlatePainter {
  const PlateManifest* manifest = nullptr;
  const PlateImages* images = nullptr;
  PlateFrame frame;
  const BusMotion* motion = nullptr;
  const PlateOutside* outside = nullptr;

  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const PlatePainter& old) const;
};

// The same lighting multiplied over drawn content inside polygons (canvas
// pixels): the team's jerseys, the whiteboard. Polygons of fewer than three
// points draw nothing.
struct PlateLightOverlay {
  const PlateManifest* manifest = nullptr;
  const PlateImages* images = nullptr;
  PlateFrame frame;
  QList<QPolygonF> polygons;
  double gain = 1;

  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const PlateLightOverlay& old) const;
};

}  // namespace qor
