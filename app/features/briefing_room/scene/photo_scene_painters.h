#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/briefing_room/scene/plate_manifest.h"
#include "lib/ui/shader/fragment_shader.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPicture;

namespace qor {

class BusMotion;

// The painters the photo bus scene stacks over its lit plate. Each is an
// immutable value made on every build of the scene; the scene asks a new
// one whether it must repaint over the old, and those that follow the
// camera also repaint on every change of their motion (`followsMotion`).
// Coordinates are plate pixels; quads are top-left, top-right,
// bottom-right, bottom-left. Lists compared "by object" are shared lists:
// a fresh list repaints.

using QuadList = std::shared_ptr<const QList<PlateQuad>>;
using PointList = std::shared_ptr<const QList<QPointF>>;

QPolygonF quadPolygon(const PlateQuad& quad);

// Flat team kits (the shaded front at full detail, crest on the chest, the
// tag as monogram) mapped onto the jersey quads.
struct KitsPainter {
  TeamIdentity identity = TeamIdentity::fallback(QString());
  QuadList quads;
  QString fontFamily;

  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const KitsPainter& old) const;
};

// The glare image laid over screens (each quad shows its own part of it,
// moving with the quad's depth) and a faint sweep near each quad's
// top-left corner.
struct BusGlarePainter {
  QImage image;  // null: only the sweep
  QuadList quads;
  double intensity = 0;
  const BusMotion* motion = nullptr;
  std::vector<double> depths;
  QSizeF plateSize;

  // The shift of quad i: by its depth when there is a motion and a depth.
  QPointF shiftOf(int i) const;
  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const BusGlarePainter& old) const;
  bool followsMotion() const { return motion != nullptr; }
};

struct PolygonFill {
  std::shared_ptr<const QPolygonF> polygon;
  QColor colour;

  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const PolygonFill& old) const { return polygon != old.polygon || colour != old.colour; }
};

// The whiteboard's edge light: a band along its top, two side lines.
struct BoardEdgeGlare {
  std::shared_ptr<const PlateQuad> quad;

  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const BoardEdgeGlare& old) const { return quad != old.quad; }
};

// The whiteboard's surface: faint ghosts of wiped marker, a shade under the
// top edge and a sheen band that slides as the camera shifts.
struct BoardSurfacePainter {
  std::shared_ptr<const PlateQuad> quad;
  const BusMotion* motion = nullptr;

  // The ghost strokes in the unit square, recorded once per process.
  static const QPicture& ghost();
  // Where the sheen's gradient runs for the board's bounds and a camera shift.
  static QRectF sheenRect(const QRectF& bounds, QPointF cameraShift);

  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const BoardSurfacePainter& old) const { return quad != old.quad || motion != old.motion; }
  bool followsMotion() const { return motion != nullptr; }
};

// The house lights dimmed around the screens, which stay clear.
struct HouseDimPainter {
  double level = 0;
  QList<PlateQuad> holes;

  // Black at 0.62 x level (clamped to 0..1).
  double alpha() const;
  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const HouseDimPainter& old) const { return level != old.level; }
};

struct VignettePainter {
  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const VignettePainter&) const { return false; }
};

// The riders at their seats: a rim in the team colour, a face, initials,
// and a pulsing glow for those who speak on the radio.
struct FollowersPainter {
  PointList points;
  QStringList followers;
  BusPalette palette;
  QString fontFamily;
  const BusMotion* motion = nullptr;
  std::vector<double> depths;
  QSizeF plateSize;
  bool hasDepth = false;

  struct Seat {
    QPointF centre;
    bool near = false;
    double radius = 14;
  };
  // Where follower i is drawn on a canvas of `size`.
  Seat seat(int i, QSizeF size) const;
  int count() const;

  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const FollowersPainter& old) const;
  bool followsMotion() const { return motion != nullptr; }
};

// The team's logo art printed on the furnishings through the logo shader:
// floats canvas, uv image size, the atlas grid (cols, rows), 1, 1, the
// print light, 0; samplers uv, slot, shade, atlas, all nearest.
struct LogoLayerPainter {
  FragmentProgram program;
  std::shared_ptr<const LogoLayerRef> layer;
  QImage uv;
  QImage slot;
  QImage shade;
  QImage atlas;
  double printLight = 1;

  void configure(FragmentShader& shader, QSizeF canvas) const;
  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const LogoLayerPainter& old) const;
};

// The logo program ("shaders/plate_logos.frag"): where the slot image names
// a slot (R = index x 16 + 8) and the uv image covers the print (A), the
// atlas cell of that slot at the uv image's position (R across, G down),
// lit by the shade image (R) and the print light.
void registerPlateLogosProgram();

}  // namespace qor
