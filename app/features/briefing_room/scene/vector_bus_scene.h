#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/briefing_room/scene/screen_content.h"
#include "app/features/briefing_room/scene/vector_bus_interior.h"

#include <QMap>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QPainter;

namespace qor {

// A seat of the drawn bus in canvas units; `near` seats are the big ones in
// the foreground.
struct SeatSlot {
  QRectF rect;
  bool near = false;
};

// The six empty seats of the drawn bus, four small ones further back and
// two big ones in front.
struct BusSeatsPainter {
  BusPalette palette;

  static const std::array<SeatSlot, 6>& slots();
  void paint(QPainter& p, QSizeF size) const;
  // Unless the palette is the one this painter holds.
  bool shouldRepaint(const BusSeatsPainter& old) const { return !palette.sameAs(old.palette); }
};

// The vignette over the whole drawn bus; it never repaints.
struct BusEntrancePainter {
  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const BusEntrancePainter&) const { return false; }
};

// The drawn bus of wide layouts without photographic plates: the cabin, the
// briefing room's own views on the whiteboard, the TV and the two tablets,
// the seats and a vignette, composed on the 1440 x 880 design canvas.
//
// The scene fills the box it is given: its painters stretch the canvas to
// it and every screen's place is mapped with them. A screen's view is
// fitted uniformly into its place, centred, at its design size times the
// fitting scale (never stretched). The seats and the vignette let the
// pointer through to the screens below them.
class VectorBusScene : public QWidget {
 public:
  static QString screenWhiteboard() { return QStringLiteral("whiteboard"); }
  static QString screenTv() { return QStringLiteral("tv"); }
  static QString screenTabletLeft() { return QStringLiteral("tablet_left"); }
  static QString screenTabletRight() { return QStringLiteral("tablet_right"); }
  // The place of a named screen on the canvas; none for another name.
  static std::optional<QRectF> screenRect(const QString& name);
  // Where content of `design` size goes, fitted into `place` and centred.
  static QRectF fitted(QSizeF design, const QRectF& place);

  VectorBusScene(TeamIdentity identity, BusPalette palette, QMap<QString, ScreenContent> screens,
                 QStringList plateNames, QWidget* parent = nullptr);

  // A rebuild of the briefing room: the painters repaint only where their
  // inputs changed; screens that are no longer given are removed.
  void set(TeamIdentity identity, BusPalette palette, QMap<QString, ScreenContent> screens, QStringList plateNames);

  QSize sizeHint() const override { return {int(kBusCanvasWidth), int(kBusCanvasHeight)}; }
  // The canvas-to-widget scale in x and y.
  QPointF canvasScale() const;
  // The view shown on a named screen, if any.
  QWidget* screenView(const QString& name) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Layer;
  void place();
  void takeScreens(QMap<QString, ScreenContent> screens);

  BusInteriorPainter interior_;
  BusSeatsPainter seats_;
  Layer* interiorLayer_;
  Layer* seatsLayer_;
  Layer* entranceLayer_;
  QMap<QString, ScreenContent> screens_;
};

}  // namespace qor
