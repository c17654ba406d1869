#include "app/core/feature/feature_registry.h"
#include "app/features/onboarding/screens/onboarding_screen.h"
#include "app/features/onboarding/services/supabase_onboarding_api.h"
#include "app/features/onboarding/services/zwift_lookup.h"
#include "lib/base/prefs.h"

namespace qor {

// The onboarding screen of a signed-in rider who has not finished it; the
// router's redirect rule sends such a rider there from every other page.
void installOnboardingFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("OnboardingScreen"), [](const ScreenRequest&) {
    return new OnboardingScreen(std::make_shared<SupabaseOnboardingApi>(), OnboardingInvites::supabase());
  });
  // When the rider last asked for a Zwift lookup is that rider's, not the device's.
  registry.addUserReset(QStringLiteral("zwift lookup"), [] { prefs().remove(zwiftLookupAskedAtKey()); });
}

}  // namespace qor
