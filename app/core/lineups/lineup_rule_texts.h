#pragma once

#include <QString>

#include <optional>

namespace qor {

struct LineupSummary;

// What happened to a locked line-up at its deadline; nothing unless the
// summary is locked and something is worth saying (`staff` adds the starters
// of a submitted line-up who cannot race now or are gone).
std::optional<QString> lockedRuleText(const LineupSummary& summary, bool staff = true);

// The clause that says what the deadline does to a line-up not submitted.
QString unsubmittedRule(bool autoLineup, bool draftExists);

}  // namespace qor
