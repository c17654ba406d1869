#pragma once

#include "app/features/team_stats/overview/overview_load.h"
#include "app/features/team_stats/views/team_stats_frame.h"

#include <QList>
#include <QString>

class QWidget;

// The parts of the team stats overview, each built from the loaded data and
// keeping no state: the badge row, the team shape card and the summary
// cards. A card or action opens its page on top of the overview, on the same
// squad, and is left out while that page is not built.
namespace qor {

// The squad's badge (without league code) when it has one, the roster meter
// and "· 5 race each Tuesday" for a squad, and where the figures come from
// ["team-stats-badges"].
QWidget* overviewBadgeRow(const TeamStatsOverview& overview);

// The team shape card ["team-stats-hero"]: the caption, then either the
// squad's verdict ["team-stats-verdict"], its detail, the strong and gap
// chips and, for staff with riders who fit, "See N riders who fit"
// ["team-stats-see-fit"], beside or above the radar; or, while the shape is
// unknown, the no-shape heading ["team-stats-no-shape"] and the riders.
QWidget* teamShapeCard(const TeamStatsScope& scope, const OverviewData& data, bool compact);

// The summary cards in order: strengths, recruiting (staff), attendance and
// standings (a chosen squad) ["team-stats-card-<name>"], each showing two
// figures on a compact window and three otherwise.
QList<QWidget*> overviewSummaryCards(const TeamStatsScope& scope, const OverviewData& data, bool compact, int year);

}  // namespace qor
