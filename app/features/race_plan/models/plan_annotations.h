#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"
#include "app/features/race_plan/models/profile_annotation.h"
#include "app/features/race_plan/models/race_plan.h"

#include <QList>

namespace qor {

// The marks the profile strip draws for a plan: "P<n>" at each phase start
// that can be placed past the start (a phase from the start gets none), then
// the number of each key moment that can be placed.
QList<ProfileAnnotation> planAnnotations(const RacePlan& plan, const StageProfile& profile, const RouteFacts* facts);

}  // namespace qor
