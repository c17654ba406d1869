#pragma once

#include "app/features/scouting/models/scout_records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qor {

// One terrain and the stored specialty words that serve it.
struct TerrainGroup {
  QString terrain;  // "flat", "hilly", "mountainous"
  QStringList specialties;
};
// flat (sprinter, time_trialist), hilly (puncher, classics, baroudeur),
// mountainous (climber, stage_racer), in this order.
const QList<TerrainGroup>& terrainGroups();
// The specialties of a terrain key; empty for another key.
QStringList terrainSpecialties(const QString& terrain);
// "Flat", "Hills", "Mountains"; another key shows itself.
QString terrainLabel(const QString& terrain);

// How well the roster covers one terrain.
struct SquadNeed {
  QString terrain;
  qint64 count = 0;  // riders whose specialty serves the terrain
  double gap = 0;    // 0 for the best covered terrain, 1 for an empty one beside a covered one

  friend bool operator==(const SquadNeed&, const SquadNeed&) = default;
};

// The three terrains, largest gap first (equal gaps in the order flat,
// hilly, mountainous): the first is the weakest terrain.
QList<SquadNeed> analyzeSquadNeeds(const QList<ScoutRosterEntry>& roster);

}  // namespace qor
