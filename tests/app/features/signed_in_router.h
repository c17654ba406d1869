#pragma once

#include "app/core/routing/app_router.h"

#include <QString>

namespace qor::test {

// The app's router for a signed-in user who has finished onboarding, without
// page transitions unless asked (the app's fade between pages), opened at
// `location`, as the one the app's views find (appRouter()) until the test
// sets another (`setAppRouterForTesting(nullptr)` when it ends).
enum class PageTransitions { none, asTheAppHasThem };
inline void useSignedInAppRouter(const QString& location, PageTransitions transitions = PageTransitions::none) {
  AppRouterOptions options;
  options.noTransition = transitions == PageTransitions::none;
  options.initialLocation = location;
  options.inputs.signedIn = [] { return true; };
  options.inputs.status = [] { return OnboardingStatus::done; };
  options.inputs.loading = [] { return false; };
  setAppRouterForTesting(makeAppRouter(std::move(options)));
}

// The same router under its former name, for the callers not yet moved.
inline void installSignedInRouter(const QString& location) { useSignedInAppRouter(location); }

}  // namespace qor::test
