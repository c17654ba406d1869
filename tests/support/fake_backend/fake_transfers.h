#pragma once

namespace qor::test {

class FakeBackend;

// The transfer procedures as the hosted backend runs them, over the fake's
// tables ("riders", "teams", "contracts", "transfer_offers", "credit_ledger",
// "league_settings" and the hub's own "transfer_at_risk"), for the caller of
// a valid token:
// - "quote_transfer_offer" (p_rider, p_seasons): a free agent costs the
//   rider's market value (else 250 a ZRS point) a season; a rider under
//   contract elsewhere with a release clause is a transfer of 600 a season
//   plus the clause; without a clause locked; the caller's own rider
//   own_rider. The window is league_settings.transfer_window_open (open when
//   unset); the balance is the club's credit ledger.
// - "make_transfer_offer" (p_rider, p_seasons, p_fee, p_message and the
//   terms p_salary, p_role, p_leadership, p_clause, p_expires_hours): only a
//   club owner; the fee is recomputed by the quote's rule and a different one
//   is refused (a null fee is the league's price), as is every quote that may
//   not be sent; the terms are kept on the offer; no expiry sent is three
//   days, a null one lasts until the window closes. The rider and the
//   offering club's owner each get the offer's mail ("transfer_offers:<id>").
//   Answers the new offer's id.
// - "respond_to_offer" (p_offer, p_action, p_counter_message,
//   p_counter_seasons): the rider accepts, rejects or counters (once) a
//   pending offer, the offering club's owner accepts or rejects a counter and
//   withdraws its offers; an offer past its expiry answers "expired". An
//   accept by a rider without a Zwift ID is refused "Add your Zwift ID first";
//   an accepted offer moves the rider (contracts, free-agent flag, ledger).
//   Answers {"status", "offer_id"}.
// - "fn_transfer_hub": the caller's team, owned club, contracts, offers in
//   and out (with their rider and club embeds), roster names and riders at risk.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeTransfers(FakeBackend& backend);

}  // namespace qor::test
