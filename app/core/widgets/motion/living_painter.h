#pragma once

#include <QColor>
#include <QSizeF>

#include <array>

class QDate;
class QPainter;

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

  void paint(QPainter& painter, const QSizeF& size, double sceneSeconds) const;

  bool operator==(const LivingPainter&) const = default;
};

}  // namespace qor
