#include "app/core/backend/supabase_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/team/team_context_service.h"
#include "app/features/mail/mail_api.h"
#include "app/features/mail_compose/models/reply_routes.h"
#include "app/features/team_message/team_message_api.h"

namespace qor {

namespace {

// The compose links an opened mail offers the signed-in user.
MailComposeLinks linksForTheUser(const MailItem& mail) {
  const std::optional<backend::User> user = SupabaseService::currentUser();
  const bool mayMessageATeam = teamMessageTeam(TeamContextService::instance().contextNotifier().value()).has_value();
  return mailComposeLinks(mail, user ? user->id : QString(), mayMessageATeam);
}

}  // namespace

// Mail compose: the templates, offer terms, price answer, the compose calls
// to the backend and the compose links of an opened mail, reached by other
// features through mail_compose_api.h. The mail reader shows the links once
// the compose screen opens them.
void installMailComposeFeature(FeatureRegistry& registry) {
  (void)registry;
  MailComposeSeams::instance().linksFor = &linksForTheUser;
}

}  // namespace qor
