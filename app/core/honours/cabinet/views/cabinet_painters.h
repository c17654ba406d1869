#pragma once

#include "app/core/honours/cabinet/cabinet_camera.h"

#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

namespace qor {

struct CabinetPlates;

// The cabinet itself through the camera: a dark backdrop, the back walls
// (one bay more on either side, under the opening's clip, so the receding
// wall fills it), the shelves, both side caps; darkened by 28 % while a
// stack is open. Only plates that meet the view are drawn.
void paintCabinetEnv(QPainter& painter, const CabinetCamera& camera, const CabinetPlates& plates, int bays, bool dim);

// The glass front over the pieces: two faint streaks a bay and, while the
// one-off light sweep runs (0 to 1), a band of light crossing the panes.
void paintCabinetGlass(QPainter& painter, const CabinetCamera& camera, int bays, std::optional<double> sweep);

// Under a piece in `box`: a soft contact shadow centred on the base point
// (fractions of the box) and, for a highlighted piece, a warm glow.
void paintCabinetBase(QPainter& painter, const QRectF& box, const QPointF& base, bool lit);

// What the environment layer depends on: it is drawn again only when one
// of these changes, so hovering a piece does not repaint the plates.
struct CabinetEnvKey {
  CabinetPose pose;
  QSizeF size;
  bool perspective = true;
  bool dim = false;
  int bays = 0;
  const void* plates = nullptr;
  double dpr = 1;
  bool operator==(const CabinetEnvKey&) const = default;
};

}  // namespace qor
