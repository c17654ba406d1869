#include "app/core/feature/feature_registry.h"
#include "app/features/onboarding/screens/onboarding_screen.h"
#include "app/features/onboarding/services/supabase_onboarding_api.h"

namespace qor {

// The onboarding screen of a signed-in rider who has not finished it; the
// router's redirect rule sends such a rider there from every other page.
void installOnboardingFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("OnboardingScreen"), [](const ScreenRequest&) {
    return new OnboardingScreen(std::make_shared<SupabaseOnboardingApi>(), OnboardingInvites::supabase());
  });
}

}  // namespace qor
