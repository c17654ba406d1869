#pragma once

#include "app/features/mail/models/mail_records.h"
#include "app/features/mail/services/mail_service.h"

#include <QPoint>

#include <functional>

class QWidget;

namespace qor {

// What the row menu's entries do; each runs in the context of the menu's parent.
struct MailRowMenuActions {
  std::function<void(MailService::Flags flags)> set;  // pin, archive, read, mute
  std::function<void()> label;
  std::function<void()> select;
  std::function<void()> hide;
};

// The menu of one mail row ("mail-row-menu") at `globalPos`: Pin or Unpin,
// Archive or "Move to Inbox", "Mark read" or "Mark unread", Mute or Unmute,
// "Labels…", "Select" and "Delete from my inbox", each the flip of what the
// row is now; each entry 48 px tall, "Delete from my inbox" in the error
// colour. It pops up without a nested event loop and goes when closed.
void popUpMailRowMenu(QWidget* parent, const MailListItem& row, const QPoint& globalPos, MailRowMenuActions actions);

}  // namespace qor
