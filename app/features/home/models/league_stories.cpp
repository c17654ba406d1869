/*
 * Writes the short news stories of the league home and picks the result rows below the podium with
 * their time gaps. leagueStories appends in a fixed order: stage winner, table leader, jersey
 * holders, then one team's move. A missing input drops the stories that depend on it, or just the
 * stage's mention in the text. leagueRestRows and leagueRestGap work on the same results, the
 * first choosing rows and the second labelling one of them.
 */
#include "app/features/home/models/league_stories.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/league_time.h"
#include "lib/base/checked_number.h"

#include <algorithm>

namespace qor {

namespace {

QString stageText(const Stage& stage) {
  return QStringLiteral("Stage ") + QString::number(stage.stageNumber);
}

QString jerseyName(const QString& jersey) {
  if (jersey == u"yellow") return QStringLiteral("GC");
  if (jersey == u"green") return QStringLiteral("points");
  // Any jersey other than yellow or green ends up here.
  return QStringLiteral("mountains");
}

}  // namespace

QList<LeagueStory> leagueStories(const std::optional<QString>& teamId, const std::optional<Stage>& stage,
                                 const std::optional<StandingsLatest>& standings,
                                 const std::optional<StageResultsView>& results) {
  QList<LeagueStory> out;
  if (stage && results) {
    for (const StageResult& row : results->results) {
      if (row.divisionPosition != 1) continue;
      QString text = row.riderName + QStringLiteral(" wins ") + stageText(*stage);
      if (row.teamName) text += QStringLiteral(" for ") + *row.teamName;
      out.append({QStringLiteral("Result"), text});
      // One winner is enough: later rows that also hold position 1 are ignored.
      break;
    }
  }
  if (standings && !standings->teams.isEmpty()) {
    // The first team is taken as the leader without comparing points, so the standings must arrive
    // in table order.
    const TeamStandingRow& leader = standings->teams.first();
    bool stays = false;
    if (results)
      for (const TeamStageRow& row : results->teamTable)
        if (row.teamId == leader.teamId) {
          // An unknown placesGained does not equal 0, so the story then says "lead" and not "stay
          // top".
          stays = row.placesGained == 0;
          break;
        }
    QString text = leader.teamName + (stays ? QStringLiteral(" stay top") : QStringLiteral(" lead"));
    if (stage) text += QStringLiteral(" after ") + stageText(*stage);
    text += QStringLiteral(" · ") + QString::number(leader.totalPoints) + QStringLiteral(" pts");
    out.append({QStringLiteral("Table"), text});
  }
  if (results) {
    for (const JerseyHolder& holder : results->jerseys)
      out.append({QStringLiteral("Jersey"), holder.displayName + QStringLiteral(" leads the ") + jerseyName(holder.jersey)});
    QList<TeamStageRow> candidates;
    for (const TeamStageRow& row : results->teamTable)
      if (row.place && row.placesGained) candidates.append(row);
    std::optional<TeamStageRow> subject;
    // The user's own team comes first whatever its move, even a drop.
    for (const TeamStageRow& row : candidates)
      if (teamId && row.teamId == *teamId) {
        subject = row;
        break;
      }
    if (!subject && !candidates.isEmpty()) {
      // On a tie max_element returns the first of the largest, so the earlier row in the table
      // wins.
      const auto best = std::max_element(candidates.cbegin(), candidates.cend(), [](const auto& a, const auto& b) {
        return *a.placesGained < *b.placesGained;
      });
      // Another team makes the news only by climbing. If the best gain is 0, there is no story
      // about a move.
      if (*best->placesGained >= 1) subject = *best;
    }
    if (subject) {
      const qint64 gained = *subject->placesGained;
      const QString verb = gained > 0 ? QStringLiteral("climb to") : gained == 0 ? QStringLiteral("hold") : QStringLiteral("drop to");
      QString text = subject->teamName + u' ' + verb + u' ' + ordinal(*subject->place);
      if (stage) text += QStringLiteral(" after ") + stageText(*stage);
      out.append({QStringLiteral("Move"), text});
    }
  }
  return out;
}

QList<StageResult> leagueRestRows(const StageResultsView& results) {
  QList<StageResult> rows;
  for (const StageResult& row : results.results)
    if (row.divisionPosition && *row.divisionPosition >= 4 && *row.divisionPosition <= 6) rows.append(row);
  return rows;
}

QString leagueRestGap(const StageResult& row, const StageResultsView& results) {
  std::optional<qint64> winner;
  for (const StageResult& r : results.results)
    if (r.divisionPosition == 1) {
      winner = r.finishTimeMs;
      // The search ends at the first winner even if that row has no time, in which case the gap is
      // "—".
      break;
    }
  if (!winner || !row.finishTimeMs) return QStringLiteral("—");
  // A row at 3661500 ms behind a winner at 3600000 ms gives a gap of 61500 ms. An equal or earlier
  // time gives less than 1 and so "—".
  const qint64 gap = saturatingSub(*row.finishTimeMs, *winner);
  if (gap < 1) return QStringLiteral("—");
  return u'+' + formatRaceClock(gap);
}

}  // namespace qor
