#pragma once

#include "app/core/honours/cabinet/cabinet_camera.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace qor {

// What bounds the cabinet camera: the bay description, the scene's size,
// the lowest zoom (1.1 on wide scenes, else 1) and the bay count. The moves
// of the scene (pan, zoom, wheel, fling, the keyboard's walk, framing a
// stack) are computed here and the scene only animates them. Every limit is
// computed with perspective on, which changes neither the scale nor the
// view's width in metres.
struct CabinetBounds {
  static constexpr double kMaxZoom = 2.6;
  // The zoom that frames an opened stack.
  static constexpr double kOpenZoom = 2.4;

  CabinetMeta meta;
  QSizeF size;
  double minZoom = 1.0;
  int bays = 2;

  CabinetCamera camera(const CabinetPose& pose) const { return CabinetCamera{meta, size, pose, true}; }
  // Scenes wider than 600 px show the detail beside the stack, others below it.
  bool wide() const { return size.width() > 600; }
  // The bottom detail card: 0.56 of the height, 220 to 420 px.
  double cardH() const;

  // The pose at the first layout: the left end, centred in height, at the lowest zoom.
  CabinetPose opening() const;
  // The pose within the zoom, height and pan limits, without look offsets.
  CabinetPose clamp(const CabinetPose& pose) const;
  // Zooms about a point of the scene (pixels) by a factor, keeping the shelf
  // point under it in place unless a limit intervenes.
  CabinetPose zoomed(const CabinetPose& pose, const QPointF& focal, double factor) const;
  // Pans by a pointer movement in pixels: the shelves follow the pointer.
  CabinetPose dragged(const CabinetPose& pose, const QPointF& delta) const;
  // The scroll wheel without a modifier: pans along the shelves by 1.5 times
  // the larger scroll component (pixels).
  CabinetPose wheeled(const CabinetPose& pose, const QPointF& delta) const;

  // A fling along the bays from a pointer velocity (pixels a second): the
  // velocity in metres a second and where a friction slide of drag 0.08
  // would rest, brought within the pan limits.
  struct Fling {
    double velocity = 0;
    double target = 0;
  };
  Fling fling(const CabinetPose& pose, double velocityX) const;

  // The pose that frames one stack at zoom 2.4, its piece `pieceHeightM`
  // high: left of the side panel on wide scenes, above the bottom card on
  // others. Not clamped: framing a piece at either end may pass the limits.
  CabinetPose poseFor(const PlacedStack& placed, double pieceHeightM) const;

  // The keyboard walk: the stacks ordered by shelf row, the row filled
  // first (highest index) first, then left to right across all bays.
  static QList<int> keyOrder(const QList<PlacedStack>& placed);
  // The stack (an index into `placed`) that an arrow focuses from the one
  // whose id is `focusId`: the next one for `forward`, the previous one
  // otherwise, staying at either end; the first one without a focus. None
  // without stacks.
  static std::optional<int> keyStep(const QList<PlacedStack>& placed, const std::optional<QString>& focusId,
                                    bool forward);
  // Whether a stack at world x lies far enough from the view's centre that
  // focusing it pans the camera.
  bool keyPans(const CabinetPose& pose, double worldX) const;
};

// The hover parallax: the eye moves up to 6 cm sideways and 3 cm up or down
// with the pointer's place in the scene (pixels); nothing for an empty scene.
QPointF cabinetHoverLook(const QPointF& local, const QSizeF& size);

}  // namespace qor
