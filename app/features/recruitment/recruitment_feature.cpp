#include "app/core/feature/feature_registry.h"
#include "app/features/recruitment/screens/recruitment_screen.h"

namespace qor {

// Recruitment: "/recruitment" with the applications inbox and the free agents.
void installRecruitmentFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RecruitmentScreen"), [](const ScreenRequest& request) {
    return new RecruitmentScreen(request.value<int>(QStringLiteral("initialTab")).value_or(0));
  });
}

}  // namespace qor
