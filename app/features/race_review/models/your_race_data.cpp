/*
 * Derives the texts and rows of a rider's page for one stage from two loaded records, the race
 * review and the stage results. Either record can be absent, and the methods then return none, an
 * empty list or a general wording. The lookups mine, myEntry and teamRow find the rider or team,
 * and the label methods build on them. For rider lines and standings the stage results come first
 * and the review fills the gaps, value by value.
 */
#include "app/features/race_review/models/your_race_data.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/utils/formatters.h"
#include "lib/base/checked_number.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace qor {

namespace {

// Converts to local time first, so the day shown can differ from the UTC day. The fixed English
// locale keeps day and month names in the language of the other texts.
QString englishDate(const QDateTime& when, const QString& pattern) {
  return QLocale(QLocale::English).toString(when.toLocalTime(), pattern);
}

// The pointer leads into the caller's results and is valid only while they live unchanged. Null
// stands for no results, no rider id or no matching row.
const StageResult* rowOf(const std::optional<StageResultsView>& results, const std::optional<QString>& riderId) {
  if (!results || !riderId) return nullptr;
  for (const StageResult& r : results->results)
    if (r.riderId == *riderId) return &r;
  return nullptr;
}

YourRaceRiderLine lineFor(const ReviewRider& rider, bool reserve, const StageResult* row,
                          const std::optional<QString>& me) {
  YourRaceRiderLine line;
  line.reserve = reserve;
  line.name = rider.name;
  line.role = rider.roleLabel();
  // The test for a known id is needed because two empty optionals compare equal: without it, a
  // rider with no id would be marked as the signed-in rider.
  line.me = me && rider.riderId == me;
  // Place, points and the counted flag are each chosen on their own. A row with a place but no
  // points gives its place, and the points then come from the review.
  line.place = row && row->divisionPosition ? row->divisionPosition
                                            : (rider.result ? rider.result->divisionPosition : std::nullopt);
  line.points = row && row->stagePoints ? row->stagePoints : (rider.result ? rider.result->stagePoints : std::nullopt);
  line.counted = row && row->teamCounted ? row->teamCounted : (rider.result ? rider.result->counted : std::nullopt);
  return line;
}

}  // namespace

std::optional<StageResult> YourRaceData::mine() const {
  if (const StageResult* row = rowOf(results, myRiderId)) return *row;
  return std::nullopt;
}

std::optional<ReviewRider> YourRaceData::myEntry() const {
  if (!review || !myRiderId) return std::nullopt;
  // Starters are searched before reserves and extra finishers, so a rider listed twice is found in
  // the earlier group.
  for (const QList<ReviewRider>* group : {&review->starters, &review->reserves, &review->extra})
    for (const ReviewRider& rider : *group)
      if (rider.riderId == myRiderId) return rider;
  return std::nullopt;
}

bool YourRaceData::resultsIn() const {
  // One result row is enough; an empty results view leaves the answer to the review's flag.
  if (results && !results->results.isEmpty()) return true;
  return review && review->stage.resultsIn;
}

std::optional<qint64> YourRaceData::winnerMs() const {
  if (!results) return std::nullopt;
  // The winner is the first in the division, not the first overall.
  for (const StageResult& r : results->results)
    if (r.divisionPosition == 1) return r.finishTimeMs;
  return std::nullopt;
}

std::optional<QString> YourRaceData::gapLabel() const {
  const auto me = mine();
  if (!me) return std::nullopt;
  // Settled before the times are formatted, so the winner gets no gap to themselves.
  if (me->divisionPosition == 1) return QStringLiteral("stage winner");
  const QString time = classificationTime(false, me->finishTimeMs, winnerMs());
  // A dash gives no label, so heroLine leaves the gap out.
  if (time == QStringLiteral("—")) return std::nullopt;
  if (time == QStringLiteral("s.t.")) return QStringLiteral("same time as the winner");
  return time + QStringLiteral(" on the winner");
}

QString YourRaceData::myPlaceLabel() const {
  const auto me = mine();
  return me && me->divisionPosition ? ordinal(*me->divisionPosition) : QStringLiteral("Finished");
}

QString YourRaceData::heroName() const {
  QString name = QStringLiteral("You");
  // The name in the review is preferred, then the one in the results; "You" remains when the rider
  // is in neither.
  if (const auto entry = myEntry())
    name = entry->name;
  else if (const auto me = mine())
    name = me->riderName;
  return myPlaceLabel() + QStringLiteral(" · ") + name;
}

QString YourRaceData::heroLine() const {
  // The route name stands in front when there is one, otherwise the stage name. A winner with 45
  // points and the role "leader" gets the route, then "45 pts · stage winner · Leader".
  QStringList parts{stage.routeName.value_or(stage.name)};
  const auto me = mine();
  if (me && me->stagePoints) parts << QString::number(*me->stagePoints) + QStringLiteral(" pts");
  if (const auto gap = gapLabel()) parts << *gap;
  if (const auto entry = myEntry())
    if (const auto role = entry->roleLabel()) parts << *role;
  return parts.join(QStringLiteral(" · "));
}

QList<JerseyHolder> YourRaceData::myJerseys() const {
  QList<JerseyHolder> out;
  if (!results || !myRiderId) return out;
  for (const JerseyHolder& holder : results->jerseys)
    if (holder.riderId == myRiderId) out.append(holder);
  return out;
}

QString YourRaceData::kicker() const {
  QStringList parts{QStringLiteral("Results in"), QStringLiteral("Stage ") + QString::number(stage.stageNumber)};
  // The calendar stage's date is preferred; without either date the line ends after the stage
  // number.
  const std::optional<QDateTime> date = stage.raceDate ? stage.raceDate : (review ? review->stage.raceDate : std::nullopt);
  if (date) parts << englishDate(*date, QStringLiteral("ddd d MMM"));
  return parts.join(QStringLiteral(" · "));
}

std::optional<YourRaceTeamRow> YourRaceData::teamRow() const {
  if (!teamId || !results) return std::nullopt;
  // The stage's table: by stage points, most first, ties by standings place.
  QList<TeamStageRow> table = results->teamTable;
  std::stable_sort(table.begin(), table.end(), [](const TeamStageRow& a, const TeamStageRow& b) {
    if (a.stagePoints != b.stagePoints) return a.stagePoints > b.stagePoints;
    // A team without a standings place sorts last among equals, and the stable sort keeps the
    // table's order for full ties. Points 30, 50 and 30 with standings places 5, 1 and 2 put the
    // first team third.
    return a.place.value_or(std::numeric_limits<qint64>::max()) < b.place.value_or(std::numeric_limits<qint64>::max());
  });
  for (qsizetype i = 0; i < table.size(); ++i)
    if (table[i].teamId == *teamId) return YourRaceTeamRow{table[i], i + 1};
  return std::nullopt;
}

std::optional<qint64> YourRaceData::standingsPosition() const {
  // The inner place is the one in the standings; the place beside the row is the rank on this
  // stage. Without a standings place in the row, the review's value is used.
  if (const auto row = teamRow(); row && row->row.place) return row->row.place;
  return review ? review->standingsPosition : std::nullopt;
}

std::optional<qint64> YourRaceData::standingsChange() const {
  if (const auto row = teamRow(); row && row->row.placesGained) return row->row.placesGained;
  return review ? review->standingsChange : std::nullopt;
}

std::optional<QString> YourRaceData::teamSummary() const {
  QStringList parts;
  if (const auto row = teamRow()) parts << ordinal(row->place) + QStringLiteral(" on the stage");
  if (const auto position = standingsPosition()) {
    QString now = QStringLiteral("now ") + ordinal(*position);
    // A change of zero is left out here, unlike in RaceReview::standingsLine. Second on the stage,
    // third in the standings and a change of -1 give "2nd on the stage · now 3rd (down 1)".
    if (const auto change = standingsChange(); change && *change != 0)
      now += QStringLiteral(" (") + (*change > 0 ? QStringLiteral("up ") : QStringLiteral("down ")) +
             QString::number(*change > 0 ? *change : -*change) + QStringLiteral(")");
    parts << now;
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral(" · "));
}

std::optional<QString> YourRaceData::gapToNextLabel() const {
  const auto row = teamRow();
  if (!row || !row->row.place || !row->row.points || !results) return std::nullopt;
  const qint64 position = *row->row.place;
  const qint64 total = *row->row.points;
  // Looks a team up by its standings place and passes over rows without points, so the rows it
  // returns can be subtracted.
  const auto rowAt = [this](qint64 place) -> const TeamStageRow* {
    for (const TeamStageRow& r : results->teamTable)
      if (r.place == place && r.points) return &r;
    return nullptr;
  };
  // The leader has nobody ahead, so the gap is measured down to second place instead.
  if (position == 1) {
    const TeamStageRow* second = rowAt(2);
    if (!second) return QStringLiteral("leads the division");
    return QStringLiteral("leads the division by ") + QString::number(saturatingSub(total, *second->points)) +
           QStringLiteral(" pts");
  }
  const TeamStageRow* ahead = rowAt(position - 1);
  if (!ahead) return std::nullopt;
  const qint64 behind = saturatingSub(*ahead->points, total);
  // A team in third with 97 points behind one with 120 reads "23 pts behind 2nd"; a gap of zero or
  // less reads as level.
  if (behind <= 0) return QStringLiteral("level on points with ") + ordinal(position - 1);
  return QString::number(behind) + QStringLiteral(" pts behind ") + ordinal(position - 1);
}

QList<YourRaceRiderLine> YourRaceData::riders() const {
  QList<YourRaceRiderLine> out;
  if (!review) return out;
  // Starters are listed even without a result. Reserves follow only when either record holds a
  // result for them, and extra finishers are not listed.
  for (const ReviewRider& rider : review->starters) out.append(lineFor(rider, false, rowOf(results, rider.riderId), myRiderId));
  for (const ReviewRider& rider : review->reserves) {
    const StageResult* row = rowOf(results, rider.riderId);
    if (!rider.result && !row) continue;  // did not stand in
    out.append(lineFor(rider, true, row, myRiderId));
  }
  return out;
}

std::optional<QString> YourRaceData::countRule() const {
  if (!results || !results->scoringKnown) return std::nullopt;  // not read: no guess
  if (results->lineupScoring()) return QStringLiteral("Line-up stage: the starters (and reserves standing in) count");
  return QStringLiteral("The best ") + QString::number(results->maxRaceLineup) + QStringLiteral(" results of the team count");
}

QString YourRaceData::debriefSummary() const {
  if (!review) return QStringLiteral("No debrief yet");
  QStringList parts;
  const std::optional<Debrief>& debrief = review->debrief;
  // An unknown verdict adds no part, so the summary then rests on the author or on the closing
  // fallback.
  if (debrief && debrief->objectiveMet) {
    if (*debrief->objectiveMet == u"yes") parts << QStringLiteral("Objective met");
    else if (*debrief->objectiveMet == u"partly") parts << QStringLiteral("Objective partly met");
    else if (*debrief->objectiveMet == u"no") parts << QStringLiteral("Objective missed");
  }
  if (debrief && debrief->writtenByName) {
    QString from = QStringLiteral("from ") + *debrief->writtenByName;
    // The weekday is added only behind an author's name; a date alone does not show.
    if (debrief->updatedAt) from += QStringLiteral(", ") + englishDate(*debrief->updatedAt, QStringLiteral("ddd"));
    parts << from;
  }
  if (!parts.isEmpty()) return parts.join(QStringLiteral(" · "));
  // Reached when there is neither a known verdict nor an author; a debrief with just a note reads
  // "Debrief written".
  return debrief && debrief->isWritten() ? QStringLiteral("Debrief written") : QStringLiteral("No debrief yet");
}

}  // namespace qor
