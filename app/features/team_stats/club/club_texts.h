#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QList>
#include <QString>

#include <optional>

// The lines the club page and its sheets write from the records: the group a
// squad falls in, its gap, a move's status and summary, the WTRL link state,
// and the one check of an address before it opens as a squad's WTRL page.
namespace qor {

// "Open · 2 Yellow · 17:30 UTC", "Category B", "Division 2", "Division not set".
QString clubGroupKey(const ClubSquad& squad, ClubGrouping grouping);

// "Gap: climber" (the first empty or thin role), else "Gap: 3 places free",
// else "No gap".
QString clubSquadGapLine(const ClubSquad& squad);

// "Waiting for Felix", "Accepted · waiting for the other rider", "Done", ...
QString squadMoveStatusLabel(const SquadMove& move);
// "Move to B from round 3", "Loan to A in rounds 1, 2", "Swap with Lee: to B".
QString squadMoveSummary(const SquadMove& move);
// Staff may still take a proposal back: it waits for the rider, or it was
// accepted and has not been applied yet.
bool squadMoveWithdrawable(const SquadMove& move);

// "Not linked to a WTRL team", "WTRL team linked by hand", ...
QString wtrlLinkLine(WtrlLinkStatus status);

// How many riders hold a staff label (one rider may hold several).
int distinctStaffRiders(const QList<StaffEntry>& staff);

// The address to open for a squad's WTRL page: only https on WTRL's own site
// (the host alone or under "www", compared in lower case) with no user part;
// nothing for anything else.
std::optional<QString> wtrlUri(const std::optional<QString>& text);
// WTRL's ZRL page, where a squad without a usable address is sent.
QString wtrlZrlPage();

}  // namespace qor
