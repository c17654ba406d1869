#pragma once

namespace qor::test {

class FakeBackend;

// The scouting desk's transfer market, as the hosted backend answers it:
// "fn_scout_candidates" (p_team_id, p_specialty, p_limit) lists the riders of
// the market table "scout_market" (closed to clients) whose specialty is
// p_specialty and who do not ride for the team, highest ZRS first, at most
// p_limit: name, specialty, ZRS, market value and location from "riders";
// the current club, its division's tier and the contract's seasons left from
// the roster, "teams" and "contracts"; the fee ("est_fee": null for a
// contract without a release clause, no key for a free agent), language and
// pool from the market row; status, ambition and team style from
// "rider_transfer_preferences" (nulls without a row). A caller who is not
// signed in is refused with "42501"; an unknown team with "P0001" "Team not found".
void installFakeScouting(FakeBackend& backend);

}  // namespace qor::test
