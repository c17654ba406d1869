#pragma once

// What other features share of direct messages: the records and the one
// service that opens conversations and sends into them (compose's message
// template and the availability reminders write through it).
#include "app/features/mail_dm/models/dm_message.h"
#include "app/features/mail_dm/models/dm_user.h"
#include "app/features/mail_dm/services/dm_service.h"
