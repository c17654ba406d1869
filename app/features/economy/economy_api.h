#pragma once

// What other features share of the league economy: the economy service and
// its records, the club finance service, the salary-cap rule (the finances
// screen's cap card and the cap meter read "over" from capExceeded alone)
// and the paged read of a whole table past the server's row cap.
#include "app/core/services/paged_reads.h"
#include "app/core/economy/cap_pressure.h"
#include "app/core/economy/club_finance_service.h"
#include "app/core/economy/current_user_id.h"
#include "app/core/economy/economy_service.h"
// Entry counts and ledger race names, which the weekday races read too.
#include "app/core/economy/race_refs.h"
// The contract views other pages hold: the rider's release-request panel and
// the staff card of open requests with their actions and gateway, the
// rider's actions bar and the viewer's role, the contract card, and the
// economy pages' title bar, card, texts and confirmation.
#include "app/features/economy/controllers/actor_role.h"
#include "app/features/economy/controllers/release_request_actions.h"
#include "app/features/economy/services/release_request_gateway.h"
#include "app/features/economy/views/release_request_panel.h"
#include "app/features/economy/views/release_requests_card.h"
#include "app/features/economy/views/cap_meter.h"
#include "app/features/economy/views/contract_actions_bar.h"
#include "app/features/economy/views/contract_card.h"
#include "app/features/economy/views/economy_card.h"
#include "app/features/economy/views/economy_confirm_dialog.h"
#include "app/features/economy/views/economy_text.h"
#include "app/features/economy/views/economy_title_bar.h"
// The sheet in which a club owner offers a free agent a contract: the roster
// and the scouting list open it for a rider (SignRiderModal::show).
#include "app/features/economy/views/sign_rider_modal.h"
