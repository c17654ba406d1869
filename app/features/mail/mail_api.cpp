/*
 * Builds the card here so that callers need only QWidget.
 */
#include "app/features/mail/mail_api.h"

#include "app/features/mail/views/mail_popups_card.h"

namespace qor {

QWidget* createMailPopupsCard(QWidget* parent) {
  return new MailPopupsCard(parent);
}

}  // namespace qor
