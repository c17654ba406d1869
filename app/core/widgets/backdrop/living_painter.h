#pragma once

#include <QColor>
#include <QSizeF>

#include <array>

class QDate;
class QPainter;
class QRegion;

namespace qor {

// The season of the living background, by month.
enum class QorBackdropSeason { spring, summer, autumn, winter };

// Months 3-5 spring, 6-8 summer, 9-11 autumn, the others winter.
QorBackdropSeason qorBackdropSeasonFromDate(const QDate& date);

// Paints the living background's scene at a scene time: soft glows, hills
// on the horizon, a road that meanders over a rolling elevation profile
// with dashes flowing towards the viewer, seasonal particles and a
// vignette. Pure: the same fields and time paint the same picture.
struct LivingPainter {
  QColor accent;
  QColor background;
  bool dark = true;
  QorBackdropSeason season = QorBackdropSeason::spring;

  // The rolling elevation profile the road runs over.
  static const std::array<double, 18>& profile();
  // The profile's smooth value at a position, in −0.5..0.5, repeating every 17.
  static double elevation(double position);
  // How many particles the season paints.
  static int particleCount(QorBackdropSeason season);

  // The whole scene: paintScenery, then paintMotion.
  void paint(QPainter& painter, const QSizeF& size, double sceneSeconds) const;
  // The glows alone at a scene time, laid over what the painter holds as
  // they are over the base: soft enough to be drawn small and scaled up.
  void paintGlows(QPainter& painter, const QSizeF& size, double sceneSeconds) const;
  // The layers that barely move (base, glows, hills, sky, summer's band and
  // ground) and the vignette over the whole scene: the glows drift about a
  // pixel a second, the hills less, so the living background keeps them in
  // an image and draws them again only now and then (LivingScene).
  // With an `area` only that region is painted, in bands of a few rows: the
  // raster engine hands a fill of 96 rows or more to its thread pool, whose
  // waking and parking cost more than the fill itself.
  void paintScenery(QPainter& painter, const QSizeF& size, double sceneSeconds, const QRegion* area = nullptr) const;
  // The layers that move (road, centre dashes, particles) and the haze over
  // the far road, painted over the scenery as the vignette leaves them. With
  // an `area` (the region being painted), what lies wholly outside it is left
  // out rather than drawn and clipped away.
  void paintMotion(QPainter& painter, const QSizeF& size, double sceneSeconds, const QRegion* area = nullptr) const;
  // Where the moving layers at `to` can differ from those at `from`: along
  // the road's edges (the space each edge swept), around the dashes and the
  // particles of both times. Outside it paintMotion leaves the same pixels.
  // The tiles wholly inside `hidden` (a part the caller does not repaint)
  // may be left out of it.
  QRegion motionChange(const QSizeF& size, double from, double to, const QRegion* hidden = nullptr) const;

  bool operator==(const LivingPainter&) const = default;
};

}  // namespace qor
