/*
 * Turns the recruiting records into the short texts of the page and keeps no state. The lines made
 * of several facts collect the known ones in a fixed order and join them at the end, so a missing
 * fact leaves no stray separator. A category, shade or time zone that is set but empty counts as
 * missing.
 */
#include "app/features/team_stats/recruiting/recruiting_texts.h"

#include "app/core/rider/rider_specialty.h"
#include "app/features/team_stats/models/role_coverage.h"

#include <QStringList>

namespace qor {

QString recruitIdeaTitle(SquadRole role) {
  switch (role) {
    case SquadRole::climber: return QStringLiteral("You lack a climber for the hilly rounds");
    case SquadRole::sprinter: return QStringLiteral("You lack a sprinter for the flat ZRL rounds");
    case SquadRole::timeTrial: return QStringLiteral("Cover for the TTT and the Race of Truth");
    case SquadRole::puncheur: return QStringLiteral("A puncheur for the short, steep climbs");
    case SquadRole::rouleur: return QStringLiteral("A rouleur for the long pulls");
    case SquadRole::domestique: return QStringLiteral("A second domestique");
  }
  // The switch has no default label, so a compiler can warn when a new role is left out. Only a
  // value outside the cases above gets here, and it yields an empty title.
  return {};
}

QString recruitPoolLabel(const QString& pool) {
  if (pool == u"watchlist") return QStringLiteral("On your watchlist");
  if (pool == u"club") return QStringLiteral("In your club");
  if (pool == u"looking") return QStringLiteral("Looking for a team");
  return QStringLiteral("Free agent");
}

QString openPlacesText(int places) {
  // Zero takes the plural: "0 open places".
  return QString::number(places) + (places == 1 ? QStringLiteral(" open place") : QStringLiteral(" open places"));
}

QString leagueTimePillText(const std::optional<Squad>& squad, const QString& leagueTime) {
  const QString shade = squad && squad->shade && !squad->shade->isEmpty() ? *squad->shade : QStringLiteral("League");
  return shade + QStringLiteral(" · ") + leagueTime + QStringLiteral(" UTC ± 2 h");
}

QString recruitMatchLine(int matches, const std::optional<Squad>& squad, const std::optional<QString>& leagueTime) {
  QStringList facts;
  if (squad && squad->category && !squad->category->isEmpty())
    facts << QStringLiteral("category ") + *squad->category;
  if (squad) facts << (squad->isOpen() ? QStringLiteral("Open") : QStringLiteral("Womens"));
  if (leagueTime) facts << QStringLiteral("free at ") + *leagueTime + QStringLiteral(" UTC on Tuesdays");
  // One match for an Open squad without a category or race time gives "1 rider matches: Open."
  QString line = QString::number(matches) + (matches == 1 ? QStringLiteral(" rider matches") : QStringLiteral(" riders match"));
  if (!facts.isEmpty()) line += QStringLiteral(": ") + facts.join(QStringLiteral(", "));
  return line + QStringLiteral(".");
}

QString recruitIdeaSummary(const RecruitIdea& idea) {
  QString summary = QString::number(idea.matches) + QStringLiteral(" match");
  if (idea.inClub > 0) summary += QStringLiteral(" · ") + QString::number(idea.inClub) + QStringLiteral(" in your club");
  // The club count comes ready-made with the idea, while this one is counted over the listed
  // candidates, so a watched rider who matches but is not in the list is not counted.
  qsizetype watched = 0;
  for (const RecruitCandidate& c : idea.candidates)
    if (c.onWatchlist) ++watched;
  if (watched > 0) summary += QStringLiteral(" · ") + QString::number(watched) + QStringLiteral(" on your watchlist");
  return summary;
}

// A word that specialtyOf does not know gives no label, just like a missing one. It is then left
// out of the facts line and of the offer sheet, and not shown raw.
std::optional<QString> recruitSpecialtyLabel(const RecruitCandidate& candidate) {
  if (!candidate.specialty) return std::nullopt;
  const std::optional<RiderSpecialty> specialty = specialtyOf(*candidate.specialty);
  if (!specialty) return std::nullopt;
  return specialtyLabel(*specialty);
}

QString recruitFactsLine(const RecruitCandidate& candidate) {
  QStringList facts;
  if (const std::optional<QString> label = recruitSpecialtyLabel(candidate)) facts << *label;
  if (candidate.category && !candidate.category->isEmpty()) facts << QStringLiteral("Cat ") + *candidate.category;
  // Any other fit adds no words to the line.
  if (candidate.catFit && *candidate.catFit == u"ride_up") facts << QStringLiteral("can ride up");
  if (candidate.timeZone && !candidate.timeZone->isEmpty()) facts << *candidate.timeZone;
  if (candidate.fitsTime == true) facts << QStringLiteral("fits the race time");
  return facts.join(QStringLiteral(" · "));
}

}  // namespace qor
