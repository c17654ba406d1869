#pragma once

// What other features share of transfers: the offer quote and its block
// reason, the offer and hub records, the transfer service with the quoter
// and sender of offers, the offer gateway and the offer actions (mails
// answer offers through them), the offer card with its arrival and signing
// moments, the make-offer and counter-offer sheets, and the renewal-offer
// sheet's opener.
#include "app/features/transfers/controllers/offer_actions.h"
#include "app/features/transfers/models/offer_quote.h"
#include "app/features/transfers/models/transfer_hub_record.h"
#include "app/features/transfers/models/transfer_offer.h"
#include "app/features/transfers/services/offer_gateway.h"
#include "app/features/transfers/services/transfer_service.h"
#include "app/features/transfers/views/contract_signed_moment.h"
#include "app/features/transfers/views/counter_offer_dialog.h"
#include "app/features/transfers/views/make_offer_sheet.h"
#include "app/features/transfers/views/offer_arrival.h"
#include "app/features/transfers/views/offer_card.h"
#include "app/features/transfers/views/signed_offer_moment.h"
