#include "app/core/feature/feature_registry.h"
#include "app/core/shell/shell_services.h"
#include "app/features/mail/screens/mail_compose_screen.h"
#include "app/features/mail/screens/mail_screen.h"
#include "app/features/mail/services/mail_badge.h"
#include "app/features/mail/services/mail_cache.h"
#include "app/features/mail/services/supabase_mail_service.h"
#include "app/features/mail/views/debrief_sheet.h"
#include "app/features/mail_dm/mail_dm_api.h"
#include "app/features/race_review/race_review_api.h"

namespace qor {

// Mail: the "/mail" screen with its list and detail pane, and the unread
// badge the shell shows, which follows the signed-in user's mail live.
void installMailFeature(FeatureRegistry& registry) {
  // An opened conversation shows its direct-message thread in the detail pane.
  MailComposeSeams::instance().threadView = [](QString conversationId, QWidget* parent,
                                                std::function<void()> written) {
    return createDmThreadView(std::move(conversationId), parent, std::move(written));
  };
  registry.registerScreen(QStringLiteral("MailScreen"),
                          [](const ScreenRequest& request) { return MailScreen::fromUri(request.state.location); });
  // "/mail/new": the compose screen of a compose link, where the reader's
  // New mail, replies, forward and new offer lead.
  MailComposeSeams::instance().openCompose = [](QWidget* context, QString route) { openMailCompose(context, route); };
  registry.registerScreen(QStringLiteral("MailComposeScreen"), [](const ScreenRequest& request) {
    return MailComposeScreen::fromUri(request.state.location);
  });
  ShellMailBadge::instance().setSource({
      [] {
        QCoro::Task<> attach = MailBadge::instance().attach(&mailServiceProvider());
        Q_UNUSED(attach);
      },
      [] {
        QCoro::Task<> detach = MailBadge::instance().detach();
        Q_UNUSED(detach);
      },
  });
  // The race review offers "Send to riders" once the debrief goes out as mail.
  debriefMailSheet() = [](QWidget* context, RaceReview review) {
    return showDebriefMailSheet(context, std::move(review));
  };
  // Nothing of one user's mail outlives the user, whether or not a shell was attached.
  registry.addUserReset(QStringLiteral("mail"), [] {
    MailCache::instance().clear();
    // The last delete's Undo belongs to the user who deleted.
    MailScreen::dropUndo();
  });
}

}  // namespace qor
