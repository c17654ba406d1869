#pragma once

namespace qor::test {

class FakeBackend;

// What the briefing room reads besides the stage line-ups, plans and the ZRL
// procedures (fake_zrl.h), as the hosted backend runs it, over these tables
// of the fake:
// - "team_tactics": "team_id", "plan" (the plan's JSON form), "member_ids",
//   "staff_ids"; a member of the team's "zrl_boards" row counts too.
// - "rider_zwift": "rider_id", "zp_category", "velo".
// - "zwift_worlds": "slug", "name" (read directly, with "zwift_routes").
// Procedures (a caller who is not signed in gets "42501" from each):
// - "fn_team_tactics" (p_team): members only; the plan or null.
// - "fn_rider_zwift_many" (p_riders, a list): the rows of those riders as a
//   map by rider id; riders without a row are left out.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeBriefingRoom(FakeBackend& backend);

}  // namespace qor::test
