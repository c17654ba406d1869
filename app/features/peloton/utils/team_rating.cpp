/*
 * Turns ZRS ratings into stars and averages, and combines both to order two teams.
 */
#include "app/features/peloton/utils/team_rating.h"

#include <cmath>

namespace qor {

int teamStars(std::optional<double> zrs) {
  // NaN compares false everywhere below, so it falls out as no stars.
  if (!zrs || !(*zrs > 0)) return 0;
  const double v = *zrs;
  // Tested from the top, so the first bound reached decides: 300 misses 450 and 350 and gets three
  // stars; a rating above 0 but below 150 still gets one.
  if (v >= 450) return 5;
  if (v >= 350) return 4;
  if (v >= 250) return 3;
  if (v >= 150) return 2;
  return 1;
}

double teamAverageZrs(double zrsTotal, int riderCount) {
  return riderCount > 0 ? zrsTotal / double(riderCount) : 0.0;
}

int compareTeamRating(double zrsTotalA, int riderCountA, double zrsTotalB, int riderCountB) {
  const double a = teamAverageZrs(zrsTotalA, riderCountA);
  const double b = teamAverageZrs(zrsTotalB, riderCountB);
  const int starsA = teamStars(a);
  const int starsB = teamStars(b);
  if (starsA != starsB) return starsA < starsB ? -1 : 1;
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}

}  // namespace qor
