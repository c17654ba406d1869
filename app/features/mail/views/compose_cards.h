#pragma once

#include "app/features/mail/models/mail_records.h"

#include <QWidget>

namespace qor {

class MailComposeState;

// The cards of the compose page that show the working draft rather than
// edit it. Each is built from the state as it is now; the page builds them
// again on every change.

// "From" and "To" rows; `to` is the page's To field, placed in the second row.
QWidget* composeAddressCard(const MailComposeState& state, QWidget* to, QWidget* parent = nullptr);
// The mail a forward carries: caption, subject, sender and time, the start of its text.
QWidget* composeForwardedCard(const MailItem& source, QWidget* parent = nullptr);
// A contract offer's price: a caption, a progress bar, an error or the "What it costs" fold.
QWidget* composeCostCard(const MailComposeState& state, QWidget* parent = nullptr);
// The mail as the receiver will see it: its mail-list row, the offer card of
// an offer and a line on how it arrives.
QWidget* composePreview(const MailComposeState& state, QWidget* parent = nullptr);
// The wide page's right column: the preview under its caption, scrolling.
QWidget* composePreviewColumn(const MailComposeState& state, QWidget* parent = nullptr);

}  // namespace qor
