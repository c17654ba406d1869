#pragma once

#include "app/core/rider/power_profile.h"

#include <QList>
#include <QString>

#include <optional>

// What the squad power bars show of a squad power profile: one line per
// duration with our median and the division's, on one scale. Pure, so the
// bars view only paints what these give.
namespace qor {

// One duration of the profile, in watts per kilogram.
struct PowerBarLine {
  QString label;                    // "" when absent
  std::optional<double> ours;       // the squad's median
  std::optional<double> division;   // the division's median; none without a comparison

  // Ours is drawn in the warning colour when below the division's median
  // (equal is not below).
  bool belowDivision() const { return ours && division && *ours < *division; }
  // Our value with one decimal and " w/kg", or "—" without one.
  QString valueText() const;
};

struct PowerBars {
  QList<PowerBarLine> lines;  // in the profile's order
  int divisionSample = 0;     // riders behind the division medians
  // The largest of 1.0 and every value present, ours and the division's.
  double scale = 1.0;

  // Reads the profile's "durations" (entries that are no object skipped;
  // "ours" and "division" a number or a numeric text, else none) and
  // "division_sample" (0 when absent or unreadable).
  static PowerBars of(const PowerProfile& profile);

  // Whether any duration has a division value.
  bool hasDivision() const;
  // The width of a bar for a value on a track `width` pixels wide.
  double barWidth(double value, double width) const;
  // The left edge of the 2-pixel division marker, kept on the track.
  double markerLeft(double division, double width) const;
  // The line under the bars: what the marker means, or why there is none.
  QString footnote() const;
};

}  // namespace qor
