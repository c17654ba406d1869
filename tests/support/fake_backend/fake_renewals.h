#pragma once

namespace qor::test {

class FakeBackend;

// The renewal procedures as the hosted backend runs them, over the fake's
// "renewal_offers", "contracts" and "teams" tables, for the caller of a
// valid token:
// - "fn_renewal_offers_for_rider" (p_rider): the caller's own pending offers,
//   newest first; another rider's offers are not listed.
// - "quote_renewal_offer" (p_contract, p_seasons 1..4): for the owner of the
//   contract's club, {"cost"}: the contract's signing cost less 10 % loyalty,
//   for each season added.
// - "fn_make_renewal_offer" (p_contract, p_seasons, p_message and the terms
//   p_salary, p_role, p_leadership, p_clause, kept on the offer): the owner of
//   the club offers an active contract with at most one season left, once at
//   a time; answers the new offer's id.
// - "fn_respond_to_renewal_offer" (p_offer, p_action): the rider accepts or
//   declines, the club's owner withdraws, a pending offer only; an offer past
//   its expiry turns "expired". Answers {"status"} with the offer's status
//   afterwards (an offer no longer pending keeps the status it had). An
//   accept adds the seasons to the contract.
// A procedure the backend already has (programmed or seeded) is left alone.
// It installs the application row policy below too.
void installFakeRenewals(FakeBackend& backend);

// The row policy of "team_applications" updates: an applicant may only
// withdraw their own pending application; the team's owner, managers and
// deputy managers (who review applications) may only accept or reject. An
// update the caller may not make changes no row (as the backend's row
// security does), and the answer is an empty list; so does one of an
// application already withdrawn or decided. An accepted application puts
// the rider on the team's roster (see addToRoster in fake_roster.h).
void installFakeApplicationPolicy(FakeBackend& backend);

}  // namespace qor::test
