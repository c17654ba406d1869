#pragma once

class QWidget;

namespace qor {

// What other features use of mail: the card of the mail pop-up switches
// ("mail-popups-card"), which the settings screen shows in its "Mail &
// Discord" section.
QWidget* createMailPopupsCard(QWidget* parent = nullptr);

}  // namespace qor
