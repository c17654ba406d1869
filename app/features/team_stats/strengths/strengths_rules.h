#pragma once

#include "app/features/team_stats/models/power_bars.h"
#include "app/features/team_stats/models/team_stats_models.h"

#include <QList>
#include <QString>

#include <optional>

// The words of the strengths page: how a squad's power compares with its
// division, how each rider's category sits against the squad's, the ages and
// the radar's extremes. Pure: the year is passed in.
namespace qor {

// ---- power ----

// The sharing counts of a squad power profile ("sharing" and "of", 0 when absent).
struct PowerSharing {
  int sharing = 0;
  int of = 0;
};
PowerSharing powerSharingOf(const PowerProfile& profile);

// "Above the division median everywhere" when ours reaches the division's at
// every duration (a duration missing either value counts against it),
// "Below the division median" when at none, else "Above the division at "
// and the labels of the durations where it does.
QString powerVerdict(const PowerBars& bars);

// The power section's summary line: "Not available" without a profile,
// "No rider shares power data yet", or "<verdict> · <n> of <m> riders share
// data" ("No comparison yet" in place of the verdict without division values).
QString powerSummary(const std::optional<PowerProfile>& profile);

// ---- categories ----

// A rider category r against the squad category q on the ladder D, C, B, A,
// A+: "unknown", "fits", "is <r> and can ride up", "is <r>, two categories
// below" or "is <r>: above the category limit".
QString categoryHint(const QString& rider, const QString& squad);

// The category section's summary line for the riders in overview order.
QString categorySummary(const QList<CoverageRider>& riders, const std::optional<QString>& squadCategory);

// What a rider's row says after the name: "unknown", "<category> · <hint>"
// against a squad category, else the category alone.
QString categoryRowText(const CoverageRider& rider, const std::optional<QString>& squadCategory);

// ---- ages ----

struct RiderAge {
  CoverageRider rider;
  int age = 0;
};
// The riders with a birth year and their age in `year`, youngest first
// (equal ages keep the overview's order).
QList<RiderAge> riderAges(const QList<CoverageRider>& riders, int year);
// "No birth years known yet" or "Average 24.5 · 2 riders under 25 with high potential".
QString ageSummary(const TeamStatsOverview& overview, int year);

// ---- radar ----

// "sprint", "climbing", ... in the order of RiderAttributes::values.
const QStringList& radarAxisNames();
// "Appears with rated riders" or "Weakest: sprint 41 · strongest: climbing 77"
// (the first axis holding the lowest and the highest rating).
QString radarSummary(const std::optional<RiderAttributes>& radar);

}  // namespace qor
