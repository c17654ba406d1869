#pragma once

// What other features share of direct messages: the records, the one
// service that opens conversations and sends into them (compose's message
// template and the availability reminders write through it) and the thread
// view of a conversation (the mail screen's detail pane shows it).
#include "app/features/mail_dm/models/dm_message.h"
#include "app/features/mail_dm/models/dm_user.h"
#include "app/features/mail_dm/services/dm_service.h"

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// The thread of one conversation, loading as it is made; `written` runs each
// time a write of the user's own in it is stored (the list beside it then
// reads the conversation's newest message again).
QWidget* createDmThreadView(QString conversationId, QWidget* parent = nullptr, std::function<void()> written = {});

}  // namespace qor
