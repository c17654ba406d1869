/*
 * Turns a MailFold into a QorCollapsibleSection by copying its fields to the section's options,
 * and names the section only when the fold has a key.
 */
#include "app/features/mail/views/mail_card.h"

namespace qor {

QorCollapsibleSection* mailFold(const MailFold& fold, QWidget* parent) {
  QorCollapsibleOptions o;
  o.title = fold.title;
  o.subtitle = fold.summary;
  o.leadingIcon = fold.icon;
  o.body = fold.child;
  o.initiallyOpen = fold.initiallyOpen;
  o.memoryId = fold.memoryId;
  o.card = fold.boxed;
  o.open = fold.open;
  auto* section = new QorCollapsibleSection(std::move(o), parent);
  if (!fold.key.isEmpty()) section->setObjectName(fold.key);
  return section;
}

}  // namespace qor
