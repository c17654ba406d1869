#include "app/features/mail/views/compose_cards.h"

#include "app/features/mail/controllers/mail_compose_state.h"

namespace qor {

QWidget* composeAddressCard(const MailComposeState&, QWidget* to, QWidget* parent) {
  auto* card = new QWidget(parent);
  if (to) to->setParent(card);
  return card;
}

QWidget* composeForwardedCard(const MailItem&, QWidget* parent) { return new QWidget(parent); }
QWidget* composeCostCard(const MailComposeState&, QWidget* parent) { return new QWidget(parent); }
QWidget* composePreview(const MailComposeState&, QWidget* parent) { return new QWidget(parent); }
QWidget* composePreviewColumn(const MailComposeState&, QWidget* parent) { return new QWidget(parent); }

}  // namespace qor
