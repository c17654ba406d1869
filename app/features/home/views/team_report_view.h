#pragma once

#include "app/core/league/records/home_summary.h"
#include "app/features/home/models/home_board_model.h"

#include <QList>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace qor {

// What the team report shows: the team read from the summary (none: no
// team), its treasury, the table and its season, the board's rules for the
// team's division, and whether the first read is still running or failed.
struct TeamReportState {
  std::optional<TeamSummary> team;
  std::optional<qint64> treasury;  // only with a team
  QList<TeamStandingRow> table;
  std::optional<LeagueSeason> season;
  std::optional<DivisionRules> rules;
  bool loading = true;
  std::exception_ptr error;  // the last read failed while no team was known
};

// The report's content: the 44 px header (with "My Team" and "Standings"
// once a team is known), then the skeleton, the no-team line, the error row
// with "Retry", or the press line, the body and the standings panel (stacked
// in a compact window, else side by side with the panel 240 px wide). The
// table's rows enter one after another only when `animateTable`.
QWidget* teamReportView(const TeamReportState& state, bool compact, std::function<void()> retry,
                        bool animateTable = true);

// The monogram, name, stat blocks and eligible divisions of a known team.
QWidget* teamReportBody(const TeamReportState& state);
// The standings title and the table's top five of a known team.
QWidget* teamReportStandingsPanel(const TeamReportState& state, bool animateTable = true);

}  // namespace qor
