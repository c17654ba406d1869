#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"
#include "app/features/race_plan/models/race_plan.h"

#include <QWidget>

namespace qor {

// The stage's profile chart with the plan's phase starts and key moments on
// it, and, for a profile built from the route's climbs, a caption saying so.
// Key "plan-profile".
class PlanProfileStrip : public QWidget {
  Q_OBJECT
 public:
  PlanProfileStrip(const StageProfile& profile, const RacePlan& plan, const RouteFacts* facts, int height = 160,
                   QWidget* parent = nullptr);
};

}  // namespace qor
