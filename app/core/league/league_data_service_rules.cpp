// The pure selection rules of the league reads: which roster rows still
// count, which embedded team entry is current, which season's results are
// shown, how the directory groups divisions, and the standings picks.

#include "app/core/league/league_data_service.h"
#include "app/core/utils/strict_fields.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qor {

namespace {

// QJsonObject::value gives Undefined for a missing key and Null for an explicit null. isNull() is
// false for Undefined, so both tests are needed.
bool absentOrNull(const QJsonValue& v) {
  return v.isUndefined() || v.isNull();
}

// A select that omits the status column leaves the key out, and such rows must pass. A status of
// another JSON type, such as 1, does not count as active.
bool isActiveOrUnstated(const QJsonObject& row) {
  const QJsonValue status = row.value("status"_L1);
  return absentOrNull(status) || (status.isString() && status.toString() == "active"_L1);
}

}  // namespace

// Keeps the rows in their given order and returns an empty list when the answer is not an array. A
// rider missing from riderTeams is dropped like one who moved, so an empty map gives an empty
// roster.
QList<QJsonObject> LeagueDataService::currentRosterRows(const QJsonValue& rows, const QString& teamId,
                                                        const RiderTeamMap& riderTeams) {
  QList<QJsonObject> kept;
  if (!rows.isArray()) return kept;
  QSet<QString> seen;
  for (const QJsonValue& v : rows.toArray()) {
    if (!v.isObject()) continue;
    const QJsonObject row = v.toObject();
    if (!isActiveOrUnstated(row)) continue;
    const QJsonValue team = row.value("team_id"_L1);
    if (!absentOrNull(team) && !(team.isString() && team.toString() == teamId)) continue;
    const QJsonValue rider = row.value("rider_id"_L1);
    if (!rider.isString()) continue;
    const QString riderId = rider.toString();
    // A rider who has since moved on is listed under the new team.
    const auto current = riderTeams.constFind(riderId);
    if (current == riderTeams.constEnd() || *current != teamId) continue;
    // Duplicates are checked last, so a rejected row does not mark its rider as seen and a later
    // valid row can still be kept. Among valid rows the first wins.
    if (seen.contains(riderId)) continue;
    seen.insert(riderId);
    kept.append(row);
  }
  return kept;
}

// Accepts an embed that is a single object or a list and returns the first match. It is stricter
// than currentRosterRows: an entry without team_id is skipped, because nothing else ties it to the
// team.
std::optional<QJsonObject> LeagueDataService::currentTeamEntry(const QJsonValue& embedded,
                                                               const std::optional<QString>& teamId) {
  if (!teamId) return std::nullopt;
  QJsonArray entries;
  if (embedded.isObject())
    entries.append(embedded);
  else if (embedded.isArray())
    entries = embedded.toArray();
  for (const QJsonValue& v : entries) {
    if (!v.isObject()) continue;
    const QJsonObject entry = v.toObject();
    if (!isActiveOrUnstated(entry)) continue;
    const QJsonValue team = entry.value("team_id"_L1);
    if (team.isString() && team.toString() == *teamId) return entry;
  }
  return std::nullopt;
}

// The current season wins as soon as it has results. Otherwise the latest finished one is shown as
// final standings, carrying over the current season's onHold flag, or false when there is no
// current season.
std::optional<LeagueSeason> LeagueDataService::pickResultsSeason(const std::optional<LeagueSeason>& current,
                                                                 const std::optional<LeagueSeason>& latestFinished) {
  if (current && current->hasResults()) return current;
  if (!latestFinished) return current;
  // When both are the same season it is returned as it stands, not turned into final standings.
  if (current && latestFinished->id == current->id) return current;
  return latestFinished->asFinalStandings(current ? current->onHold : false);
}

// Builds one division per distinct id, collecting name and tier from whichever teams carry them.
// `order` remembers first appearance, since QHash iteration has no fixed order.
QList<PelotonDivision> LeagueDataService::groupDivisions(const QList<PelotonTeamEntry>& teams) {
  struct Group {
    std::optional<QString> name;
    std::optional<int> tier;
  };
  QStringList order;
  QHash<QString, Group> groups;
  for (const PelotonTeamEntry& t : teams) {
    // Teams without a division share one key, so together they form a single group.
    const QString key = t.divisionId.value_or(u"__none__"_s);
    auto it = groups.find(key);
    if (it == groups.end()) {
      order.append(key);
      it = groups.insert(key, Group{});
    }
    // A later team overwrites the name or tier only when it has one, so a team with gaps cannot
    // erase what an earlier team supplied.
    if (t.divisionName) it->name = t.divisionName;
    if (t.tier) it->tier = t.tier;
  }
  QList<PelotonDivision> out;
  out.reserve(order.size());
  for (const QString& key : order) {
    const Group& g = groups[key];
    out.append(PelotonDivision{g.name.value_or(u"Unknown"_s), g.tier.value_or(99)});
  }
  // Groups seen with tiers 2, none and 1 come out as 1, 2, 99. The stable sort keeps equal tiers
  // in order of first appearance.
  std::stable_sort(out.begin(), out.end(),
                   [](const PelotonDivision& a, const PelotonDivision& b) { return a.tier < b.tier; });
  return out;
}

// Picks the lowest tier among the divisions of the given season. The strict comparison keeps the
// earlier row on a tie, and a division without a tier reads as 0, ahead of tier 1.
std::optional<QString> pickEnrolledDivision(const QJsonArray& rows, const QString& seasonId) {
  std::optional<QString> best;
  int bestTier = 1073741824;  // only tiers below this can win
  for (const QJsonValue& v : rows) {
    if (!v.isObject()) continue;
    const QJsonObject row = v.toObject();
    const auto division = strict::object(row, "divisions"_L1);
    if (!division) continue;
    const QJsonValue season = division->value("season_id"_L1);
    if (!season.isString() || season.toString() != seasonId) continue;
    const auto divisionId = strict::idText(row, "division_id"_L1);
    if (!divisionId) continue;
    const int tier = strict::int32(*division, "tier"_L1, 0);
    if (tier < bestTier) {
      bestTier = tier;
      best = divisionId;
    }
  }
  return best;
}

// Keeps one pick per jersey: the highest stage wins, and the division only breaks ties within a
// stage. For division "d1", stage 3 in "d2" at position 4 gives way to stage 3 in "d1" at position
// 2, which then gives way to stage 4 in "d2" at position 1.
QHash<QString, int> latestJerseyPositions(const QJsonArray& rows, const std::optional<QString>& divisionId) {
  struct Pick {
    int stage = 0;
    bool inDivision = false;
    int position = 0;
  };
  QHash<QString, Pick> picks;
  for (const QJsonValue& v : rows) {
    if (!v.isObject()) continue;
    const QJsonObject row = v.toObject();
    const auto jersey = strict::idText(row, "jersey"_L1);
    if (!jersey) continue;
    int stage = 0;
    if (const auto stages = strict::object(row, "stages"_L1)) stage = strict::int32(*stages, "stage_number"_L1, 0);
    const QJsonValue division = row.value("division_id"_L1);
    const bool inDivision = divisionId && division.isString() && division.toString() == *divisionId;
    const auto current = picks.constFind(*jersey);
    // The end test must come first, because the later conditions read through the iterator. A full
    // tie keeps the earlier row.
    const bool take = current == picks.constEnd() || stage > current->stage ||
                      (stage == current->stage && inDivision && !current->inDivision);
    if (take) picks.insert(*jersey, Pick{stage, inDivision, strict::int32(row, "position"_L1, 0)});
  }
  QHash<QString, int> out;
  for (auto it = picks.cbegin(); it != picks.cend(); ++it) out.insert(it.key(), it->position);
  return out;
}

// The preferred division counts only if it is in the list; otherwise the first entry is used, so
// the caller's order matters.
std::optional<QString> defaultDivisionId(const QStringList& divisionIds, const std::optional<QString>& preferredId) {
  if (divisionIds.isEmpty()) return std::nullopt;
  if (preferredId && divisionIds.contains(*preferredId)) return preferredId;
  return divisionIds.first();
}

}  // namespace qor
