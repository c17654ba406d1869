#pragma once

#include <QString>

namespace qor {

// One point of an elevation line: distance from the race start (the lead-in
// included) and altitude. Approximated lines are relative to 0 m.
struct ProfilePoint {
  double km = 0;
  double m = 0;

  // "(km, m)", each number in its shortest round-trip form.
  QString toString() const;
  bool operator==(const ProfilePoint&) const = default;
};

}  // namespace qor
