#pragma once

// The team cards as other features see them: the "Team cards" link the team
// look page places, and the picture export of a live card (file name, save,
// the share sheet) for the pages that show one.
#include "app/core/team_card/kit_card/views/kit_card_export.h"
#include "app/features/card_designer/views/team_cards_link_card.h"
