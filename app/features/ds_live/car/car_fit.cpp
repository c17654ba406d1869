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

// The offsets along one axis at which the span lo..hi of a plate scaled to
// `scaled` lies within `from`..`to` of a view.
std::pair<double, double> offsetsFor(double scaled, double lo, double hi, double from, double to) {
  return {from - lo * scaled, to - hi * scaled};
}

// One axis of keepInView.
double keepAxis(double offset, double view, double scaled, std::pair<double, double> main,
                const QList<std::pair<double, double>>& kept) {
  constexpr double margin = 8;
  // A plate that does not span the view stays put: moving it would open a gap.
  if (scaled < view) return offset;
  double lo = view - scaled, hi = 0;
  const auto [mainLo, mainHi] = offsetsFor(scaled, main.first, main.second, margin, view - margin);
  // A view too small for the main screen's margins moves nothing.
  if (offset < mainLo - 0.5 || offset > mainHi + 0.5) return offset;
  lo = std::max(lo, std::min(mainLo, offset));
  hi = std::min(hi, std::max(mainHi, offset));
  for (const auto& [a, b] : kept) {
    const double extent = (b - a) * scaled;
    if (extent <= 0) continue;
    const double first = a * scaled + offset;
    const double shown = std::min(first + extent, view) - std::max(first, 0.0);
    // Mostly out of view: left out. One inside already holds the plate where it keeps it in.
    if (shown < extent / 2) continue;
    const auto [kLo, kHi] = offsetsFor(scaled, a, b, 0, view);
    if (std::max(lo, kLo) > std::min(hi, kHi)) continue;
    lo = std::max(lo, kLo);
    hi = std::min(hi, kHi);
  }
  return std::clamp(offset, lo, hi);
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

CarFit CarFit::keepInView(const CarFit& fit, QSizeF view, QSizeF plate, const QRectF& main,
                          const QList<QRectF>& kept) {
  if (!fit.mainFits || !(plate.width() > 0) || !(plate.height() > 0)) return fit;
  QList<std::pair<double, double>> across, down;
  for (const QRectF& k : kept) {
    across.append({k.left(), k.right()});
    down.append({k.top(), k.bottom()});
  }
  CarFit out = fit;
  out.offset = QPointF(keepAxis(fit.offset.x(), view.width(), plate.width() * fit.scale, {main.left(), main.right()},
                                across),
                       keepAxis(fit.offset.y(), view.height(), plate.height() * fit.scale,
                                {main.top(), main.bottom()}, down));
  return out;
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
