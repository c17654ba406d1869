#pragma once

// What other features use of the support tickets: the ticket record, the
// tracker status and the ticket service.
#include "app/features/feedback/models/feedback_ticket.h"
#include "app/features/feedback/services/feedback_service.h"
