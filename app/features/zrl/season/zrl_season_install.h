#pragma once

namespace qor {

class FeatureRegistry;
struct ZrlCalendarPieces;

// The ZRL season page ("ZrlSeasonScreen" at "/zrl/season") and the season
// parts the calendar's "Season" view places, filled into `calendar`: the
// season body, the read of where a pasted season starts and the schedule
// paste sheet.
void installZrlSeasonPieces(FeatureRegistry& registry, ZrlCalendarPieces& calendar);

}  // namespace qor
