#include "app/features/ds_live/car/car_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

// Where an instrument's span a..b of a plate scaled to `scaled` at `offset`
// stands in a view along one axis.
enum class Along { in, out, cut };

Along along(double offset, double scaled, double a, double b, double view) {
  // The frame shows what lies half a pixel beyond its edges as inside.
  constexpr double slack = 0.5;
  const double first = a * scaled + offset;
  const double last = b * scaled + offset;
  if (first >= -slack && last <= view + slack) return Along::in;
  // Out by a whole pixel, so no sliver of its plate shows at the edge once
  // the frame rounds its rectangles.
  if (last <= -1 || first >= view + 1) return Along::out;
  return Along::cut;
}

// The whole-pixel offsets worth trying along one axis: where the plate sits
// by `compute`'s rule, the ends of the room it has, and every offset at which
// an instrument's span just comes wholly in or just leaves; none when the
// plate has no room there (the main screen cannot keep its margins).
QList<double> offsetsToTry(double view, double plate, double scale, double lo, double hi,
                           const QList<std::pair<double, double>>& spans) {
  constexpr double margin = 8;
  const double scaled = plate * scale;
  const double preferred = placeAxis(view, plate, scale, lo, hi);
  // A plate narrower than the view stays where compute puts it: moving it
  // would only open a wider gap on one side.
  if (scaled < view) return {std::round(preferred)};
  double from = std::max(view - scaled, margin - lo * scaled);
  double to = std::min(0.0, view - margin - hi * scaled);
  if (from > to + 1) return {};
  // Less than a pixel short of room: the plate sits in the middle of it.
  if (from > to) from = to = (from + to) / 2;
  QList<double> raw{preferred, from, to};
  for (const auto& [a, b] : spans) raw << -a * scaled << view - b * scaled << -1 - b * scaled << view + 1 - a * scaled;
  QList<double> out;
  for (const double o : raw) {
    // Rounded inwards, so the plate still covers the view and the main screen keeps its margins.
    const double r = std::clamp(o, from, to);
    const double whole = std::round(r) < from ? std::ceil(r) : std::round(r) > to ? std::floor(r) : std::round(r);
    if (!out.contains(whole)) out << whole;
  }
  return out;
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

CarFit CarFit::fitInstruments(QSizeF view, QSizeF plate, const QRectF& main, const QList<QRectF>& instruments) {
  const CarFit base = compute(view, plate, main);
  if (!base.mainFits || instruments.isEmpty()) return base;
  const double W = view.width(), H = view.height();
  QList<std::pair<double, double>> across, down;
  for (const QRectF& k : instruments) {
    across.append({k.left(), k.right()});
    down.append({k.top(), k.bottom()});
  }
  // Scaled up in steps of half a percent, at most a quarter: a larger plate
  // can only lose instruments, so the first step that cuts none wins unless a
  // later one keeps a more important instrument in.
  constexpr int kSteps = 50;
  constexpr double kStep = 0.005;
  struct Score {
    int cuts = 0;
    quint32 shown = 0;  // a bit per instrument kept in, the most important highest
    int step = 0;
    double moved = 0;
    bool betterThan(const Score& o) const {
      if (cuts != o.cuts) return cuts < o.cuts;
      if (shown != o.shown) return shown > o.shown;
      if (step != o.step) return step < o.step;
      return moved < o.moved;
    }
  };
  std::optional<Score> best;
  CarFit chosen = base;
  const qsizetype n = std::min<qsizetype>(instruments.size(), 31);
  for (int step = 0; step <= kSteps; ++step) {
    const double scale = base.scale * (1 + step * kStep);
    const QList<double> xs = offsetsToTry(W, plate.width(), scale, main.left(), main.right(), across);
    const QList<double> ys = offsetsToTry(H, plate.height(), scale, main.top(), main.bottom(), down);
    // No room for the main screen at this size: a larger plate has less.
    if (xs.isEmpty() || ys.isEmpty()) break;
    const double px = placeAxis(W, plate.width(), scale, main.left(), main.right());
    const double py = placeAxis(H, plate.height(), scale, main.top(), main.bottom());
    for (const double x : xs) {
      for (const double y : ys) {
        Score score;
        score.step = step;
        score.moved = std::abs(x - px) + std::abs(y - py);
        for (qsizetype i = 0; i < n; ++i) {
          const Along h = along(x, plate.width() * scale, across[i].first, across[i].second, W);
          const Along v = along(y, plate.height() * scale, down[i].first, down[i].second, H);
          if (h == Along::out || v == Along::out) continue;
          if (h == Along::in && v == Along::in)
            score.shown |= quint32(1) << (n - 1 - i);
          else
            ++score.cuts;
        }
        if (best && !score.betterThan(*best)) continue;
        best = score;
        chosen.scale = scale;
        chosen.offset = QPointF(x, y);
      }
    }
  }
  return chosen;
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
