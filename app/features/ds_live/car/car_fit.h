#pragma once

#include "app/features/ds_live/models/live_course.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace qor {

// The small rules of the team car frame: which photographed interior, the
// light for the time of day, where the plate sits in the view and which sky
// suits the course.

// The member's name is the folder of its plates.
enum class TeamCarLayout { desktop, phone };
// The member's name keys window plates, road films and skies.
enum class TeamCarTime { day, dusk, night };
// The member's name starts the sky key.
enum class CarTerrain { flat, hilly, mountain };

// "TeamCarLayout.desktop", "TeamCarTime.dusk", "CarTerrain.mountain" ...
QString toString(TeamCarLayout layout);
QString toString(TeamCarTime time);
QString toString(CarTerrain terrain);
// The bare member name: "desktop", "dusk", "mountain" ...
QString nameOf(TeamCarLayout layout);
QString nameOf(TeamCarTime time);
QString nameOf(CarTerrain terrain);

// desktop when the view is at least as wide as it is tall, else phone.
TeamCarLayout teamCarLayoutFor(QSizeF view);
// By the local hour: 0 to 16 day (the small hours count as day), 17 to 20
// dusk, 21 to 23 night.
TeamCarTime teamCarTimeFor(const QDateTime& local);
// The bounding rectangle of the points; an empty rectangle at the origin
// for no points.
QRectF boundsOf(const QList<QPointF>& points);

// Where the photographed plate lies in the view: view pixels per plate
// pixel, and the view position of the plate's top-left corner.
struct CarFit {
  double scale = 1;
  QPointF offset;
  // Whether the car's main screen gets an area to show the cockpit in:
  // false when the view leaves no room inside the 8 px margins (a tiny
  // window) or the main quad has no area. The frame then skips the cockpit
  // layer instead of laying it out at a negative or zero size.
  bool mainFits = true;

  // Covers the view with the plate, scaled down just enough for the main
  // screen (`main`, plate fractions) to fit with 8 px to spare, and moved so
  // the main screen stays inside those margins without opening gaps at the
  // sides. Always finite, whatever the sizes.
  static CarFit compute(QSizeF view, QSizeF plate, const QRectF& main);

  // The fit that cuts none of `instruments` (plate fractions, most important
  // first) at the window's edges: each lies wholly in the view or wholly out
  // of it, so no instrument shows as a plate cut by the window. Of those, the
  // one that shows the most important instruments, with the plate scaled up
  // from `compute`'s scale as little as possible (up to 25 %), then moved the
  // least; the main screen keeps its 8 px margins and no gap opens at the
  // sides. Where no such fit exists, `compute`'s.
  static CarFit fitInstruments(QSizeF view, QSizeF plate, const QRectF& main, const QList<QRectF>& instruments);

  // A plate point given as fractions of the plate, in view pixels.
  QPointF map(QPointF fraction, QSizeF plate) const;
  // The plate's rectangle in the view.
  QRectF plateRect(QSizeF plate) const;

  bool operator==(const CarFit&) const = default;
};

// The kind of sky for a course, from its climbing per kilometre and its
// relief: mountain from 22 m/km or 450 m, hilly from 6 m/km or 60 m, else
// flat (also without a profile). A course under 100 m counts as 100 m.
CarTerrain terrainFor(const LiveCourse& course);

}  // namespace qor
