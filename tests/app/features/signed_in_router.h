#pragma once

#include "app/core/routing/app_router.h"

#include <QString>

namespace qor::test {

// The app's router as a signed-in user who has finished onboarding meets
// it, without transitions, opened at `location`; the app's router until the
// test sets another (`setAppRouterForTesting(nullptr)` when it ends).
inline void installSignedInRouter(const QString& location) {
  AppRouterOptions options;
  options.noTransition = true;
  options.initialLocation = location;
  options.inputs.signedIn = [] { return true; };
  options.inputs.status = [] { return OnboardingStatus::done; };
  options.inputs.loading = [] { return false; };
  setAppRouterForTesting(makeAppRouter(std::move(options)));
}

}  // namespace qor::test
