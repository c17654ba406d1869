#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// What other features use of mail: the card of the mail pop-up switches
// ("mail-popups-card"), which the settings screen shows in its "Mail &
// Discord" section.
QWidget* createMailPopupsCard(QWidget* parent = nullptr);

// What the mail screen's detail pane shows for an opened conversation (the
// direct-message thread); until one is set it says where the conversation opens.
void setMailThreadView(std::function<QWidget*(QString conversationId, QWidget* parent)> build);

}  // namespace qor
