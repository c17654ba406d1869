/*
 * Sorts a roster's riders into three terrains by specialty and measures how far each terrain lags
 * behind the best covered one. The table in terrainGroups drives both the counting and the lookup
 * of the specialties to search for, so a change there moves both together.
 */
#include "app/features/scouting/models/squad_needs.h"

#include <algorithm>

namespace qor {

const QList<TerrainGroup>& terrainGroups() {
  static const QList<TerrainGroup> groups{
      {QStringLiteral("flat"), {QStringLiteral("sprinter"), QStringLiteral("time_trialist")}},
      {QStringLiteral("hilly"), {QStringLiteral("puncher"), QStringLiteral("classics"), QStringLiteral("baroudeur")}},
      {QStringLiteral("mountainous"), {QStringLiteral("climber"), QStringLiteral("stage_racer")}},
  };
  return groups;
}

QStringList terrainSpecialties(const QString& terrain) {
  for (const TerrainGroup& g : terrainGroups())
    if (g.terrain == terrain) return g.specialties;
  return {};
}

QString terrainLabel(const QString& terrain) {
  if (terrain == u"flat") return QStringLiteral("Flat");
  if (terrain == u"hilly") return QStringLiteral("Hills");
  if (terrain == u"mountainous") return QStringLiteral("Mountains");
  return terrain;
}

QList<SquadNeed> analyzeSquadNeeds(const QList<ScoutRosterEntry>& roster) {
  QList<SquadNeed> needs;
  for (const TerrainGroup& g : terrainGroups()) {
    SquadNeed need{g.terrain, 0, 0};
    // A rider with no specialty, or with a word outside the table, counts for no terrain.
    for (const ScoutRosterEntry& r : roster)
      if (r.specialty && g.specialties.contains(*r.specialty)) ++need.count;
    needs.push_back(need);
  }
  qint64 most = 0;
  for (const SquadNeed& n : needs) most = std::max(most, n.count);
  // Counts of 4, 2 and 0 give gaps of 0, 0.5 and 1. When no rider counts, the gaps are all 0,
  // which avoids dividing by zero.
  for (SquadNeed& n : needs) n.gap = most > 0 ? 1.0 - double(n.count) / double(most) : 0.0;
  std::stable_sort(needs.begin(), needs.end(), [](const SquadNeed& a, const SquadNeed& b) { return a.gap > b.gap; });
  return needs;
}

}  // namespace qor
