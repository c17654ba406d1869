#include "app/features/invites/screens/invite_screen_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/invites/pending_invite_store.h"
#include "app/core/invites/supabase_invite_service.h"
#include "app/core/routing/app_router.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/features/invites/screens/invite_screen.h"
#include "app/features/invites/views/sign_on_request_action.h"
#include "app/features/peloton/peloton_api.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"

namespace qor {

namespace {

// A code kept while signed out leads the sign-in back to its invite (the
// redirect then takes a rider who still has to set up the profile through
// onboarding, which ends on the invite as well).
QCoro::Task<> returnToPendingInvite() {
  const std::optional<QString> code = co_await SharedPrefsPendingInviteStore::read();
  if (!code || !appRouterCreated()) co_return;
  routing::Router& router = appRouter();
  const std::optional<routing::RouteLocation> here = routing::RouteLocation::parse(router.currentLocation());
  if (!here || here->path() != u"/login") co_return;
  router.go(QStringLiteral("/invite/") + routing::RouteLocation::encodePathSegment(*code));
}

}  // namespace

void installInviteScreenArea(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("InviteScreen"), [](const ScreenRequest& request) {
    return new InviteScreen(request.text(QStringLiteral("code")).value_or(QString()),
                            std::make_shared<SupabaseInviteService>(), claimMyZwiftIdOrThrow);
  });
  // The pending code belongs to the device, but one kept by a signed-in user
  // is that user's: the next user's onboarding must not lead to it. A code
  // typed after the sign-out is kept for the next sign-in.
  registry.addUserReset(QStringLiteral("pending invite"), [] { startDetached(SharedPrefsPendingInviteStore::clear()); });
  // The rider sheet's "Send sign-on request", for a team outside the League.
  setRiderSignOnBuilder([](const RiderSignOnArgs& args) -> QWidget* {
    return new SignOnRequestAction(SignOnActionInputs{args.riderId, args.shortName, args.avatarUrl, args.teamId,
                                                      args.teamName, args.onOutsideLeague},
                                   std::make_shared<SupabaseInviteService>());
  });
  registry.addUserReload(QStringLiteral("pending invite"), [](backend::AuthEvent event) {
    if (event == backend::AuthEvent::SignedIn) startDetached(returnToPendingInvite());
  });
}

}  // namespace qor
