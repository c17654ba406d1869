#pragma once

#include "app/core/honours/cabinet/cabinet_meta.h"
#include "app/core/honours/trophy_stacks.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstddef>
#include <optional>

namespace qor {

// World coordinates of the cabinet, in metres: x from the left edge of the
// first bay (bay i spans i to i + 1), y down from the top of the bay plate,
// depth behind the shelves' front plane (the back wall at 0.26, the glass
// at -0.22).

// A camera pose: the world point at the centre of the view, the
// magnification (1 shows the whole bay height) and a small look offset of
// the eye (the hover parallax).
struct CabinetPose {
  double x = 1.0;
  double y = 1.1;
  double zoom = 1.0;
  double lookX = 0;
  double lookY = 0;

  struct Changes {
    std::optional<double> x, y, zoom, lookX, lookY;
  };
  CabinetPose copyWith(const Changes& changes) const;
  // Each field a + (b - a) * t.
  CabinetPose lerp(const CabinetPose& other, double t) const;
  bool operator==(const CabinetPose&) const = default;
};

size_t qHash(const CabinetPose& pose, size_t seed = 0);

// The projection of the world onto the view for one pose. `perspective`
// gives depth its scale and lets the look offsets move the eye; the scene
// turns it off under reduce motion.
struct CabinetCamera {
  CabinetMeta meta;
  QSizeF size;  // the view, logical pixels
  CabinetPose pose;
  bool perspective = true;

  // Pixels per metre at depth 0: at zoom 1 the bay height and 2 % fill the view.
  double scale() const;
  // The view's width in metres (0 for a view without height).
  double widthM() const;
  // The perspective factor of depth d: D / (d + D) with D = 3.2 / zoom.
  double g(double depth) const;
  QPointF eye() const;
  QPointF toScreen(const QPointF& world, double depth) const;
  QRectF rectOf(const QRectF& world, double depth) const;
  // How far a piece at world x turns towards the eye, in degrees (0 without perspective).
  double yawAt(double worldX) const;
};

// A cabinet has at least two bays: max(2, ceil(stacks / perBay)).
int cabinetBays(qsizetype stacks, const CabinetMeta& meta);

// A stack in its slot: the shelf row it stands on and its base point in metres.
struct PlacedStack {
  TrophyStack stack;
  int row = 0;
  QPointF at;
};

// Fills the slots bay after bay; within a bay the manifest's rows from the
// last to the first, each row's points in order. The result keeps the
// stacks' order. A meta without slots places nothing (the manifest reader
// refuses one; this never loops).
QList<PlacedStack> layoutStacks(const QList<TrophyStack>& stacks, const CabinetMeta& meta);

// The camera's pan limits along the bays: 0.15 m past either end, and the
// middle of the cabinet when the view is wider than it.
double minPanX(const CabinetCamera& camera, int bays);
double maxPanX(const CabinetCamera& camera, int bays);

}  // namespace qor
