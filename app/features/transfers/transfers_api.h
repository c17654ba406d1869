#pragma once

// What other features share of transfers and renewals: the offer quote and
// its block reason, the quoter and sender of offers, the renewal rule and the
// renewal-offer sheet's opener.
#include "app/features/transfers/models/offer_quote.h"
#include "app/features/transfers/services/transfer_service.h"
