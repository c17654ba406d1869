#pragma once

// What other features use of mail: the mail records, the seams the compose
// area fills, and the card of the mail pop-up switches.
#include "app/features/mail/models/mail_records.h"
#include "app/features/mail/services/mail_compose_seams.h"

class QWidget;

namespace qor {

// The card of the mail pop-up switches ("mail-popups-card"), which the
// settings screen shows in its "Mail & Discord" section.
QWidget* createMailPopupsCard(QWidget* parent = nullptr);

}  // namespace qor
