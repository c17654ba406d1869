#include "app/core/routing/app_router.h"
#include "app/core/account/onboarding_status_service.h"

#include "app/core/navigation/app_mode.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/routing/app_redirect.h"
#include "app/core/routing/route_observers.h"
#include "app/core/routing/shell_branches.h"
#include "app/core/routing/top_level_routes.h"
#include "app/core/backend/auth_revision.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_fade_transition.h"
#include "lib/routing/router.h"

namespace qor {

namespace {

std::unique_ptr<routing::Router>& shared() {
  static std::unique_ptr<routing::Router> router;
  return router;
}

AppRedirectInputs withDefaults(AppRedirectInputs in) {
  if (!in.signedIn) in.signedIn = [] { return SupabaseService::currentUser().has_value(); };
  if (!in.home) in.home = [] { return AppModeService::instance().homeRoute(); };
  if (!in.status) in.status = [] { return OnboardingStatusService::instance().status(); };
  if (!in.loading) in.loading = [] { return OnboardingStatusService::instance().isLoading(); };
  return in;
}

std::shared_ptr<routing::Transition> defaultTransition() {
#if defined(Q_OS_LINUX) || defined(Q_OS_WIN)
  return std::make_shared<QorFadePageTransition>();
#else
  return nullptr;
#endif
}

void handToDeepLinks() {
  DeepLinkService::instance().setNavigator([](const QString& location) { appRouter().go(location); });
}

// A sign-out leads to the sign-in page from every page. The redirect rule
// moves a signed-out user off every page but the ones it keeps open to
// visitors; of those, the ones a sign-out must still leave (an invite page)
// are left here, on the auth change that ended the session.
void leaveOnSignOut(routing::Router& router, std::function<bool()> signedIn) {
  auto was = std::make_shared<bool>(signedIn());
  QObject::connect(&authRevision(), &Notifier::changed, &router, [&router, signedIn, was] {
    const bool now = signedIn();
    const bool signedOut = *was && !now;
    *was = now;
    if (!signedOut) return;
    const auto state = router.currentState();
    if (!state) return;
    if (const auto target = signOutRedirect(state->path)) router.go(*target);
  });
}

}  // namespace

routing::Redirect appRedirect(AppRedirectInputs inputs) {
  const AppRedirectInputs in = withDefaults(std::move(inputs));
  return [in](const routing::RouteState& state) -> std::optional<QString> {
    const OnboardingStatus status = in.status();
    const bool loading = status == OnboardingStatus::unknown && in.loading();
    return computeRedirect(state.path, in.home(), in.signedIn(), status, loading, state.queryParameters());
  };
}

routing::RouterConfig appRouterConfig(AppRouterOptions options) {
  routing::RouterConfig config;
  for (routing::Route& r : topLevelRoutes()) config.routes.emplace_back(std::move(r));
  config.routes.emplace_back(appShellRoute());
  config.initialLocation = options.initialLocation.value_or(AppModeService::instance().homeRoute());
  config.redirect = appRedirect(std::move(options.inputs));
  config.redirectLimit = 5;
  config.observers.push_back(std::make_shared<PostHogRouteObserver>());
  config.observers.push_back(std::make_shared<LastSeenRouteObserver>());
  if (!options.noTransition) config.transition = options.transition ? options.transition : defaultTransition();
  return config;
}

std::unique_ptr<routing::Router> makeAppRouter(AppRouterOptions options) {
  options.inputs = withDefaults(std::move(options.inputs));
  std::function<bool()> signedIn = options.inputs.signedIn;
  auto router = std::make_unique<routing::Router>(appRouterConfig(std::move(options)));
  router->addRefreshNotifier(&authRevision());
  router->addRefreshNotifier(&OnboardingStatusService::instance());
  leaveOnSignOut(*router, std::move(signedIn));
  return router;
}

routing::Router& appRouter() {
  std::unique_ptr<routing::Router>& router = shared();
  if (!router) {
    router = makeAppRouter();
    // After the router is in place: a link that came first navigates at once.
    handToDeepLinks();
  }
  return *router;
}

bool appRouterCreated() {
  return shared() != nullptr;
}

void setAppRouterForTesting(std::unique_ptr<routing::Router> router) {
  DeepLinkService::instance().setNavigator(nullptr);
  shared() = std::move(router);
  if (shared()) handToDeepLinks();
}

}  // namespace qor
