/*
 * Draws a stage's profile chart with the plan's annotations turned into chart marks. Everything is
 * built once in the constructor, so a changed plan or profile needs a new strip.
 */
#include "app/features/race_plan/views/plan_profile_strip.h"

#include "app/core/stages/views/stage_profile_chart.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/features/race_plan/models/plan_annotations.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>

namespace qor {

PlanProfileStrip::PlanProfileStrip(const StageProfile& profile, const RacePlan& plan, const RouteFacts* facts,
                                   int height, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("plan-profile"));
  // One mark per annotation, in the order planAnnotations returns them; the last field is true for
  // a phase start and false for other kinds.
  QList<StageChartMark> marks;
  for (const ProfileAnnotation& a : planAnnotations(plan, profile, facts))
    marks.append({a.km, a.label, a.kind == ProfileAnnotationKind::phase});
  // Stays null unless the profile is approximate, and the column below tests for that.
  QLabel* caption = nullptr;
  if (profile.approximate) {
    caption = new QLabel(QStringLiteral(
        "Approximate profile — built from the route's climbs until Qorvane Dizuro records a ride."));
    caption->setObjectName(QStringLiteral("plan-profile-approximate"));
    caption->setWordWrap(true);
    QorType::captionStyle(QorColors::textMuted()).applyTo(caption);
  }
  Column{gap(QorSpace::s4), new StageProfileChart(profile, height, marks), when(caption != nullptr, caption)}.into(this);
}

}  // namespace qor
