#include "app/core/feature/feature_registry.h"
#include "app/features/feedback/screens/my_tickets_screen.h"
#include "app/features/feedback/screens/submit_ticket_screen.h"

namespace qor {

// Support tickets for every signed-in user: the ticket service, the user's
// own tickets ("/my-tickets") and the form for a new one
// ("/feedback/submit?type=&title=&body=", each preset optional).
void installFeedbackFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("MyTicketsScreen"), [](const ScreenRequest&) { return new MyTicketsScreen; });
  registry.registerScreen(QStringLiteral("SubmitTicketScreen"), [](const ScreenRequest& request) {
    return new SubmitTicketScreen(request.text(QStringLiteral("type")), request.text(QStringLiteral("title")),
                                  request.text(QStringLiteral("body")));
  });
}

}  // namespace qor
