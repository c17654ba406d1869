#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QString>

#include <optional>

// The words of the recruiting page: idea titles, the pills over the ideas,
// the line under an idea's title, a section's summary and a candidate's
// facts and pool. Pure functions of the records.
namespace qor {

// "You lack a climber for the hilly rounds", "A second domestique", ...
QString recruitIdeaTitle(SquadRole role);

// "On your watchlist" ("watchlist"), "In your club" ("club"), "Looking for a
// team" ("looking"); any other pool is a free agent.
QString recruitPoolLabel(const QString& pool);

// "1 open place", "3 open places".
QString openPlacesText(int places);

// "<shade> · <time> UTC ± 2 h", "League" standing in for a squad without a shade.
QString leagueTimePillText(const std::optional<Squad>& squad, const QString& leagueTime);

// "4 riders match: category B, Open, free at 19:00 UTC on Tuesdays." (the
// squad's facts only where they are known; without any, "4 riders match.").
QString recruitMatchLine(int matches, const std::optional<Squad>& squad, const std::optional<QString>& leagueTime);

// "3 match · 1 in your club · 2 on your watchlist": the club and watchlist
// parts only when above 0.
QString recruitIdeaSummary(const RecruitIdea& idea);

// "Sprinter · Cat B · can ride up · Europe/Paris · fits the race time", with
// only the facts the candidate has; empty when there are none.
QString recruitFactsLine(const RecruitCandidate& candidate);

// The label of the candidate's specialty when it is one of the stored words.
std::optional<QString> recruitSpecialtyLabel(const RecruitCandidate& candidate);

}  // namespace qor
