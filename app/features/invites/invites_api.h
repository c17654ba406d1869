#pragma once

// What other features use of the invites feature: the team's invite card,
// which the roster tab places for the users who may invite for the team,
// and its seam for the roster-limit note.
#include "app/features/invites/views/team_invite_card.h"
