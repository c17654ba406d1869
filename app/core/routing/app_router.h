#pragma once

#include "app/core/account/milestone_service.h"
#include "app/core/account/onboarding_status_service.h"
#include "lib/routing/router_config.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

namespace routing {
class Router;
}

// The live values the redirect rule reads at each navigation. Empty members
// read the app's own services: the signed-in user of SupabaseService, the
// current mode's home route, and the shared OnboardingStatusService.
struct AppRedirectInputs {
  std::function<bool()> signedIn;
  std::function<QString()> home;
  std::function<OnboardingStatus()> status;
  std::function<bool()> loading;  // whether the status service's load is running
};

struct AppRouterOptions {
  AppRedirectInputs inputs;
  // The current mode's home route when none is given.
  std::optional<QString> initialLocation;
  // The page transition; the app's fade on Linux and Windows when none is given.
  std::shared_ptr<routing::Transition> transition;
  bool noTransition = false;
};

// The app's redirect hook: computeRedirect over the live values of `inputs`.
routing::Redirect appRedirect(AppRedirectInputs inputs);

// The router's settings: the full-window routes, then the app shell with
// the shell table; the redirect rule; the analytics and last-seen observers.
routing::RouterConfig appRouterConfig(AppRouterOptions options = {});

// A router with the app's settings that also re-runs its redirect whenever
// the auth revision or the onboarding status changes, and that leaves for
// the sign-in page when the user signs out on a page the rule keeps open to
// signed-out visitors (an invite page).
std::unique_ptr<routing::Router> makeAppRouter(AppRouterOptions options = {});

// The app's one router, created on first use with the mode current then;
// creating it hands its go to the deep-link service (which then delivers a
// link that arrived before). Lives as long as the app.
routing::Router& appRouter();
bool appRouterCreated();

// Tests: makes `router` the app's router (deleting the previous one) and
// hands its go to the deep-link service; null goes back to "not created".
void setAppRouterForTesting(std::unique_ptr<routing::Router> router);

}  // namespace qor
