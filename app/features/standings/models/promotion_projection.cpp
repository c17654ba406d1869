/*
 * Projects final places from current points plus a score for each stage left. projectFinish()
 * holds the one rule for a place; pointsToReach() and projectionRanges() search over it and rely
 * on the place never getting worse as the score grows. projectionTable() prepares their input, and
 * projectionBand() picks a span of scores.
 */
#include "app/features/standings/models/promotion_projection.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {
constexpr qint64 kMaxPerStage = 1000;
}

QList<ProjectionTeam> projectionTable(const QList<TeamStandingRow>& rows, const StandingsHistory* history) {
  QList<ProjectionTeam> table;
  table.reserve(rows.size());
  for (const TeamStandingRow& row : rows) {
    const TeamStageHistory* team = history ? history->team(row.teamId) : nullptr;
    table.append({row.teamId, row.totalPoints, team ? team->average() : 0.0});
  }
  return table;
}

QString stagesLeftText(int stagesLeft) {
  if (stagesLeft < 1) return QStringLiteral("season raced");
  if (stagesLeft == 1) return QStringLiteral("1 stage left");
  return QString::number(stagesLeft) + QStringLiteral(" stages left");
}

int projectFinish(const QList<ProjectionTeam>& table, const QString& teamId, qint64 perStage, int stagesLeft) {
  const auto mine = std::find_if(table.begin(), table.end(), [&](const ProjectionTeam& t) { return t.teamId == teamId; });
  if (mine == table.end()) return int(table.size()) + 1;
  // Computed in double, because the averages are fractions and a huge score times the stages could
  // overflow qint64.
  const double myFinal = double(mine->points) + double(perStage) * double(stagesLeft);
  int place = 1;
  for (const ProjectionTeam& other : table) {
    if (other.teamId == teamId) continue;
    // With 3 stages left, 100 points and 20 a stage end at 160. A team with 130 points and an
    // average of 10 also ends at 160 and counts as ahead, so the place is 2.
    if (double(other.points) + other.average * double(stagesLeft) >= myFinal) ++place;
  }
  return place;
}

std::optional<qint64> pointsToReach(const QList<ProjectionTeam>& table, const QString& teamId, int stagesLeft,
                                    int targetPlace) {
  if (stagesLeft <= 0 || targetPlace <= 0) return std::nullopt;
  for (qint64 s = 0; s <= kMaxPerStage; ++s)
    if (projectFinish(table, teamId, s, stagesLeft) <= targetPlace) return s;
  return std::nullopt;
}

QList<ProjectionRange> projectionRanges(const QList<ProjectionTeam>& table, const QString& teamId, int stagesLeft,
                                        qint64 high, qint64 low) {
  // The place moves one way only as the score grows, so the scores of one
  // place are one run: its end is found by halving, never by walking every
  // score of the band (a score from the backend can be huge).
  QList<ProjectionRange> ranges;
  const auto placeAt = [&](qint64 score) { return projectFinish(table, teamId, score, stagesLeft); };
  int current = placeAt(low);
  qint64 start = low;
  // Each pass closes one run and starts the next at its first differing score. From 0 to 100 with
  // place 2 up to 60 and place 1 from 61, the halving stops at same = 60, other = 61 and gives {0,
  // 60, 2}, then {61, open, 1}. When low is not below high, the one open range is all there is.
  while (start < high && placeAt(high) != current) {
    qint64 same = start, other = high;  // placeAt(same) is current, placeAt(other) is not
    while (other - same > 1) {
      // Written as an offset from `same`, since adding two huge scores could overflow.
      const qint64 mid = same + (other - same) / 2;
      (placeAt(mid) == current ? same : other) = mid;
    }
    ranges.append({start, same, current});
    start = other;
    current = placeAt(other);
  }
  ranges.append({start, std::nullopt, current});
  return ranges;
}

std::pair<qint64, qint64> projectionBand(const QList<qint64>& values) {
  QList<qint64> kept;
  for (const qint64 v : values)
    if (v >= 0) kept.append(v);
  if (kept.isEmpty()) return {0, 100};
  const auto [smallest, largest] = std::minmax_element(kept.begin(), kept.end());
  // The band reaches from 60% of the smallest value to 140% of the largest, rounded outwards to
  // tens: 42 and 95 give 25.2 and 133, so 20 to 140.
  const qint64 low = qint64(std::floor(double(*smallest) * 0.6 / 10.0)) * 10;
  qint64 high = qint64(std::ceil(double(*largest) * 1.4 / 10.0)) * 10;
  // When the kept values are all 0, both ends come out as 0 and the band becomes 0 to 50.
  if (high <= low) high = low + 50;
  return {low, high};
}

}  // namespace qor
