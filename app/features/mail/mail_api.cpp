#include "app/features/mail/mail_api.h"

#include "app/features/mail/screens/mail_screen.h"
#include "app/features/mail/views/mail_popups_card.h"

namespace qor {

QWidget* createMailPopupsCard(QWidget* parent) {
  return new MailPopupsCard(parent);
}

void setMailThreadView(std::function<QWidget*(QString conversationId, QWidget* parent)> build) {
  MailComposeSeams::instance().threadView = std::move(build);
}

}  // namespace qor
