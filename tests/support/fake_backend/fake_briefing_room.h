#pragma once

namespace qor::test {

class FakeBackend;

// What the briefing room reads besides the stage line-ups, plans and the ZRL
// procedures (fake_zrl.h), as the hosted backend runs it, over these tables
// of the fake:
// - "team_tactics": "team_id", "plan" (the plan's JSON form), "member_ids",
//   "staff_ids"; a member of the team's "zrl_boards" row counts too.
// (The riders' Zwift figures, "rider_zwift" and "fn_rider_zwift_many", are
// the Zwift data's: fake_zwift_data.h.)
// - "zwift_worlds": "slug", "name" (read directly, with "zwift_routes").
// Procedures (a caller who is not signed in gets "42501" from each):
// - "fn_team_tactics" (p_team): members only; the plan or null.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeBriefingRoom(FakeBackend& backend);

}  // namespace qor::test
