#pragma once

#include "app/core/stages/stage_profile.h"

#include <QColor>
#include <QFont>
#include <QSizeF>

#include <optional>

class QPainter;

namespace qor::broadcast {

// The opener's elevation painter: the profile's area and line drawn from the
// left up to `progress`, lap lines, the baseline and, with labels, the
// distance scale, the highest altitude and the sprint, climb and finish
// marks as the line reaches them. Nothing is drawn for fewer than two points
// or a course without length.
struct ProfilePainter {
  StageProfile profile;
  double progress = 1;
  QColor color;
  QFont labelFont;
  bool withLabels = false;
  bool thin = false;
  std::optional<double> lo;
  std::optional<double> hi;

  void paint(QPainter& p, QSizeF size) const;

  // The course length the x axis spans: the total distance, else the last
  // point's distance; 0 when neither is above 0.
  static double spanKm(const StageProfile& profile);
  static double minM(const StageProfile& profile);
  static double maxM(const StageProfile& profile);
  // The altitude of the line at a distance (linear between its points).
  static double altitudeAt(const StageProfile& profile, double km);
};

}  // namespace qor::broadcast
