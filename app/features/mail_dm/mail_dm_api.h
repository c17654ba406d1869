#pragma once

// What other features share of direct messages: the records, the one
// service that opens conversations and sends into them (compose's message
// template and the availability reminders write through it) and the thread
// view of a conversation (the mail screen's detail pane shows it).
#include "app/features/mail_dm/models/dm_message.h"
#include "app/features/mail_dm/models/dm_user.h"
#include "app/features/mail_dm/services/dm_service.h"

#include <QString>

class QWidget;

namespace qor {

// The thread of one conversation, loading as it is made.
QWidget* createDmThreadView(QString conversationId, QWidget* parent = nullptr);

}  // namespace qor
