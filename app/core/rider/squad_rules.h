#pragma once

#include "app/core/rider/rider_specialty.h"
#include "app/core/rider/scout_roster_rider.h"
#include "app/core/rider/stage_entrant.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

enum class SquadGapKind { missingSpecialty, thinDepth, weakSpecialty, ageing };

// One weakness of a squad; a higher priority is more urgent.
struct SquadGap {
  SquadGapKind kind;
  QString title;
  QString detail;
  int priority = 0;
  std::optional<RiderSpecialty> specialty;  // absent for age gaps
};

// The gaps of a squad, most urgent first (equal priorities in the order
// found): missing, thin or weak key specialties (sprinter, climber,
// time-trialist, puncher) and an ageing squad. An empty roster has none.
QList<SquadGap> analyzeSquad(const QList<ScoutRosterRider>& roster);

// The text that hands a squad and its gaps to the AI coach (topic
// "squad_gap_analysis"); every line ends with a line break.
QString squadGapPrompt(const QList<ScoutRosterRider>& roster, const QList<SquadGap>& gaps);

// The archetype that wins a stage type: flat sprinter, hilly puncher,
// mountainous climber, (team) time trial time-trialist; else nothing.
std::optional<RiderSpecialty> favouriteArchetypeForStageType(const QString& stageType);

// An entrant's chance on a stage.
struct StageFavourite {
  StageEntrant entrant;
  RiderSpecialty specialty;  // the stage's archetype
  double score = 0;          // 0-100

  // The specialty the rider is best at.
  RiderSpecialty dominantSpecialty() const;
};

// At most 8 entrants ranked by their capacity for the stage's archetype.
QList<StageFavourite> rankStageFavourites(const QString& stageType, const QList<StageEntrant>& entrants);

// As rankStageFavourites, blended 0.7 / 0.3 with a second specialty that the
// route class suggests (flat: puncher on a punchy route, else sprinter;
// hilly: puncher; mountainous: climber), except on time trials.
QList<StageFavourite> rankStageFavouritesForRoute(const QString& stageType, const QList<StageEntrant>& entrants,
                                                  const QString& routeClass, bool punchy);

}  // namespace qor
