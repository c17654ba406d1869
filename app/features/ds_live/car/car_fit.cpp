#include "app/features/ds_live/car/car_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qor {
namespace {

// The plate's offset along one axis: centred, then moved so the main
// screen's edges keep `margin` pixels inside the view; clamped so the plate
// leaves no gap when it spans the view.
double placeAxis(double view, double plate, double scale, double lo, double hi) {
  constexpr double margin = 8;
  const double scaled = plate * scale;
  const double centred = (view - scaled) / 2;
  double offset = centred;
  const double first = lo * scaled + centred;
  if (first < margin) offset += margin - first;
  const double last = hi * scaled + centred;
  if (last > view - margin) offset -= last - (view - margin);
  if (scaled >= view) offset = std::clamp(offset, view - scaled, 0.0);
  return offset;
}

}  // namespace

QString nameOf(TeamCarLayout layout) {
  return layout == TeamCarLayout::desktop ? QStringLiteral("desktop") : QStringLiteral("phone");
}

QString nameOf(TeamCarTime time) {
  switch (time) {
    case TeamCarTime::day:
      return QStringLiteral("day");
    case TeamCarTime::dusk:
      return QStringLiteral("dusk");
    case TeamCarTime::night:
      return QStringLiteral("night");
  }
  return {};
}

QString nameOf(CarTerrain terrain) {
  switch (terrain) {
    case CarTerrain::flat:
      return QStringLiteral("flat");
    case CarTerrain::hilly:
      return QStringLiteral("hilly");
    case CarTerrain::mountain:
      return QStringLiteral("mountain");
  }
  return {};
}

QString toString(TeamCarLayout layout) {
  return QStringLiteral("TeamCarLayout.") + nameOf(layout);
}

QString toString(TeamCarTime time) {
  return QStringLiteral("TeamCarTime.") + nameOf(time);
}

QString toString(CarTerrain terrain) {
  return QStringLiteral("CarTerrain.") + nameOf(terrain);
}

TeamCarLayout teamCarLayoutFor(QSizeF view) {
  return view.width() >= view.height() ? TeamCarLayout::desktop : TeamCarLayout::phone;
}

TeamCarTime teamCarTimeFor(const QDateTime& local) {
  const int hour = local.time().hour();
  if (hour >= 21) return TeamCarTime::night;
  if (hour >= 17) return TeamCarTime::dusk;
  return TeamCarTime::day;
}

QRectF boundsOf(const QList<QPointF>& points) {
  if (points.isEmpty()) return {};
  double l = points.first().x(), r = l, t = points.first().y(), b = t;
  for (const QPointF& p : points) {
    l = std::min(l, p.x());
    r = std::max(r, p.x());
    t = std::min(t, p.y());
    b = std::max(b, p.y());
  }
  return QRectF(QPointF(l, t), QPointF(r, b));
}

CarFit CarFit::compute(QSizeF view, QSizeF plate, const QRectF& main) {
  constexpr double minScale = 0.01;
  const double W = view.width(), H = view.height();
  const double w = plate.width(), h = plate.height();
  CarFit fit;
  if (!(w > 0) || !(h > 0)) {
    // No plate to place: nothing of the car shows, so neither does its screen.
    fit.scale = minScale;
    fit.offset = QPointF(0, 0);
    fit.mainFits = false;
    return fit;
  }
  const double l = main.left(), t = main.top(), r = main.right(), b = main.bottom();
  const double mainW = (r - l) * w;
  const double mainH = (b - t) * h;
  const double cover = std::max(W / w, H / h);
  // A main quad without width or height sets no limit of its own; the view's
  // room inside the margins only limits a quad that has extent.
  const double inf = std::numeric_limits<double>::infinity();
  const double fitW = mainW > 0 ? (W - 16) / mainW : inf;
  const double fitH = mainH > 0 ? (H - 16) / mainH : inf;
  const double fitMain = std::min(fitW, fitH);
  double scale = cover;
  if (cover > fitMain) scale = std::max(fitMain, minScale);
  fit.scale = scale;
  fit.offset = QPointF(placeAxis(W, w, scale, l, r), placeAxis(H, h, scale, t, b));
  fit.mainFits = mainW > 0 && mainH > 0 && W > 16 && H > 16;
  return fit;
}

QPointF CarFit::map(QPointF fraction, QSizeF plate) const {
  return offset + QPointF(fraction.x() * plate.width() * scale, fraction.y() * plate.height() * scale);
}

QRectF CarFit::plateRect(QSizeF plate) const {
  return QRectF(offset, QSizeF(plate.width() * scale, plate.height() * scale));
}

CarTerrain terrainFor(const LiveCourse& course) {
  const QList<double>& e = course.elevations;
  if (e.size() < 2) return CarTerrain::flat;
  double climb = 0;
  for (qsizetype i = 1; i < e.size(); ++i) climb += std::max(0.0, e[i] - e[i - 1]);
  const auto [lo, hi] = std::minmax_element(e.begin(), e.end());
  const double relief = *hi - *lo;
  const double perKm = climb / std::max(course.lengthM / 1000, 0.1);
  if (perKm >= 22 || relief >= 450) return CarTerrain::mountain;
  if (perKm >= 6 || relief >= 60) return CarTerrain::hilly;
  return CarTerrain::flat;
}

}  // namespace qor
