#pragma once

#include "app/core/widgets/disclosure/qor_collapsible_section.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// The folding section of mail bodies and sheets: a title, a one-line
// summary shown while it is closed, and a body that is built only while it
// is open. With a memory id the open state is remembered on this device;
// `open`, when set, wins over that memory, also when it changes later
// (QorCollapsibleSection::setParentOpen). The card frame of a mail body is
// MailCard (mail_cards.h).
struct MailFold {
  QString title;
  QString summary;
  std::function<QWidget*()> child;
  bool initiallyOpen = false;
  std::optional<char16_t> icon;
  bool boxed = false;
  std::optional<QString> memoryId;
  std::optional<bool> open;
  QString key;  // the element key of the section
};
QorCollapsibleSection* mailFold(const MailFold& fold, QWidget* parent = nullptr);

}  // namespace qor
