#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"
#include "app/features/race_plan/models/stage_plan_view.h"

#include <QWidget>

#include <optional>

namespace qor {

// The read-only plan card of a stage: the staff's draft for those who may
// read it (marked as a draft while it differs from what the riders read), the
// published plan for everyone else; the rider's own role instruction on top,
// then the profile, dials, phases, key moments and every role's instruction.
// Key "plan-read-view".
class PlanReadView : public QWidget {
  Q_OBJECT
 public:
  PlanReadView(const StagePlanView& view, const QString& stageLabel, const std::optional<StageProfile>& profile,
               const std::optional<RouteFacts>& facts, std::optional<RaceRole> myRole, QWidget* parent = nullptr);

  // The subtitle for a view, as the card shows it.
  static QString subtitle(const StagePlanView& view);
  // Whether the card shows the staff's draft rather than the published plan.
  static bool showsDraft(const StagePlanView& view);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
