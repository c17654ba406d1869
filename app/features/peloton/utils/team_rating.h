#pragma once

#include <optional>

namespace qor {

// One to five stars from a ZRS rating; 0 for no rating or one not above 0.
// Each band includes its lower bound (450 is five stars, 449.9 four).
int teamStars(std::optional<double> zrs);

// A team's average ZRS: the total over its roster count (riders without a
// ZRS count too, so they lower it); 0 for an empty roster.
double teamAverageZrs(double zrsTotal, int riderCount);

// Orders two teams by rating, the lower-rated first: the stars of their
// averages decide, then the averages themselves. A caller that wants the best
// team first passes the second team as A.
int compareTeamRating(double zrsTotalA, int riderCountA, double zrsTotalB, int riderCountB);

}  // namespace qor
