#pragma once

#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/v2/rider_filter.h"

#include <QList>

namespace qor {

// What the rider filter reads of one directory rider: the team, location,
// category, age, ZRS, vELO and the team's ZRL line. The ZRL line is left out
// for a rider without a team, as the filter never reads it then.
RiderFilterFacts riderFilterFacts(const PelotonRiderView& rider);
QList<RiderFilterFacts> riderFilterFacts(const QList<PelotonRiderView>& riders);

}  // namespace qor
