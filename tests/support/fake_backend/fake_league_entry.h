#pragma once

namespace qor::test {

class FakeBackend;

// A team's road into the League, answered for the team asked about:
// - "fn_league_join_status" (p_team): the team's name and "league_status",
//   whether the caller owns it, the entry checklist from its roster (the
//   owner's Zwift ID, 5 to 12 riders, none suspended, a season to enter),
//   the target season and entry division, its latest "join" request of
//   "league_join_requests", and "can_request" (the owner of a team outside
//   the League with no open join request).
// - "fn_league_readiness_lines" (p_team): its riders, those whose riders row
//   holds a Zwift ID and those linked on Discord, with the lines they show in.
// - "fn_request_league_join" (p_team, p_accept_rules, p_note) files a pending
//   "join" request for the owner (refused without the rules accepted, for a
//   team in the League and with one already open); "fn_withdraw_league_request"
//   (p_request) withdraws the owner's open one.
// A seeded case for a team answers that team; every other team is answered
// from the tables.
void installFakeLeagueEntry(FakeBackend& backend);

}  // namespace qor::test
