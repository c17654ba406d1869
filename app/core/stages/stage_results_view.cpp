/*
 * Derives view data for one stage from its result rows and the standings, with free functions that
 * keep no state between calls. scorerOrder ranks two results, countedRows uses that ranking to
 * pick row indices per team and division, and teamStageTable sums the picked rows and joins them
 * with the standings. jerseyHolders and gcImpact work from their own inputs and do not need the
 * counted rows. Absent places stay absent in the output, and a difference of places is taken only
 * where both are known.
 */
#include "app/core/stages/stage_results_view.h"

#include "app/core/utils/json_readers.h"
#include "lib/base/checked_number.h"

#include <QJsonObject>

#include <algorithm>

namespace qor {

namespace {

// An unranked team sorts after every ranked one.
constexpr qint64 kUnranked = 1'048'576;

}  // namespace

int scorerOrder(const StageResult& a, const StageResult& b) {
  // Missing points compare as 0, so such a row ties with one that scored 0 and the division place
  // decides.
  const qint64 pa = a.stagePoints.value_or(0);
  const qint64 pb = b.stagePoints.value_or(0);
  if (pa != pb) return pa > pb ? -1 : 1;
  // Two absent places are equal as well, so that tie also goes on to the id. Rows without an id
  // sort last, and 0 comes back only for equal or twice absent ids.
  if (a.divisionPosition == b.divisionPosition) {
    if (a.id == b.id) return 0;
    if (!a.id) return 1;
    if (!b.id) return -1;
    return a.id->compare(*b.id) < 0 ? -1 : (*a.id == *b.id ? 0 : 1);
  }
  if (!a.divisionPosition) return 1;
  if (!b.divisionPosition) return -1;
  return *a.divisionPosition < *b.divisionPosition ? -1 : 1;
}

QSet<int> countedRows(const QList<StageResult>& rows, qint64 lineupSize, bool lineupRule) {
  QList<QString> order;
  QHash<QString, QList<int>> groups;
  for (int i = 0; i < rows.size(); ++i) {
    const StageResult& r = rows[i];
    if (!r.teamId || !r.stagePoints) continue;
    // Rows without a division share the text "null", so they form a group of their own within the
    // team, with their own lineupSize places.
    const QString key = *r.teamId + QStringLiteral("|") + r.divisionId.value_or(QStringLiteral("null"));
    if (!groups.contains(key)) order.append(key);
    groups[key].append(i);
  }
  QSet<int> out;
  for (const QString& key : order) {
    // Only the indices are sorted. The rows stay put, so the returned set still points into the
    // caller's list.
    QList<int> group = groups.value(key);
    std::stable_sort(group.begin(), group.end(),
                     [&rows](int a, int b) { return scorerOrder(rows[a], rows[b]) < 0; });
    for (qint64 j = 0; j < group.size(); ++j) {
      const StageResult& r = rows[group[j]];
      // A flag overrides the rank for its own row alone. With lineupSize 2 and the rule on, a
      // fourth scorer flagged true counts, a first one flagged false does not, and an unflagged
      // third does not. A flagged row still takes up its rank j.
      const bool counts = lineupRule && r.teamCounted ? *r.teamCounted : j < lineupSize;
      if (counts) out.insert(group[j]);
    }
  }
  return out;
}

QList<TeamStageRow> teamStageTable(const StandingsSnapshot& current, const StandingsSnapshot& previous,
                                   qint64 lineupSize, bool lineupRule, const QList<StageResult>& rows) {
  // Holds indices into `rows`, so the loop below has to walk the same list in full.
  const QSet<int> counted = countedRows(rows, lineupSize, lineupRule);
  QList<QString> teams;
  QHash<QString, QString> names;
  QHash<QString, qint64> points;
  QHash<QString, qint64> riders;
  for (int i = 0; i < rows.size(); ++i) {
    const StageResult& r = rows[i];
    if (!r.teamId || !r.stagePoints) continue;
    if (!teams.contains(*r.teamId)) teams.append(*r.teamId);
    // A later row's name replaces an earlier one.
    if (r.teamName) names.insert(*r.teamId, *r.teamName);
    // A team whose rows all fail this test is already in `teams`, so it still gets a table row,
    // with 0 points and 0 riders.
    if (counted.contains(i)) {
      points[*r.teamId] = saturatingAdd(points.value(*r.teamId), *r.stagePoints);
      riders[*r.teamId] += 1;
    }
  }
  for (auto it = current.cbegin(); it != current.cend(); ++it)
    if (!teams.contains(it.key())) teams.append(it.key());
  // The standings map has no order of its own: teams only in the standings
  // follow by their place, so the table does not depend on hashing.
  QList<TeamStageRow> out;
  for (const QString& team : teams) {
    TeamStageRow row;
    row.teamId = team;
    row.stagePoints = points.value(team, 0);
    row.countedRiders = riders.value(team, 0);
    const auto cur = current.constFind(team);
    const auto prev = previous.constFind(team);
    // The name comes from the stage rows first, then the current standings, then the previous
    // ones.
    if (names.contains(team)) row.teamName = names.value(team);
    else if (cur != current.cend() && cur->teamName) row.teamName = *cur->teamName;
    else if (prev != previous.cend() && prev->teamName) row.teamName = *prev->teamName;
    // Without a current entry the place, points and gain stay unset. From place 5 to place 3 the
    // gain is 2.
    if (cur != current.cend()) {
      row.place = cur->position;
      row.points = cur->totalPoints;
      if (prev != previous.cend() && prev->position && cur->position)
        row.placesGained = saturatingSub(*prev->position, *cur->position);
    }
    out.append(row);
  }
  // Points descend, then places ascend. Each team id occurs once in the table, so the last
  // comparison settles every remaining tie.
  std::stable_sort(out.begin(), out.end(), [](const TeamStageRow& a, const TeamStageRow& b) {
    if (a.stagePoints != b.stagePoints) return a.stagePoints > b.stagePoints;
    const qint64 pa = a.place.value_or(kUnranked), pb = b.place.value_or(kUnranked);
    if (pa != pb) return pa < pb;
    return a.teamId < b.teamId;
  });
  return out;
}

QList<JerseyHolder> jerseyHolders(const QJsonArray& jerseyRows) {
  QHash<QString, JerseyHolder> byJersey;
  for (const QJsonValue& v : jerseyRows) {
    const QJsonObject row = v.toObject();
    const QJsonValue position = row.value(QStringLiteral("position"));
    if (jsonInteger(position, OutOfRange::refuse) != 1) continue;  // a number whose whole part is 1
    const QJsonValue jersey = row.value(QStringLiteral("jersey"));
    const QJsonValue rider = row.value(QStringLiteral("rider_id"));
    if (!jersey.isString() || !rider.isString()) continue;
    JerseyHolder h;
    h.jersey = jersey.toString();
    h.riderId = rider.toString();
    const QJsonValue riders = row.value(QStringLiteral("riders"));
    if (riders.isObject()) {
      if (const QJsonValue name = riders.toObject().value(QStringLiteral("display_name")); name.isString())
        h.displayName = name.toString();
    }
    // An unreadable total becomes 0 and does not cost the jersey its holder.
    h.totalValue = readIntLoose(row.value(QStringLiteral("total_value"))).value_or(0);
    // If two rows lead the same jersey, the later one replaces the earlier.
    byJersey.insert(h.jersey, h);
  }
  // The fixed list sets the order and leaves other jerseys out; a jersey without a leader adds no
  // entry.
  QList<JerseyHolder> out;
  for (const QString& jersey : {QStringLiteral("yellow"), QStringLiteral("green"), QStringLiteral("red")})
    if (byJersey.contains(jersey)) out.append(byJersey.value(jersey));
  return out;
}

GcImpact gcImpact(const StandingsSnapshot& current, const StandingsSnapshot& previous, const GcPlaces& currentGc,
                  const GcPlaces& previousGc, const QList<StageResult>& rows, const QString& myTeamId) {
  GcImpact impact;
  const auto cur = current.constFind(myTeamId);
  const auto prev = previous.constFind(myTeamId);
  std::optional<QString> name = cur != current.cend() ? cur->teamName : std::nullopt;
  if (!name) {
    for (const StageResult& r : rows)
      if (r.teamId == myTeamId && r.teamName) {
        name = r.teamName;
        break;
      }
  }
  impact.teamName = name.value_or(QStringLiteral("Your team"));
  QSet<QString> met;
  for (const StageResult& r : rows) {
    // A row without a team differs from myTeamId and is skipped too. `met` keeps a rider with
    // several rows from being listed twice.
    if (r.teamId != myTeamId || r.riderId.isEmpty() || met.contains(r.riderId)) continue;
    met.insert(r.riderId);
    const auto place = currentGc.constFind(r.riderId);
    // A rider without a current GC place is left out; one without an earlier place is listed with
    // placesMoved unset.
    if (place == currentGc.cend()) continue;
    RiderGcChange change{r.riderId, r.riderName, *place, std::nullopt};
    if (const auto before = previousGc.constFind(r.riderId); before != previousGc.cend())
      change.placesMoved = saturatingSub(*before, *place);
    impact.riders.append(change);
  }
  std::stable_sort(impact.riders.begin(), impact.riders.end(),
                   [](const RiderGcChange& a, const RiderGcChange& b) { return a.gcPosition < b.gcPosition; });
  if (cur != current.cend()) {
    impact.position = cur->position;
    if (prev != previous.cend() && prev->position && cur->position)
      impact.placesMoved = saturatingSub(*prev->position, *cur->position);
  }
  return impact;
}

QString placesLabel(std::optional<qint64> placesMoved) {
  if (!placesMoved) return QStringLiteral("new");
  if (*placesMoved == 0) return QStringLiteral("\u2013");
  if (*placesMoved > 0) return QStringLiteral("\u25B2 ") + QString::number(*placesMoved);
  // Turns -3 into "▼ 3". A plain minus would overflow for the lowest qint64.
  return QStringLiteral("\u25BC ") + QString::number(saturatingSub(qint64{0}, *placesMoved));
}

}  // namespace qor
