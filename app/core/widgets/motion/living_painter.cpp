/*
 * Draws an animated landscape from a time value alone, back to front: background, glows, hills,
 * sky, ground, road, haze, particles and vignette. Nothing is kept between frames; the movement
 * comes from sines of the time and from wrapped offsets, and the apparent randomness from a hash
 * of the particle's index. The season picks a tint, a strength and a particle set from one table.
 * Positions are fractions of the width and height, so the scene scales with its area, while
 * strokes and particles keep fixed sizes.
 */
#include "app/core/widgets/motion/living_painter.h"

#include <QDate>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qor {

namespace {

// The tint and its base strength for hills and sky, then the particles: how many, and how far they
// fall and drift per second as a fraction of the height and width. Winter's 0.04 means 25 seconds
// from top to bottom at speed factor 1.
struct SeasonLook {
  QRgb color;
  double alpha;
  int count;
  double fall;
  double drift;
};

SeasonLook lookOf(QorBackdropSeason s) {
  switch (s) {
    case QorBackdropSeason::spring:
      return {0xFF6FBF73, 0.15, 24, 0.012, 0.018};
    case QorBackdropSeason::summer:
      return {0xFFE0B25A, 0.09, 0, 0, 0};
    case QorBackdropSeason::autumn:
      return {0xFFC8742B, 0.19, 16, 0.03, 0.012};
    case QorBackdropSeason::winter:
      return {0xFFA9CCF2, 0.17, 60, 0.04, 0.006};
  }
  return {0xFFE0B25A, 0.09, 0, 0, 0};
}

QColor withAlpha(QColor c, double alpha) {
  c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
  return c;
}

// Greys have no hue and Qt reports -1 for them, which is taken as 0. The sum wraps round the
// circle: 350 shifted by 28 gives 18, and a shift of 328 is the same as 32 backwards.
QColor hueShifted(const QColor& c, int degrees) {
  QColor hsl = c.toHsl();
  const int hue = hsl.hslHue() < 0 ? 0 : hsl.hslHue();
  return QColor::fromHslF(float(((hue + degrees) % 360) / 360.0), hsl.hslSaturationF(), hsl.lightnessF()).toRgb();
}

// The fractional part of a large multiple of a sine: scattered values from 0 up to 1 that are the
// same for the same input, so a particle keeps its traits from frame to frame.
double hash(double v) {
  const double x = std::sin(v) * 43758.5453;
  return x - std::floor(x);
}

// Uses floor rather than truncation, so negative values wrap upwards too: -0.25 becomes 0.75.
double fmod1(double v) {
  return v - std::floor(v);
}

}  // namespace

QorBackdropSeason qorBackdropSeasonFromDate(const QDate& date) {
  const int m = date.month();
  if (m >= 3 && m <= 5) return QorBackdropSeason::spring;
  if (m >= 6 && m <= 8) return QorBackdropSeason::summer;
  if (m >= 9 && m <= 11) return QorBackdropSeason::autumn;
  return QorBackdropSeason::winter;
}

const std::array<double, 18>& LivingPainter::profile() {
  static const std::array<double, 18> p{0.3,  0.34, 0.42, 0.55, 0.5,  0.38, 0.33, 0.4,  0.58,
                                        0.72, 0.66, 0.52, 0.44, 0.47, 0.6,  0.48, 0.36, 0.31};
  return p;
}

double LivingPainter::elevation(double position) {
  const auto& p = profile();
  const double lo = *std::min_element(p.begin(), p.end());
  const double hi = *std::max_element(p.begin(), p.end());
  const double range = hi - lo == 0 ? 1 : hi - lo;
  double v = std::fmod(position, 17.0);
  if (v < 0) v += 17.0;
  // Eighteen points make 17 segments, so the index stops at 16 and i + 1 stays inside the array.
  // The clamp matters when a tiny negative position plus 17 rounds to exactly 17.
  const int i = std::clamp(int(std::floor(v)), 0, 16);
  const double f = v - i;
  // Eases between neighbouring points with zero slope at each, so there are no kinks. The result
  // is scaled by the profile's own range: the low point 0.3 gives -0.5 and the peak 0.72 gives
  // 0.5.
  return (p[i] + (p[i + 1] - p[i]) * f * f * (3 - 2 * f) - lo) / range - 0.5;
}

int LivingPainter::particleCount(QorBackdropSeason season) {
  return lookOf(season).count;
}

void LivingPainter::paint(QPainter& p, const QSizeF& size, double T) const {
  const double W = size.width(), H = size.height();
  if (W <= 0 || H <= 0) return;
  const SeasonLook look = lookOf(season);
  const QColor seasonColor = QColor::fromRgba(look.color);
  const double s = 0.3 * T;
  const double hz = 0.33 * H;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);

  // Base.
  p.fillRect(QRectF(0, 0, W, H), background);

  // Glows.
  const double radius = std::max(0.8 * std::min(W, H), 0.45 * std::max(W, H));
  const QColor glowColors[] = {accent, hueShifted(accent, 28), hueShifted(accent, 328)};
  // Adding light makes the glows shine on a dark background; on a light one it would run into
  // white, so they are blended there.
  p.setCompositionMode(dark ? QPainter::CompositionMode_Plus : QPainter::CompositionMode_SourceOver);
  for (int i = 0; i < 3; ++i) {
    const double e = 2.1 * i;
    const QPointF centre((0.5 + 0.38 * std::sin(0.045 * T + e)) * W, (0.5 + 0.34 * std::cos(1.3 * e + 0.037 * T)) * H);
    QRadialGradient g(centre, radius);
    g.setColorAt(0, withAlpha(glowColors[i], dark ? 0.16 : 0.2));
    g.setColorAt(1, withAlpha(glowColors[i], 0));
    p.fillRect(QRectF(0, 0, W, H), g);
  }
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);

  // Hills.
  QPainterPath hills;
  hills.moveTo(0, hz + 2);
  // Running up to 8 past the width makes the last sample reach the right edge even when the width
  // is no multiple of 8.
  for (double x = 0; x <= W + 8; x += 8) {
    const double k = 6 * x / W + 0.05 * s;
    hills.lineTo(x, hz - 0.03 * H * (0.5 * std::sin(k) * std::cos(0.43 * k + 1) + 0.5) - 2);
  }
  hills.lineTo(W, hz + 2);
  hills.closeSubpath();
  p.fillPath(hills, withAlpha(accent, dark ? 0.08 : 0.1));
  p.fillPath(hills, withAlpha(seasonColor, look.alpha * (dark ? 1 : 1.3)));

  // Sky.
  QLinearGradient sky(0, 0, 0, hz);
  sky.setColorAt(0, withAlpha(seasonColor, 0));
  sky.setColorAt(1, withAlpha(seasonColor, look.alpha * (dark ? 0.9 : 0.7)));
  p.fillRect(QRectF(0, 0, W, hz), sky);

  // Summer's sunset band.
  if (season == QorBackdropSeason::summer) {
    const double g = 0.28 * H;
    QLinearGradient band(0, hz - g, 0, hz + 0.4 * g);
    const QColor sun = QColor::fromRgba(0xFFFFB35C);
    band.setColorAt(0, withAlpha(sun, 0));
    // The band is 1.4 * g high, so 0.7 of it lies 0.98 * g below its top: the brightest line sits
    // just above the horizon.
    band.setColorAt(0.7, withAlpha(sun, dark ? 0.24 : 0.28));
    band.setColorAt(1, withAlpha(sun, 0));
    p.fillRect(QRectF(0, hz - g, W, 1.4 * g), band);
  }

  // Ground.
  const QRectF ground(0, hz, W, H - hz);
  p.fillRect(ground, withAlpha(background, dark ? 0.35 : 0.18));

  // Road.
  p.save();
  // Rising elevation can lift the far end of the road by up to 0.05 * H above the horizon; the
  // clip hides that part.
  p.setClipRect(ground);
  // Maps t, 0 at the horizon and 1 at the bottom edge, to the road's centre. The logarithm
  // squeezes distance as perspective does, and the (1 - t) factors fade out sway and elevation, so
  // the near end always rests at the middle of the bottom edge.
  auto roadPoint = [&](double t, double* halfWidth) {
    const double b = std::log(1 / (0.06 + t) + 1);
    const double e = elevation(b * 1.6 + 0.35 * s);
    double x = W / 2 + (0.16 * std::sin(1.3 * b + 0.5 * s) + 0.03 * std::sin(0.15 * T)) * W * (1 - t) * (1 - t) *
                           (0.35 + 0.65 * std::sqrt(t));
    if (season == QorBackdropSeason::summer) x += 1.6 * std::sin(1.7 * T + 60 * t) * std::pow(1 - t, 4);
    const double y = hz + (H - hz) * t - e * H * 0.1 * (1 - t) * (1 - t);
    if (halfWidth) *halfWidth = 0.5 * std::min(0.9 * W, 1.2 * H) * t + 1.5;
    return QPointF(x, y);
  };
  std::vector<QPointF> left, right;
  for (int i = 0; i <= 80; ++i) {
    // The power packs samples towards the horizon, where the road bends most on screen: the middle
    // sample, 40 of 80, lies at t = 0.29.
    const double t = i == 80 ? 1.0 : std::pow(i / 80.0, 1.8);
    double hw = 0;
    const QPointF c = roadPoint(t, &hw);
    left.emplace_back(c.x() - hw, c.y());
    right.emplace_back(c.x() + hw, c.y());
  }
  QPolygonF surface;
  for (const QPointF& pt : left) surface << pt;
  // The right edge is added backwards so that the outline runs round the road instead of crossing
  // itself.
  for (auto it = right.rbegin(); it != right.rend(); ++it) surface << *it;
  const double c = dark ? 1 : 0.9;
  QLinearGradient roadFill(0, hz, 0, H);
  roadFill.setColorAt(0, withAlpha(accent, 0.05 * c));
  roadFill.setColorAt(1, withAlpha(accent, 0.12 * c));
  p.setPen(Qt::NoPen);
  p.setBrush(roadFill);
  p.drawPolygon(surface);
  p.setBrush(Qt::NoBrush);
  for (const auto* edge : {&left, &right}) {
    QPainterPath path;
    path.moveTo(edge->front());
    for (size_t i = 1; i < edge->size(); ++i) path.lineTo((*edge)[i]);
    // A soft glow: Qt has no blur for strokes, so wider faint strokes stand in for it.
    for (double width : {5.0, 9.0, 14.0}) {
      p.strokePath(path, QPen(withAlpha(accent, 0.07 * 5.0 / width), width, Qt::SolidLine, Qt::RoundCap));
    }
    p.strokePath(path, QPen(withAlpha(accent, dark ? 0.22 : 0.3), 1.2));
    if (season == QorBackdropSeason::winter) {
      p.strokePath(path, QPen(withAlpha(QColor::fromRgba(dark ? 0xFFDCEBFF : 0xFF8FB4E0), 0.16), 3));
    }
  }
  // Centre dashes.
  const double uNear = 1 / 1.06, uFar = 1 / 0.06;
  for (int k = int(std::floor((uNear + s) / 0.45)) - 1; k <= (uFar + s) / 0.45; ++k) {
    const double u1 = std::clamp(0.45 * k - s, uNear, uFar);
    const double u2 = std::clamp(0.45 * k + 0.225 - s, uNear, uFar);
    // Dashes cut away by the clamp are skipped. At s = 0, k = 1 spans 0.45 to 0.675, wholly before
    // uNear at 0.943, and vanishes; k = 2 spans 0.9 to 1.125 and is drawn from 0.943.
    if (u2 - u1 < 0.000001) continue;
    const double t1 = 1 / u1 - 0.06, t2 = 1 / u2 - 0.06;
    QPen pen(withAlpha(accent, (dark ? 0.34 : 0.42) * (0.7 * t2 + 0.3)), 4.5 * t2 + 0.6);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    QPointF prev = roadPoint(t1, nullptr);
    for (int j = 1; j <= 3; ++j) {
      // Three short pieces let a long near dash follow the road's curve.
      const QPointF next = roadPoint(t1 + (t2 - t1) * j / 3.0, nullptr);
      p.drawLine(prev, next);
      prev = next;
    }
  }
  p.restore();

  // Haze.
  QLinearGradient haze(0, hz, 0, hz + 0.3 * (H - hz));
  haze.setColorAt(0, withAlpha(background, 0.55));
  haze.setColorAt(0.35, withAlpha(seasonColor, 0.06));
  haze.setColorAt(1, withAlpha(background, 0));
  p.fillRect(QRectF(0, hz, W, 0.3 * (H - hz)), haze);

  // Particles.
  p.setPen(Qt::NoPen);
  for (int n = 0; n < look.count; ++n) {
    const double m = 12.9898 * n;
    const double speed = 0.6 + 0.8 * hash(m + 234.699);
    // Wrapping brings a particle that leaves the bottom back in at the top. The different offsets
    // given to the hash keep speed, position and size unrelated to one another.
    const double y = fmod1(hash(m + 78.233) + look.fall * T * speed) * H;
    const double x = fmod1(hash(m + 156.466) + look.drift * T * speed) * W + 10 * std::sin(0.3 * T + n);
    const double r = hash(m + 312.932);
    switch (season) {
      case QorBackdropSeason::spring:
        p.setBrush(withAlpha(QColor::fromRgba(dark ? 0xFFFFD9E6 : 0xFFE59AB5), 0.6));
        p.drawEllipse(QPointF(x, y), 1.6 + 1.6 * r, 1.6 + 1.6 * r);
        break;
      case QorBackdropSeason::winter: {
        const double rad = 1.2 + 1.7 * r;
        p.setBrush(withAlpha(dark ? QColor(Qt::white) : QColor::fromRgba(0xFF9DBCE0), dark ? 0.75 : 0.85));
        p.drawEllipse(QPointF(x, y), rad, rad);
        break;
      }
      case QorBackdropSeason::autumn:
        p.save();
        p.translate(x, y);
        p.rotate((0.4 * T * speed + n) * 180.0 / M_PI);
        p.setBrush(withAlpha(QColor::fromRgba(n % 2 ? 0xFFB5472A : 0xFFD9822B), 0.68));
        p.drawRoundedRect(QRectF(-4.5, -2.6, 9, 5.2), 2.6, 2.6);
        p.restore();
        break;
      case QorBackdropSeason::summer:
        break;
    }
  }

  // Vignette.
  QLinearGradient vignette(0, 0, 0, H);
  vignette.setColorAt(0, withAlpha(background, 0));
  vignette.setColorAt(1, withAlpha(background, dark ? 0.35 : 0.25));
  p.fillRect(QRectF(0, 0, W, H), vignette);
  p.restore();
}

}  // namespace qor
