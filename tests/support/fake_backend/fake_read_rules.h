#pragma once

namespace qor::test {

class FakeBackend;

// The read rules of the league's money, contracts, plans and desks (over
// every REST read, embed and realtime row change, as installFakeRowPolicies
// has them; an anonymous caller reads none of these rows):
// - "credit_ledger": a club's entries to the club's staff, a rider's own
//   accounts to the rider, and every entry to league staff;
// - "contracts": the rider, the staff of the club, league staff (anyone else
//   reads a contract's public terms through "fn_rider_contract_terms");
// - "stage_availability", "transfer_at_risk": the rider, the staff of the
//   team he rides for ("transfer_at_risk": of its "team_id"), league staff;
// - "team_tactics", "team_stage_plans", "stage_lineups": the team's people
//   (its staff and the riders on its roster), league staff;
// - "league_join_requests": the staff of the team it names, league staff;
// - "zwift_admin_log", "plane_tasks": league staff;
// - "rider_last_seen": every caller reads the coarse bucket; the exact time
//   ("exact_last_seen_at") is the rider's, his team's staff's and league
//   staff's (null to anyone else).
// And of the procedures: "fn_club_finance" and "fn_roster_salaries" answer
// the team's people (its staff and riders) and league staff about the team
// asked about ("p_team"); anyone else gets what no readable row gives (null,
// an empty list). "fn_team_committed_salary" and "fn_team_sponsor_terms"
// answer the same callers and refuse anyone else (42501); "credit_balance"
// answers whom "credit_ledger" shows the account's entries to (a club's
// balance its staff, a rider's pouch or dowry the rider, league staff every
// one) and refuses anyone else, the anonymous key included.
void installFakeReadRules(FakeBackend& backend);

}  // namespace qor::test
