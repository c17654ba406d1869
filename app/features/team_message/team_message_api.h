#pragma once

// What other features share of team messages: the send to a whole team with
// its summary, the team the user may message, and the row and sheet that
// remind riders who have not answered an availability request.
#include "app/features/team_message/services/team_message_service.h"
#include "app/features/team_message/views/remind_unanswered.h"
