/*
 * Turns a plan's phases and key moments into profile marks, phases first and each group in list
 * order.
 */
#include "app/features/race_plan/models/plan_annotations.h"

namespace qor {

QList<ProfileAnnotation> planAnnotations(const RacePlan& plan, const StageProfile& profile, const RouteFacts* facts) {
  QList<ProfileAnnotation> marks;
  for (qsizetype i = 0; i < plan.phases.size(); ++i) {
    // Labels keep the list position: when phase 1 starts at 0 km and gets no mark, the next one is
    // still "P2".
    const std::optional<double> km = plan.phases[i].trigger.kmOn(profile, facts);
    if (km && *km > 0.01)
      marks.append({*km, QStringLiteral("P") + QString::number(i + 1), ProfileAnnotationKind::phase});
  }
  for (qsizetype i = 0; i < plan.keyMoments.size(); ++i)
    if (const std::optional<double> km = plan.keyMoments[i].kmOn(&profile))
      marks.append({*km, QString::number(i + 1), ProfileAnnotationKind::moment});
  return marks;
}

}  // namespace qor
