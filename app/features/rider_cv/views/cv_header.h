#pragma once

#include "app/core/rider/rider_cv.h"

class QWidget;

namespace qor {

// The CV's header card ["cv-header"]: the avatar (opening the person menu,
// nothing on one's own CV), the name ["cv-name"], the current team
// ["cv-team"] or "No team right now", the pills (specialty, category
// ["cv-category"], vELO ["cv-velo"], location, "Rider since"), the private
// power line ["cv-power"] and the five totals ["cv-totals"].
QWidget* cvHeader(const RiderCv& cv);

// The headline strip ["cv-headline"] of big numbers: league seasons, races,
// the best finish (when there is one) and trophies ["cv-headline-<id>"].
QWidget* cvHeadline(const RiderCv& cv);

}  // namespace qor
