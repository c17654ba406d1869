#pragma once

// What other features use of mail: the card of the mail pop-up switches,
// which the settings screen shows in its "Mail & Discord" section.
#include "app/features/mail/views/mail_popups_card.h"
