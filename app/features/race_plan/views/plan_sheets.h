#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"
#include "app/core/lineups/race_role.h"
#include "app/features/race_plan/models/key_moment.h"
#include "app/features/race_plan/models/plan_phase.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// The result of the phase sheet: `remove` without a phase deletes it.
struct PhaseEdit {
  bool remove = false;
  std::optional<PlanPhase> phase;
};

// The result of the key moment sheet, alike.
struct MomentEdit {
  bool remove = false;
  std::optional<KeyMoment> moment;
};

// The briefing sheet's result, both texts exactly as typed.
struct BriefingEdit {
  QString notes;
  QString strategy;
};

// One choice of the phase sheet's segment drop-down.
struct SegmentOption {
  QString label;
  QString value;  // "4", or "4@2" for a segment on lap 2
  bool operator==(const SegmentOption&) const = default;
};

// The segments a phase can start at: by start km, lap by lap; a segment
// inside the lead-in only on lap 1 and by its order number alone.
QList<SegmentOption> segmentTriggerOptions(const RouteFacts& facts, int laps);

// The sheets only return what the user wrote; closing one other than by its
// buttons returns nothing and the caller changes nothing. None of them writes.
QCoro::Task<std::optional<PhaseEdit>> showPhaseSheet(QWidget* context, int index, int laps,
                                                     std::optional<PlanPhase> phase, DialMap planDials,
                                                     std::optional<RouteFacts> facts, std::optional<double> stageKm);
QCoro::Task<std::optional<MomentEdit>> showMomentSheet(QWidget* context, bool existing, KeyMoment moment,
                                                       std::optional<StageProfile> profile,
                                                       std::optional<RouteFacts> facts);
QCoro::Task<std::optional<QString>> showRoleInstructionSheet(QWidget* context, std::optional<QString> current,
                                                             RaceRole role);
QCoro::Task<std::optional<BriefingEdit>> showBriefingSheet(QWidget* context, std::optional<QString> notes,
                                                           std::optional<QString> strategy);

}  // namespace qor
