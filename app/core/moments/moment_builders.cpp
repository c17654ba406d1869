/*
 * Fills in big-moment requests for a team welcome and a season report from plain team and season
 * values. Each builder sets what the moment shows, where its task leads, and the label and route
 * for the away digest, then returns the request to the caller. The once-key is made from the ids
 * of the team and, for a report, the season.
 */
#include "app/core/moments/moment_builders.h"

#include "app/core/moments/qor_moment_heroes.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/utils/season_objective.h"

#include <QStringList>

#include <algorithm>

namespace qor {

QorBigMomentRequest welcomeMoment(const QString& teamId, const QString& teamName, WelcomeMomentOptions options) {
  QorBigMomentRequest r;
  r.spec = options.founding ? moment::foundingRider : moment::welcome;
  // Taken from welcome even when the spec is foundingRider; this is what makes both variants share
  // a key.
  r.onceKey = moment::welcome.onceKey(teamId);
  r.title = QStringLiteral("Welcome to ") + teamName;
  QStringList parts;
  if (options.competition) parts.append(*options.competition);
  // 1 gives "1 season"; any other number, 0 included, gives "seasons".
  if (options.seasons)
    parts.append(QString::number(*options.seasons) +
                 (*options.seasons == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons")));
  // With neither competition nor seasons the subtitle is left as the request's default.
  if (!parts.isEmpty()) r.subtitle = parts.join(QStringLiteral(" · "));
  r.eyebrow = QStringLiteral("New team");
  if (options.founding) r.stamp = QStringLiteral("Founding rider");
  r.hero = QorMomentHeroes::welcome(teamId, teamName);
  r.taskLabel = QStringLiteral("See your team");
  r.taskRoute = QStringLiteral("/my-team");
  r.awayLabel = QStringLiteral("Welcome to ") + teamName;
  r.awayRoute = QStringLiteral("/my-team");
  r.heroTeamId = teamId;
  r.heroTeamName = teamName;
  return r;
}

QorBigMomentRequest seasonReportMoment(const QString& seasonId, const QString& seasonLabel,
                                       const QList<SeasonObjective>& objectives, const QString& teamId,
                                       const QString& teamName) {
  // Two achieved out of three reads "2 of 3 objectives met"; an empty list reads "0 of 0
  // objectives met". The subtitle and the away label share this text.
  const auto met = std::count_if(objectives.cbegin(), objectives.cend(), [](const auto& o) { return o.achieved; });
  const QString score = QString::number(met) + QStringLiteral(" of ") + QString::number(objectives.size()) +
                        QStringLiteral(" objectives met");
  QorBigMomentRequest r;
  r.spec = moment::seasonReport;
  // Both ids are needed: the same team in another season, or another team in the same season, is a
  // separate moment.
  r.onceKey = moment::seasonReport.onceKey(teamId + QStringLiteral(":") + seasonId);
  r.title = seasonLabel + QStringLiteral(" · season report");
  r.subtitle = teamName + QStringLiteral(" · ") + score;
  r.eyebrow = QStringLiteral("Season report");
  r.hero = QorMomentHeroes::seasonReport(objectives);
  r.taskLabel = QStringLiteral("See My Team");
  r.taskRoute = QStringLiteral("/my-team");
  r.awayLabel = seasonLabel + QStringLiteral(" report: ") + score;
  r.awayRoute = QStringLiteral("/my-team");
  return r;
}

}  // namespace qor
