/*
 * Searches the results once per place and gives up at the first place without a match, so a podium
 * is never partly filled. Jersey holders keep the order they come in.
 */
#include "app/core/standings/stage_podium.h"

namespace qor {

namespace {

QString jerseyLabel(const QString& jersey) {
  if (jersey == u"yellow") return QStringLiteral("Leader");
  if (jersey == u"green") return QStringLiteral("Points");
  return QStringLiteral("Mountains");
}

}  // namespace

std::optional<StagePodium> stagePodiumOf(const QList<StageResult>& results, bool byDivisionPosition,
                                         const QList<JerseyHolder>& jerseys) {
  StagePodium podium;
  for (int place = 1; place <= 3; ++place) {
    const StageResult* found = nullptr;
    for (int i = 0; i < results.size() && !found; ++i) {
      const StageResult& r = results[i];
      // By list order a place can match one row only, so a second row without a team means no
      // podium; by division position the search goes on to later rows with the same position.
      const bool atPlace = byDivisionPosition ? r.divisionPosition == place : i + 1 == place;
      if (atPlace && r.teamId) found = &r;
    }
    if (!found) return std::nullopt;
    podium.places[place - 1] = StagePodiumPlace{place, found->riderId, found->riderName, *found->teamId,
                                                found->teamName.value_or(QStringLiteral("Team"))};
  }
  for (const JerseyHolder& holder : jerseys)
    podium.jerseys.append(PodiumJersey{holder.jersey, jerseyLabel(holder.jersey), holder.displayName});
  return podium;
}

}  // namespace qor
